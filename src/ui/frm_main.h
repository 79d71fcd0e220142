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

    // What the other windows use of the main window.
    // The menu or toolbar action with this object name ("mnConfiguracion", ...), or null.
    QAction *Accion(const QString &nombre) const;
    // The curve area `curva`.
    QWidget *Curva() const { return curva_; }
    // Redraws the curves of the listed tests and refreshes the table.
    void RedibujarTodo();
    // The language texts on every open window, the table headers and the unit labels.
    void RefrescarTextos();
    // The table grid from the core's test table.
    void RefrescarTabla();
    // The start-up steps that need the window; false when the program cannot go on.
    bool Arrancar(const QString &linea_comandos);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void CrearMenus();
    Nucleo &n;
    std::array<QLabel *, 5> paneles_{};
    QWidget *curva_ = nullptr;
};

} // namespace qx4
