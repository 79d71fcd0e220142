/*
 * Filters the key presses of a number box one at a time, before the box sees them: TeclaNumerica
 * judges the character and eventFilter passes, replaces or swallows the key. The whole text is not
 * checked, so "1-2" can still be typed.
 */
#include "ui/filtro_numerico.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace qx4 {

QChar TeclaNumerica(QChar c)
{
    if (c == u',')
        return u'.';
    // Digits, the point, a sign, and the exponent of numbers such as 1E+20.
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')
        return c;
    return {};
}

FiltroTeclaNumerica *FiltroTeclaNumerica::Instalar(QLineEdit *caja)
{
    auto *f = new FiltroTeclaNumerica(caja);
    caja->installEventFilter(f);
    return f;
}

bool FiltroTeclaNumerica::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    auto *caja = qobject_cast<QLineEdit *>(objeto);
    auto *k = static_cast<QKeyEvent *>(evento);
    if (!caja)
        return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // This Tab comes back through the same filter and passes, having no printable text.
        QApplication::sendEvent(caja, &tab);
        return true;
    }
    // Shortcuts (Ctrl+C, Ctrl+V ...) and keys without text (arrows, Backspace) are not typing.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = k->text();
    if (t.size() != 1 || !t[0].isPrint())
        return false;
    const QChar c = TeclaNumerica(t[0]);
    if (c.isNull())
        return true;
    if (c != t[0]) {
        // insert() would also write into a read-only box, hence the check; like typing, it
        // replaces the selection.
        if (!caja->isReadOnly())
            caja->insert(QString(c));
        return true;
    }
    return false;
}

} // namespace qx4
