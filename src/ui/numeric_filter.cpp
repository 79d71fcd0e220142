/*
 * Decides key by key what a numeric box may receive: returning false from the filter lets the box
 * handle the key, returning true swallows it. A second helper locks and unlocks inputs.
 */
#include "ui/numeric_filter.h"

#include "compute/units.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace qx4 {

bool FiltroNumerico::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    auto *caja = qobject_cast<QLineEdit *>(o);
    if (!caja)
        return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Swallowed; the focus moves on as with Tab, and leaving the box stores the edit.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack. It passes
        // through this same filter, where its empty text lets it through.
        QCoreApplication::sendEvent(caja, &tab);
        return true;
    }
    // Shortcuts such as Ctrl+C leave here, before their letter could be judged as typed text.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = k->text();
    if (t.size() != 1 || !t.at(0).isPrint())
        return false; // navigation, backspace, delete, tab
    const int ascii = FiltroTeclaNumerica(t.at(0).unicode());
    const QChar c(ascii);
    // True only when another key was turned into a point; a point typed as such goes on to the
    // box. The original key would insert its own character, so the point is inserted here and the
    // key swallowed, also in a read-only box, whose text stays.
    if (c == u'.' && ascii != t.at(0).unicode()) {
        if (!caja->isReadOnly())
            caja->insert(QStringLiteral("."));
        return true;
    }
    if (c.isDigit() || c == u'.' || c == u'-' || c == u'+')
        return false;
    return true; // anything else cannot be part of a number
}

void FiltroTeclaNumerica(QWidget *caja)
{
    caja->installEventFilter(new FiltroNumerico(caja));
}

void BloquearCampo(QWidget *control, bool bloqueado)
{
    if (!control)
        return;
    // Read-only rather than disabled: the text can still be selected and copied.
    if (auto *t = qobject_cast<QLineEdit *>(control)) {
        t->setReadOnly(bloqueado);
        QPalette p = t->palette();
        const QWidget *ventana = t->window();
        p.setColor(QPalette::Base, bloqueado ? ventana->palette().color(QPalette::Window) : QColor(Qt::white));
        t->setPalette(p);
        return;
    }
    control->setEnabled(!bloqueado);
}

} // namespace qx4
