#include "ui/frm_main.h"

#include "base/textos.h"
#include "base/version.h"
#include "compute/units.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "plot/plot.h"
#include "runs/test_file.h"
#include "runs/test_table.h"
#include "ui/frm_escalas.h"
#include "ui/iconos.h"
#include "ui/lectura_curvas.h"
#include "ui/qt_lienzo_widget.h"
#include "ui/rotulo.h"
#include "ui/traduccion_qt.h"
#include "ui/ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace qx4 {

namespace {
// The window's own least size; smaller requests spring back to it.
constexpr int kMinAnchoTwips = 8000, kMinAltoTwips = 7200;
constexpr int Px(int twips) { return twips / 15; }
} // namespace

frmMain::frmMain(Nucleo &nucleo, QWidget *parent) : QMainWindow(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("VELTRAMOX QX-4 VERSION ") + VersionPrograma());
    // Read from the vehicle: larger type than the desktop's.
    QFont f = font();
    f.setPointSizeF(std::max(f.pointSizeF(), 10.5));
    setFont(f);
    // Nothing is drawn until the window is laid out and the tables are loaded.
    n.graficos->suprimir_redibujo = true;

    curva_ = new LienzoWidget(this);
    lectura_curvas = new LecturaCurvas(n, curva_);
    connect(lectura_curvas, &LecturaCurvas::MovidoConTeclado, this, &frmMain::AlMoverCursor);
    CrearEstado();
    CrearMenus();
    CrearBotones();
    CrearEjes();
    CrearTabla();
    CrearDetalle();

    Disponer();
    CrearTemporizadores();
    ConectarCurvas();
    ConectarEnlace();

    n.al_estado = [this](int panel, const QString &texto) { MostrarEstado(panel, texto); };
    qApp->installEventFilter(this);

    InstalarVentanasEnsayo(*this);
    InstalarVentanasInforme(*this);
    InstalarVentanasConfiguracion(*this);
}

// The controls on the left, the curve area taking the rest.
void frmMain::Disponer()
{
    auto *izquierda = new QWidget(this);
    izquierda->setObjectName(QStringLiteral("fraIzquierda"));
    auto *vl = new QVBoxLayout(izquierda);
    vl->setContentsMargins(4, 4, 4, 4);
    vl->addWidget(fraEjeX_);
    vl->addWidget(fraEjeY_);
    vl->addWidget(grd_, 1);
    vl->addWidget(fraDetalle_);
    izquierda->setFixedWidth(Px(4950) + 170);

    auto *centro = new QWidget(this);
    auto *hl = new QHBoxLayout(centro);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    hl->addWidget(izquierda);
    hl->addWidget(curva_, 1);
    setCentralWidget(centro);
    setMinimumSize(Px(kMinAnchoTwips), Px(kMinAltoTwips));
}

// The one-second save timer, and the live curve's repaint while a run records.
void frmMain::CrearTemporizadores()
{
    TmrSave = new QTimer(this);
    TmrSave->setObjectName(QStringLiteral("TmrSave"));
    TmrSave->setSingleShot(true);
    TmrSave->setInterval(1000);
    connect(TmrSave, &QTimer::timeout, this, &frmMain::AlTmrSave);

    refresco_ = new QTimer(this);
    refresco_->setInterval(100);
    connect(refresco_, &QTimer::timeout, this, [this] {
        if (n.g.grabando)
            curva_->update();
    });
    refresco_->start();
}

// The curve area: its drawing target, resizes, the pointer and files dropped on it.
void frmMain::ConectarCurvas()
{
    connect(curva_, &LienzoWidget::Reemplazado, this, [this](QtLienzo *l) {
        // The print driver's picture stays the target while it draws.
        if (n.graficos->lienzo == n.graficos->curva)
            n.graficos->lienzo = l;
        n.graficos->curva = l;
    });
    connect(curva_, &LienzoWidget::Redimensionado, this, [this] {
        if (!arrancado_)
            return;
        // Drawn at once for the eye; the save timer follows, as after every resize.
        RedibujarTodo();
        ArrancarTmrSave();
    });
    connect(curva_, &LienzoWidget::Movimiento, this, &frmMain::AlMoverCursor);
    connect(curva_, &LienzoWidget::Pulsado, this, &frmMain::AlPulsarCurva);
    connect(curva_, &LienzoWidget::DobleClic, this, [this] { RedibujarTodo(); });
    connect(curva_, &LienzoWidget::FicherosSoltados, this, [this](const QStringList &f) {
        // Only the first file of a drop is taken.
        if (!f.isEmpty())
            AbrirFicheros({f.first()});
    });
}

// The link's connection and channel news, and the run's start and stop.
void frmMain::ConectarEnlace()
{
    connect(n.enlace.get(), &Enlace::ConexionCambiada, this, &frmMain::MostrarConexion);
    connect(n.enlace.get(), &Enlace::CanalesRecibidos, this, [this] { SincronizarCanales(); });
    connect(n.control.get(), &ControlEnsayo::EnsayoIniciado, this, [this] { ActualizarVista(); });
    connect(n.control.get(), &ControlEnsayo::EnsayoParado, this, [this](bool guardado) {
        // A run its folder did not take is offered another one, once the stop is over.
        if (!guardado && n.control->sin_guardar)
            QTimer::singleShot(0, this, [this] {
                TablaEnsayos &t = *n.tabla;
                if (!n.control->sin_guardar || !t.EsFila(t.num_ensayos))
                    return;
                n.control->sin_guardar = false;
                t.ensayo_actual = t.num_ensayos;
                if (n.Preguntar(txt::kMsgSaveElsewhere, Icono::Pregunta, QStringLiteral("Writing file")))
                    mnGuardarComo_Click();
            });
        NotarFicheros();
        // The stop's redraw drew with the scales the live curve gathered (its first samples,
        // taken at a standing roller, give any torque); a second pass draws with the scales of
        // the stored tests, as "Rescalar" does.
        RedibujarTodo();
    });
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    // Children still send signals while QWidget tears them down (a box losing the focus ends
    // its edit); by then this window is no longer one to handle them.
    for (QLineEdit *t : txtEnsayo_)
        if (t)
            t->disconnect(this);
    curva_->disconnect(this);
    grd_->disconnect(this);
    TmrSave->stop();
    refresco_->stop();
    n.al_estado = nullptr;
    n.graficos->curva = nullptr;
    n.graficos->lienzo = nullptr;
}

QAction *frmMain::Accion(const QString &nombre) const { return findChild<QAction *>(nombre); }

QWidget *frmMain::Curva() const { return curva_; }

void frmMain::CrearEstado()
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() + 1);
    f.setBold(true);
    statusBar()->setObjectName(QStringLiteral("estado"));
    for (int p = 1; p <= 4; ++p) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("estado%1").arg(p));
        l->setFont(f);
        l->setMinimumWidth(p == 2 ? 320 : 140);
        paneles_[size_t(p)] = l;
        if (p == 4) {
            picConexion_ = new QLabel(this);
            picConexion_->setObjectName(QStringLiteral("picConexion"));
            statusBar()->addPermanentWidget(picConexion_);
            statusBar()->addPermanentWidget(l);
        } else {
            statusBar()->addWidget(l, p == 2 ? 1 : 0);
        }
    }
    MostrarConexion(false);
}

void frmMain::CrearEjes()
{
    fraEjeX_ = ConTag(new QGroupBox(QStringLiteral("Eje X"), this), txt::kFraEjeX);
    fraEjeX_->setObjectName(QStringLiteral("fraEjeX"));
    auto *lx = new QGridLayout(fraEjeX_);
    const char *textos[3] = {"Segundos", "KMH", "RPM motor"};
    // "KMH" names the unit of the X axis; it follows the units, not the language table.
    const int tags[3] = {txt::kOptX0, 0, txt::kOptX2};
    for (int i = 0; i < 3; ++i) {
        optX_[size_t(i)] = new QRadioButton(QString::fromUtf8(textos[i]), fraEjeX_);
        if (tags[i])
            ConTag(optX_[size_t(i)], tags[i]);
        optX_[size_t(i)]->setObjectName(QStringLiteral("optX%1").arg(i));
        lx->addWidget(optX_[size_t(i)], 0, i);
        connect(optX_[size_t(i)], &QRadioButton::clicked, this, [this, i] { ElegirEjeX(i); });
    }
    auto *cmdRedraw = ConTag(new QPushButton(QStringLiteral("Rescalar"), fraEjeX_), txt::kCmdRedraw);
    cmdRedraw->setObjectName(QStringLiteral("cmdRedraw"));
    auto *cmdManual = ConTag(new QPushButton(QStringLiteral("Manual"), fraEjeX_), txt::kChkManual);
    cmdManual->setObjectName(QStringLiteral("cmdManual"));
    lx->addWidget(cmdRedraw, 1, 0, 1, 2);
    lx->addWidget(cmdManual, 1, 2);
    connect(cmdRedraw, &QPushButton::clicked, this, [this] { RedibujarTodo(); });
    connect(cmdManual, &QPushButton::clicked, this, &frmMain::cmdManual_Click);

    fraEjeY_ = ConTag(new QGroupBox(QStringLiteral("Curvas"), this), txt::kFraEjeY);
    fraEjeY_->setObjectName(QStringLiteral("fraEjeY"));
    auto *ly = new QGridLayout(fraEjeY_);
    const char *nombres[5] = {"chkPotencia", "chkPar", "chkRPM", "chkTermopar", "chkLambda"};
    const char *captions[5] = {"Potencia", "Par", "RPM motor", "Termopar", "Lambda"};
    const int tags_y[5] = {txt::kRptPower, txt::kRptTorque, txt::kOptX2, txt::kChkTermopar, txt::kChkLambda};
    for (int i = 0; i < 5; ++i) {
        auto *c = ConTag(new QCheckBox(QString::fromUtf8(captions[i]), fraEjeY_), tags_y[i]);
        c->setObjectName(QString::fromLatin1(nombres[i]));
        chkCurva_[size_t(i)] = c;
        ly->addWidget(c, i / 3, i % 3);
        connect(c, &QCheckBox::clicked, this, [this, i](bool on) {
            if (n.g.ocupado)
                return;
            int16_t *v[5] = {&n.g.chkPotencia, &n.g.chkPar, &n.g.chkRPM, &n.g.chkTermopar, &n.g.chkLambda};
            *v[i] = on ? 1 : 0;
            RedibujarTodo();
        });
    }
    auto *leyenda = new QCheckBox(QStringLiteral("Leyenda"), fraEjeY_);
    leyenda->setObjectName(QStringLiteral("chkLeyenda"));
    leyenda->setProperty("Tag", txt::kChkLegend);
    leyenda->setChecked(n.graficos->leyenda_visible);
    ly->addWidget(leyenda, 1, 2);
    connect(leyenda, &QCheckBox::clicked, this, [this](bool on) {
        n.graficos->leyenda_visible = on;
        RedibujarTodo();
    });
}

void frmMain::AplicarCaptions()
{
    // The controls follow the core's state without firing their handlers.
    const QSignalBlocker b0(optX_[0]), b1(optX_[1]), b2(optX_[2]);
    for (int i = 0; i < 3; ++i)
        optX_[size_t(i)]->setChecked(n.g.optX == i);
    optX_[1]->setText(n.unidades->caption_optX1);
    const int16_t v[5] = {n.g.chkPotencia, n.g.chkPar, n.g.chkRPM, n.g.chkTermopar, n.g.chkLambda};
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker b(chkCurva_[size_t(i)]);
        chkCurva_[size_t(i)]->setChecked(v[i] != 0);
    }
    if (!n.ficheros->titulo_ventana.isEmpty())
        setWindowTitle(n.ficheros->titulo_ventana);
    cmdMenu_[3]->setEnabled(n.tabla->num_ensayos == 1 && n.g.optX == 0);
    cmdMenu_[3]->setChecked(n.graficos->modo_corte);
}

bool frmMain::Arrancar(const QString &linea_comandos)
{
    return Arrancar(linea_comandos.isEmpty() ? QStringList() : QStringList{linea_comandos});
}

bool frmMain::Arrancar(const QStringList &ficheros)
{
    Graficos &gr = *n.graficos;
    gr.suprimir_redibujo = true;
    // The core's one start-up path, with the window's own steps in their places; it ends with
    // the runs that a crash left in journals saved as tests (and the user told of them).
    Nucleo::Arranque a;
    a.programa = QApplication::applicationFilePath();
    Nucleo::Pasos pasos;
    pasos.tras_tablas = [this] {
        n.g.ocupado = -1;
        // 8: the window's texts.
        AplicarTextos(n.idioma, this);
        TraduccionQt(n.g.idioma);
        SincronizarCanales(); // the roller's item is named in the chosen language
    };
    // 9, 10 (units and corrections, the test folder) and 12 (the channel map) are the core's.
    pasos.antes_de_tabla = [this, &gr] {
        // 11
        TooltipsBotones();
        // 13, 14: the curve area is the drawing target; its geometry.
        gr.curva = curva_->lienzo();
        gr.lienzo = curva_->lienzo();
        {
            // The whole screen's width, from its top, less a little height for the desktop's panel.
            const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
            setGeometry(pantalla.x(), pantalla.y(), pantalla.width(), pantalla.height() - Px(400));
            // The frame a window manager adds must stay on the screen as well: the window fills
            // the screen as a maximised window does, its title bar and borders included.
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        // The layout places the curve area now, so that the first drawing has its final size.
        layout()->activate();
        centralWidget()->layout()->activate();
        curva_->AjustarTamano();
        gr.Geometria();
        gr.escala_x = 0.6f;
        gr.escala_y[0] = 30;
        gr.paso_x = 1000;
        gr.paso_pot = 10;
        // 15: the link; "S" stops a unit still streaming from an earlier run of the program.
        n.enlace->AbrirPuerto(n.g.commport);
        if (n.g.puerto_abierto)
            n.enlace->Enviar("S");
        n.enlace->ActivarTmrRun(true);
        SincronizarPuertos();
    };
    // 1-7 and 16 (the table's layout and units; their redraws are still held back).
    if (!n.Arrancar(a, pasos))
        return false;
    {
        const QSignalBlocker b1(chkNorma_), b2(chkCilindrada_);
        chkNorma_->setChecked(n.g.chkNorma != 0);
        chkCilindrada_->setChecked(n.g.chkCilindrada != 0);
    }
    n.g.ocupado = 0;
    AplicarCompensaciones();
    gr.suprimir_redibujo = false;
    arrancado_ = true;
    // 17: the tests named on the command line, drawn as opening draws them.
    if (!ficheros.isEmpty()) {
        CargarFicheros(ficheros);
        n.graficos->RedibujarTodo();
    }
    // 18: all curves (the scales fit what the pass before gathered), the unit's channel list.
    n.graficos->RedibujarTodo();
    n.enlace->mnActualizar_Click();
    for (int p = 1; p <= 4; ++p)
        if (!n.estado[size_t(p)].isEmpty())
            MostrarEstado(p, n.estado[size_t(p)]);
    MostrarConexion(n.enlace->conectado);
    ActualizarVista();
    return true;
}

void frmMain::RedibujarTodo()
{
    n.graficos->RedibujarTodo();
    RefrescarLectura();
    ActualizarVista();
}

void frmMain::ActualizarVista()
{
    // The detail panel follows the row's results as a redraw writes them, unless an edit is
    // under way in it.
    TomarDetalle();
    if (!detalle_editado_ && n.tabla->EsFila(n.tabla->fila_actual))
        n.tabla->MostrarDetalle();
    RefrescarTabla();
    MostrarDetalle();
    // The panel is there while a test is listed.
    fraDetalle_->setVisible(n.tabla->num_ensayos > 0);
    AplicarCaptions();
    curva_->update();
}

void frmMain::RefrescarTextos()
{
    TraduccionQt(n.g.idioma);
    AplicarTextos(n.idioma, this);
    SincronizarCanales();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->property("Tag").isValid())
            AplicarTextos(n.idioma, w);
    TooltipsBotones();
    n.tabla->DisponerTabla();
    n.tabla->CabecerasUnidades();
    ActualizarVista();
    RefrescarLectura();
}

void frmMain::RefrescarLectura()
{
    // The read-out under the pointer, in the units, language and scales now in use (not while
    // a run records: the roller's value is the live one then).
    if (cursor_x_ >= 0 && !n.graficos->modo_corte && !n.g.grabando)
        n.graficos->MoverCursor(cursor_x_, cursor_y_);
}

void frmMain::MostrarEstado(int panel, const QString &texto)
{
    if (panel < 1 || panel > 4)
        return;
    if (panel == 4 && unidad_simulada)
        paneles_[4]->setText(texto + n.T(txt::kStSimulated));
    else
        paneles_[size_t(panel)]->setText(texto);
}

void frmMain::MostrarConexion(bool conectado)
{
    picConexion_->setPixmap(PicConexion(conectado, 22));
    picConexion_->setToolTip(conectado ? n.T(txt::kStConnected) : n.T(txt::kStDisconnected));
}

void frmMain::ElegirEjeX(int opcion)
{
    if (n.g.ocupado)
        return;
    n.graficos->ElegirEjeX(opcion);
    // The headers of the power and torque columns name the X unit.
    n.tabla->CabecerasUnidades();
    n.unidades->caption_lblPOT = n.tabla->Celda(0, col_pot_max);
    n.unidades->caption_lblPAR = n.tabla->Celda(0, col_par_max);
    ActualizarVista();
}

void frmMain::AlMoverCursor(double x, double y)
{
    cursor_x_ = x;
    cursor_y_ = y;
    n.graficos->MoverCursor(x, y);
    lectura_curvas->Mover(x, y);
    if (n.graficos->modo_corte)
        curva_->update();
}

void frmMain::AlPulsarCurva(double x, double y)
{
    if (!n.graficos->modo_corte)
        return;
    n.graficos->MoverCursor(x, y);
    if (n.ficheros->CortarEnsayo(n.graficos->x_cursor_valor))
        NotarFicheros();
    ActualizarVista();
}

void frmMain::cmdManual_Click()
{
    if (!escalas_) {
        escalas_ = new frmEscalas(n, this);
        escalas_->setAttribute(Qt::WA_DeleteOnClose);
        connect(escalas_, &frmEscalas::Aplicado, this, [this] { RedibujarTodo(); });
    }
    escalas_->show();
    escalas_->raise();
}

bool frmMain::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // A text box would take Ctrl+A and Ctrl+C for itself (select all, copy); in this window
        // they are the menu's open and change-folder keys wherever the focus is.
        auto *w = qobject_cast<QWidget *>(o);
        const auto *k = static_cast<QKeyEvent *>(e);
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (w && w->window() == this && mods == Qt::ControlModifier
            && (k->key() == Qt::Key_A || k->key() == Qt::Key_C))
            return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(o);
        // The window sees the keys of its own controls first (not those of other windows).
        if (w && w->window() == this && isActiveWindow())
            return TeclaPrevia(static_cast<QKeyEvent *>(e));
    }
    return QMainWindow::eventFilter(o, e);
}

bool frmMain::TeclaPrevia(QKeyEvent *k)
{
    if (n.g.ocupado)
        return false;
    const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (k->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
        if (QAction *a = Accion(QStringLiteral("mnTools")))
            a->trigger();
        return true;
    }
    if (k->key() == Qt::Key_F9 && mods == Qt::NoModifier) {
        RedibujarTodo();
        return true;
    }
    if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (n.g.grabando) {
            n.control->PararEnsayo();
            ActualizarVista();
        } else if (n.Preguntar(txt::kMsgExit, Icono::Aviso, QStringLiteral("Veltramox"))) {
            QTimer::singleShot(0, this, &QWidget::close);
        }
        return true;
    }
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        QWidget *w = QApplication::focusWidget();
        // Buttons keep Enter for themselves; elsewhere it moves on to the next control.
        if (w && !qobject_cast<QPushButton *>(w)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &tab);
            return true;
        }
    }
    return false;
}

void frmMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    if (isMinimized())
        return;
    if (arrancado_)
        ArrancarTmrSave();
}

void frmMain::RescatarEnsayos()
{
    // A run that exists only in memory (its folder did not take it, and its file is not on
    // disk) is not lost with the program: it goes into the fallback test folder under a name
    // no file there holds, and the user is told where.
    TablaEnsayos &t = *n.tabla;
    const int antes = t.ensayo_actual;
    const QString carpeta = n.g.path;
    for (int r = 1; r <= t.num_ensayos; ++r) {
        if (t.Celda(r, col_modificado).isEmpty() || QFileInfo::exists(t.Celda(r, col_fichero)))
            continue;
        const QString refugio = QDir::toNativeSeparators(CarpetaPorDefecto());
        QDir().mkpath(refugio);
        n.g.path = refugio;
        t.ensayo_actual = r;
        t.Celda(r, col_nombre) = NombreLibre(refugio, t.Celda(r, col_nombre)).toUpper();
        t.Celda(r, col_fichero).clear();
        if (n.ficheros->GuardarEnsayo()) {
            t.Celda(r, col_modificado).clear();
            n.avisos->Mensaje(QStringLiteral("The run %1, which could not be saved in its folder, was saved as %2.")
                                  .arg(t.Celda(r, col_nombre), n.ficheros->RutaEnsayo(t.Celda(r, col_nombre))),
                              QStringLiteral("Writing file"), Icono::Aviso);
        }
    }
    n.g.path = carpeta;
    t.ensayo_actual = std::min(antes, t.num_ensayos);
}

void frmMain::closeEvent(QCloseEvent *e)
{
    // A run still recording is stopped and saved like any other: closing must not lose it.
    if (n.g.grabando)
        n.control->PararEnsayo();
    TmrSave->stop();
    // Edits still waiting for the save timer go to disk now.
    bool pendiente = false;
    for (int r = 1; r <= n.tabla->num_ensayos; ++r)
        pendiente = pendiente || !n.tabla->Celda(r, col_modificado).isEmpty();
    if (pendiente)
        n.tabla->TickGuardado();
    RescatarEnsayos();
    n.GuardarINI();
    if (n.g.puerto_abierto)
        n.enlace->Enviar("S");
    e->accept();
}

} // namespace qx4
