#include "ui/simulador.h"

namespace qx4 {

Simulador::Simulador(QObject *parent) : QObject(parent) {}

Simulador::~Simulador() = default;

bool Simulador::Iniciar(const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("The simulated unit is not available in this build.");
    return false;
}

} // namespace qx4
