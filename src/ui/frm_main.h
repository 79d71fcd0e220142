// The main window: the program. It owns the core and shows what the core decides.
#pragma once

#include "app/core.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class QToolButton;

namespace qx4 {

class AlmacenAjustes;
class LienzoWidget;
class ModeloEnsayos;
class frmEscalas;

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
    QWidget *Curva() const;
    // Redraws the curves of the listed tests and refreshes the table.
    void RedibujarTodo();
    // The language texts on every open window, the table headers and the unit labels.
    void RefrescarTextos();
    // The table grid from the core's test table.
    void RefrescarTabla();
    // The whole start-up of the program, in its order; false when the program cannot go on.
    // The files are test files to open after the table is laid out (the command line).
    bool Arrancar(const QStringList &ficheros);
    // The same with one path (empty: none).
    bool Arrancar(const QString &linea_comandos);

    // --- commands (the menus, the toolbar and the keys run these) ---
    void TooltipsBotones();
    void cmdMenu_Click(int indice);
    void mnNuevo_Click();
    void mnAbrir_Click();
    void mnDir_Click();
    void mnGuardarComo_Click();
    void mnGuardarDatos_Click();
    void mnGuardarPotencia_Click();
    void mnQuitar_Click();
    void mnBorrar_Click();
    void mnPropiedades_Click();
    void mnAcerca_Click();
    void cmdComments_Click();
    void cmdManual_Click();
    // Opens test files (command line, drop): each one that cannot be read is named in one
    // message, the others stay listed; the curves are redrawn once.
    void AbrirFicheros(const QStringList &ficheros);
    // Everything the window shows from the core: table, detail panel, curve area, captions.
    void ActualizarVista();

    // The common dialogs; tests put their own answers here. The open dialog returns the chosen
    // files (empty: cancelled), the save dialog the chosen file (empty: cancelled).
    std::function<QStringList(const QString &titulo, const QString &carpeta, const QString &filtro)> dialogo_abrir;
    std::function<QString(const QString &titulo, const QString &fichero, const QString &filtro,
                          const QString &extension)>
        dialogo_guardar;

    QTimer *TmrSave = nullptr;
    // The link runs to the simulated unit: panel 4 says so beside the connection.
    bool unidad_simulada = false;
    // The read-out of every curve at the pointer's X, over the curve area.
    class LecturaCurvas *lectura_curvas = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    // At close: runs kept only in memory are saved into the fallback test folder.
    void RescatarEnsayos();
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // frm_main_menus.cpp
    void CrearMenus();
    void CrearBotones();
    QAction *Item(QMenu *menu, const char *nombre, const QString &caption, int tag,
                  const QKeySequence &atajo = {});
    void SincronizarPuertos();
    void SincronizarCanales();
    void PopupEnsayo(const QPoint &donde);
    // frm_main_tabla.cpp
    void CrearTabla();
    void CrearDetalle();
    void Disponer();
    void CrearTemporizadores();
    void ConectarCurvas();
    void ConectarEnlace();
    void MostrarDetalle();
    void EditarCaja(int caja);
    void ArrancarTmrSave();
    void AlTmrSave();
    void AlPulsarCelda(int fila, int col);
    void AplicarCompensaciones();
    // The files loaded one by one, without a redraw; the ones that failed named in one message.
    void CargarFicheros(const QStringList &ficheros);
    // The time stamps of the listed tests' files as this program last read or wrote them, so a
    // save can tell that another program changed a file meanwhile.
    void NotarFicheros();
    QHash<QString, QDateTime> sellos_;
    // frm_main.cpp
    void CrearEjes();
    void CrearEstado();
    bool TeclaPrevia(QKeyEvent *k);
    void AlMoverCursor(double x, double y);
    void RefrescarLectura();
    void AlPulsarCurva(double x, double y);
    void ElegirEjeX(int opcion);
    void MostrarConexion(bool conectado);
    void AplicarCaptions();

    Nucleo &n;
    std::array<QLabel *, 5> paneles_{};
    QLabel *picConexion_ = nullptr;
    LienzoWidget *curva_ = nullptr;
    QTableView *grd_ = nullptr;
    ModeloEnsayos *modelo_ = nullptr;
    QGroupBox *fraDetalle_ = nullptr, *fraEjeX_ = nullptr, *fraEjeY_ = nullptr;
    std::array<QLineEdit *, 16> txtEnsayo_{};
    // What the detail boxes show: the row's texts when the table last showed the detail
    // afresh (detalle_visto_ of its count), with the edits made since.
    std::array<QString, 16> textos_detalle_;
    int detalle_visto_ = 0;
    // A box was typed into since the detail was last shown afresh.
    bool detalle_editado_ = false;
    void TomarDetalle();
    // A detail box changed (ignored while the program fills the boxes).
    void CambioDetalle();
    std::array<QLabel *, 16> lblEnsayo_{};
    QCheckBox *chkNorma_ = nullptr, *chkCilindrada_ = nullptr;
    std::array<QRadioButton *, 3> optX_{};
    std::array<QCheckBox *, 5> chkCurva_{};
    std::array<QAction *, 11> cmdMenu_{};
    std::array<QAction *, 10> mnCom_{};
    QMenu *mnEnsayo_ = nullptr, *mnMedicion_ = nullptr, *mnCanales_ = nullptr;
    QAction *sepCanales_ = nullptr, *sepRun_ = nullptr;
    QList<QAction *> mnCanal_;
    QPointer<frmEscalas> escalas_;
    QTimer *refresco_ = nullptr; // the curve area while a run draws into it
    bool arrancado_ = false;
    // Where the pointer last read the curves, so that the read-out follows a change of units
    // or language without waiting for the next move (x < 0: not yet).
    double cursor_x_ = -1, cursor_y_ = 0;
};

} // namespace qx4
