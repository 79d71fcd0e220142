#include "link/programacion.h"

#include "base/numbers.h"
#include "base/numero_valido.h"
#include "base/textos.h"
#include "link/piso_enlace.h"

#include <cmath>

namespace qx4 {

namespace {

// A whole number as the boxes hold it; -1 when the text is none.
int Entero(const QString &t)
{
    if (!EsNumero(t))
        return -1;
    const double v = Val(t);
    return v == std::floor(v) && v >= 0 && v <= 65535 ? int(v) : -1;
}

} // namespace

ProgramacionEquipo::Resultado ProgramarEquipo(PisoEnlace &n, const QString &dientes, const QString &prescalar)
{
    using R = ProgramacionEquipo::Resultado;
    // A unit that does not answer on the port would take the command nowhere.
    if (!n.g.puerto_abierto || !n.enlace->conectado) {
        n.Aviso(txt::kMsgPort, Icono::Aviso);
        return R::SinPuerto;
    }
    const int d = Entero(dientes);
    if (d < 1 || d > 255) {
        n.avisos->Mensaje(QStringLiteral("\"%1\": the number of teeth must be a whole number from 1 to 255.").arg(dientes),
                          QStringLiteral("PROGRAM QX4"), Icono::Aviso);
        return R::DientesNoValidos;
    }
    const int p = Entero(prescalar);
    if (p < 1 || p > 255) {
        n.avisos->Mensaje(QStringLiteral("\"%1\": the prescaler must be a whole number from 1 to 255.").arg(prescalar),
                          QStringLiteral("PROGRAM QX4"), Icono::Aviso);
        return R::PrescalarNoValido;
    }
    return n.enlace->programacion.Grabar(d, p);
}

} // namespace qx4
