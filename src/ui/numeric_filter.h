// The key filter of the numeric boxes and the lock of an input, for every window.
#pragma once

#include <QObject>

class QWidget;

namespace qx4 {

// Installed on a line edit: a comma types a point, Enter moves to the next control (the key is
// not typed), and keys that cannot be part of a number are dropped. Editing and navigation
// keys and shortcuts pass.
class FiltroNumerico : public QObject {
    Q_OBJECT
public:
    explicit FiltroNumerico(QObject *parent = nullptr) : QObject(parent) {}
    bool eventFilter(QObject *o, QEvent *e) override;
};

// Installs one shared filter on the box (the filter is owned by the box).
void FiltroTeclaNumerica(QWidget *caja);

// A text box becomes read-only with the window's background when locked, white when not; any
// other control is disabled while locked.
void BloquearCampo(QWidget *control, bool bloqueado);

} // namespace qx4
