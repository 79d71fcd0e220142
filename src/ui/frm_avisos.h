// Message boxes and the status bar for the core.
#pragma once

#include "app/core.h"

class QWidget;
class QStatusBar;

namespace qx4 {

class AvisosVentana : public Avisos {
public:
    explicit AvisosVentana(QWidget *padre) : padre_(padre) {}
    void Mensaje(const QString &texto, const QString &titulo, Icono icono) override;
    bool Pregunta(const QString &texto, const QString &titulo, Icono icono) override;
    void Reloj(bool ocupado) override;
    QWidget *padre_;
};

} // namespace qx4
