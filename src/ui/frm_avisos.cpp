/*
 * Shows messages and yes/no questions in boxes, or writes them to stderr when sin_pantalla is set.
 * Mensaje only queues: the first entry schedules Mostrar for the next pass of the event loop,
 * which opens the whole queue without blocking. MostrarPendientes empties the same queue with
 * blocking boxes, and the destructor uses it for what is left. vigentes_ holds the keys of
 * messages queued or on screen, so a repeated one is not stacked.
 */
#include "ui/frm_avisos.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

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

AvisosVentana::AvisosVentana(QWidget *padre) : padre_(padre), contexto_(std::make_unique<QObject>()) {}

AvisosVentana::~AvisosVentana()
{
    // First of all: it cancels the scheduled Mostrar and cuts the boxes' connections, whose
    // lambdas use this object.
    contexto_.reset();
    MostrarPendientes();
    // Boxes with a parent are deleted by it; only the others are freed here.
    for (const auto &c : cajas_)
        if (c && !c->parent())
            delete c.data();
}

void AvisosVentana::Mensaje(const QString &texto, const QString &titulo, Icono i)
{
    // Comes before every return, so the base class also gets the messages that are not shown.
    Avisos::Mensaje(texto, titulo, i);
    if (sin_pantalla) {
        std::fprintf(stderr, "veltramox: %s: %s\n", qPrintable(titulo), qPrintable(texto));
        return;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return; // no screen to show it on: the log keeps it
    const QString clave = Clave(texto, titulo);
    // The same text and title may appear again once the earlier box has closed.
    if (vigentes_.contains(clave))
        return;
    vigentes_.insert(clave);
    cola_.push_back({texto, titulo, i});
    // Later entries need no timer of their own, since Mostrar takes the whole queue.
    if (cola_.size() == 1)
        QTimer::singleShot(0, contexto_.get(), [this] { Mostrar(); });
}

QWidget *AvisosVentana::Padre() const
{
    // Over a modal window (the live screen, a dialog) the box belongs to it, or it would come
    // up behind it; never to one of these boxes, which go away with their OK.
    QWidget *modal = QApplication::activeModalWidget();
    for (const auto &c : cajas_)
        if (c && c == modal)
            modal = nullptr;
    return modal ? modal : padre_.data();
}

void AvisosVentana::Mostrar()
{
    // The queue is emptied before any box opens, so a message arriving meanwhile finds it empty
    // and schedules its own Mostrar.
    const std::vector<Pendiente> cola = std::exchange(cola_, {});
    for (const Pendiente &p : cola) {
        auto *box = new QMessageBox(icono(p.icono), p.titulo, p.texto, QMessageBox::Ok, Padre());
        box->setObjectName(QStringLiteral("aviso"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        const QString clave = Clave(p.texto, p.titulo);
        // Closed with its OK, or gone with the window it stood over.
        QObject::connect(box, &QDialog::finished, contexto_.get(), [this, clave] { vigentes_.remove(clave); });
        QObject::connect(box, &QObject::destroyed, contexto_.get(), [this, clave] { vigentes_.remove(clave); });
        // Boxes delete themselves on closing, which leaves null pointers here; they are cleared
        // before the next is added.
        cajas_.erase(std::remove_if(cajas_.begin(), cajas_.end(), [](const auto &c) { return c.isNull(); }), cajas_.end());
        cajas_.emplace_back(box);
        // Returns at once, unlike exec(), so several boxes can be up together.
        box->open();
    }
}

void AvisosVentana::MostrarPendientes()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (sin_pantalla) {
        for (const Pendiente &p : std::exchange(cola_, {}))
            std::fprintf(stderr, "veltramox: %s: %s\n", qPrintable(p.titulo), qPrintable(p.texto));
        return;
    }
    const std::vector<Pendiente> cola = std::exchange(cola_, {});
    for (const Pendiente &p : cola) {
        // One box at a time, each waiting for its OK; its key is released only afterwards, so a
        // repeat raised meanwhile is dropped.
        QMessageBox box(icono(p.icono), p.titulo, p.texto, QMessageBox::Ok, Padre());
        box.exec();
        vigentes_.remove(Clave(p.texto, p.titulo));
    }
}

std::vector<QMessageBox *> AvisosVentana::Cajas() const
{
    std::vector<QMessageBox *> r;
    // A closed box may linger hidden until its deferred deletion, hence the visibility test.
    for (const auto &c : cajas_)
        if (c && c->isVisible())
            r.push_back(c);
    return r;
}

bool AvisosVentana::Pregunta(const QString &texto, const QString &titulo, Icono i)
{
    Avisos::Pregunta(texto, titulo, i);
    // With nobody to answer, the answer is no.
    if (sin_pantalla) {
        std::fprintf(stderr, "veltramox: %s? %s (no)\n", qPrintable(titulo), qPrintable(texto));
        return false;
    }
    QMessageBox box(icono(i), titulo, texto, QMessageBox::Yes | QMessageBox::No, Padre());
    // Escape or closing the box counts as No, the only button with that role.
    return box.exec() == QMessageBox::Yes;
}

QString AvisosVentana::VentanaAbierta() const
{
    // A queued message counts as open although its box is not up yet.
    if (!cola_.empty())
        return cola_.front().titulo;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QString();
    // The run's own screens take the button: it starts and stops the run there.
    static const QSet<QString> del_ensayo = {QStringLiteral("frmGauge"), QStringLiteral("frmEnsayo"),
                                             QStringLiteral("frmMensaje"), QStringLiteral("frmRatio")};
    // Modal windows only, boxes opened by Mostrar included; one without a title is given by its
    // object name. An empty result means none is open.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal() && !del_ensayo.contains(w->objectName()))
            return w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
    return QString();
}

// Override cursors stack, so each call with true needs one with false: after two and one, the wait
// cursor stays.
void AvisosVentana::Reloj(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace qx4
