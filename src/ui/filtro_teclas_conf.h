// The numeric key filter of the setup windows: "," typed becomes ".", Enter moves on to the next
// control as Tab does. With solo_numeros, keys that cannot be part of a number are swallowed.
#pragma once

#include <QObject>

namespace qx4 {

class FiltroTeclasConf : public QObject {
public:
    explicit FiltroTeclasConf(QObject *padre, bool solo_numeros = false)
        : QObject(padre), solo_numeros_(solo_numeros)
    {
    }
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool solo_numeros_;
};

// Enter moves to the next control in every child of the window (the window's key preview).
void EnterComoTab(QWidget *ventana);

} // namespace qx4
