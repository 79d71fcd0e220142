// Keys of the setup windows beyond the shared numeric filter: a "," typed becomes "." in a box
// whose other text is let through (the dialog's check names such a box), and the window's key
// preview that makes Enter act as Tab on every control.
#pragma once

#include <QObject>

class QWidget;

namespace qx4 {

class FiltroComa : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override;
};

// Enter moves to the next control in every child of the window (the window's key preview).
void EnterComoTab(QWidget *ventana);

} // namespace qx4
