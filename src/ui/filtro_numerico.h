// The numeric key filter of every box that takes a number: a "," typed becomes ".", Enter
// moves the focus to the next control (as Tab) and is not typed, and keys that cannot be part
// of a number are dropped. Editing keys, shortcuts and keys without text pass.
#pragma once

#include <QObject>

class QLineEdit;

namespace qx4 {

class FiltroTeclaNumerica : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Puts a filter on the box (owned by the box).
    static FiltroTeclaNumerica *Instalar(QLineEdit *caja);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

// The one-character rule of the filter: the character typed instead of c (c itself, "." for
// ","), or a null QChar when c is dropped.
QChar TeclaNumerica(QChar c);

} // namespace qx4
