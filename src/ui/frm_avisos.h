// Message boxes and the status bar for the core.
//
// A message may be raised inside the serial link's receive handler (a channel list, a lost
// unit): a box that waited there for its OK would hold the handler, and with it the link. So
// a message is shown once the handler has returned, as a box that does not block, and a
// message whose box is still up (or waiting to come up) is not shown a second time.
// Questions need their answer before the caller goes on: they stay modal. The link keeps
// running inside them (its port reports bytes through queued calls).
#pragma once

#include "app/core.h"

#include <QPointer>
#include <QSet>
#include <memory>
#include <vector>

class QWidget;
class QMessageBox;
class QObject;

namespace qx4 {

class AvisosVentana : public Avisos {
public:
    explicit AvisosVentana(QWidget *padre);
    // Messages still waiting to be shown are shown now, modally: the program is ending (a
    // start-up that cannot go on returns before the event loop ever runs).
    ~AvisosVentana() override;
    void Mensaje(const QString &texto, const QString &titulo, Icono icono) override;
    bool Pregunta(const QString &texto, const QString &titulo, Icono icono) override;
    void Reloj(bool ocupado) override;
    QString VentanaAbierta() const override;
    // Shows the messages that wait, modally, one after the other.
    void MostrarPendientes();
    // The message boxes now on screen, oldest first.
    std::vector<QMessageBox *> Cajas() const;

    QPointer<QWidget> padre_; // the main window, once there is one
    // The program is ending with nobody to answer (a signal): messages and questions go to the
    // error output, questions answered No.
    bool sin_pantalla = false;

private:
    struct Pendiente {
        QString texto, titulo;
        Icono icono;
    };
    void Mostrar();
    QWidget *Padre() const;
    static QString Clave(const QString &texto, const QString &titulo) { return titulo + u'\n' + texto; }

    std::unique_ptr<QObject> contexto_; // receiver of the queued calls: none outlives this
    std::vector<Pendiente> cola_;       // raised and not yet on screen
    QSet<QString> vigentes_;            // messages waiting or on screen
    std::vector<QPointer<QMessageBox>> cajas_;
};

} // namespace qx4
