// The key filter of the run screens' numeric boxes: digits, one sign and the decimal point go
// in (a comma becomes a point), Enter moves to the next box, every other character key is
// swallowed. Keys without text (arrows, Backspace, function keys) pass untouched, so F5 and
// Escape still reach the window.
#pragma once

#include "compute/units.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace qx4 {

class FiltroNumericoEnsayo : public QObject {
public:
    // Installs one filter on the box; it lives as long as the box.
    static void Instalar(QLineEdit *box, bool negativos = false)
    {
        box->installEventFilter(new FiltroNumericoEnsayo(box, negativos));
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        auto *box = qobject_cast<QLineEdit *>(obj);
        if (!box)
            return false;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter stands for Tab: the edit is taken when the focus leaves.
            if (FiltroTeclaNumerica(13) == 0) {
                // The value is taken now, whether or not the focus can move.
                Q_EMIT box->editingFinished();
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(box, &tab);
            }
            return true;
        }
        const QString t = k->text();
        if (t.size() != 1 || t[0].unicode() < 32 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const int c = FiltroTeclaNumerica(t[0].unicode());
        if ((c >= '0' && c <= '9') || c == '.') {
            if (c != t[0].unicode()) {
                box->insert(QString(QChar(c)));
                return true;
            }
            return false;
        }
        if (negativos_ && c == '-')
            return false;
        return true;
    }

private:
    FiltroNumericoEnsayo(QObject *padre, bool negativos) : QObject(padre), negativos_(negativos) {}
    bool negativos_;
};

} // namespace qx4
