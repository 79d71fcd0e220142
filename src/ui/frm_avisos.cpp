#include "ui/frm_avisos.h"

#include <QApplication>
#include <QMessageBox>

namespace qx4 {

namespace {
QMessageBox::Icon icono(Icono i)
{
    switch (i) {
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Aviso: return QMessageBox::Warning;
    case Icono::Pregunta: return QMessageBox::Question;
    case Icono::Error: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
    }
}
} // namespace

void AvisosVentana::Mensaje(const QString &texto, const QString &titulo, Icono i)
{
    Avisos::Mensaje(texto, titulo, i);
    QMessageBox box(icono(i), titulo, texto, QMessageBox::Ok, padre_);
    box.exec();
}

bool AvisosVentana::Pregunta(const QString &texto, const QString &titulo, Icono i)
{
    Avisos::Pregunta(texto, titulo, i);
    QMessageBox box(icono(i), titulo, texto, QMessageBox::Yes | QMessageBox::No, padre_);
    return box.exec() == QMessageBox::Yes;
}

void AvisosVentana::Reloj(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace qx4
