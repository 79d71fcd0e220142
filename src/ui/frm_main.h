// The main window: the program. It owns the core and shows what the core decides.
#pragma once

#include "app/core.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QMenu;
class QLabel;

namespace qx4 {

class AlmacenAjustes;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(Nucleo &nucleo, QWidget *parent = nullptr);
    ~frmMain() override;

    Nucleo &nucleo() { return n; }
    // Shows a status text in panel 1..4.
    void MostrarEstado(int panel, const QString &texto);
    // The start-up steps that need the window; false when the program cannot go on.
    bool Arrancar(const QString &linea_comandos);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void CrearMenus();
    Nucleo &n;
    std::array<QLabel *, 5> paneles_{};
};

} // namespace qx4
