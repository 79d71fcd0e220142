// The main window's menus, toolbar and the commands behind them.
#include "ui/frm_main.h"

#include "base/textos.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "plot/plot.h"
#include "runs/exports.h"
#include "runs/test_file.h"
#include "runs/test_table.h"
#include "ui/frm_acerca.h"
#include "ui/frm_carpetas.h"
#include "ui/frm_comment.h"
#include "ui/frm_comparar.h"
#include "ui/frm_propiedades.h"
#include "ui/iconos.h"
#include "ui/qt_lienzo_widget.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

namespace qx4 {

namespace {

// "Description (*.x)|*.x|All (*.*)|*.*" as the file dialog wants it.
QString FiltroDialogo(const QString &texto)
{
    // Pieces are taken in pairs of description and pattern. With "Tests (*.x)|*.x|All|*.*" the
    // first pair keeps its own brackets and the second gets them from its pattern, which gives
    // "Tests (*.x);;All (*.*)".
    const QStringList p = texto.split(u'|');
    QStringList out;
    // The bound i + 1 < p.size() drops a last description that has no pattern, so p[i + 1] stays
    // inside the list.
    for (qsizetype i = 0; i + 1 < p.size(); i += 2)
        out << (p[i].contains(u'(') ? p[i] : p[i] + QStringLiteral(" (") + p[i + 1] + u')');
    // A text without any '|' makes no pair and goes to the dialog unchanged.
    return out.isEmpty() ? texto : out.join(QStringLiteral(";;"));
}

// The program's open and save dialogs: large enough for the name, size, type and date columns
// of the detail view on a small screen, and larger on a large one.
QStringList DialogoFichero(QWidget *padre, bool guardar, const QString &titulo, const QString &inicial,
                           const QString &filtro, const QString &sufijo)
{
    QFileDialog d(padre, titulo, inicial, filtro);
    d.setObjectName(guardar ? QStringLiteral("dlgGuardar") : QStringLiteral("dlgAbrir"));
    d.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // ExistingFiles lets the user pick several files at once, so an open can return a long list.
    // AnyFile accepts a name that does not exist yet and returns one path.
    d.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFiles);
    d.setViewMode(QFileDialog::Detail);
    if (!sufijo.isEmpty())
        d.setDefaultSuffix(sufijo);
    // The fallback size serves a dialog without a parent or whose parent has no screen.
    const QRect pantalla = padre && padre->screen() ? padre->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    // The smallest of three limits wins: a fixed ceiling, four fifths of the screen, and the
    // screen less a margin. An available area of 1366 x 768 gives 1092 x 614; one of 1920 x 1080
    // gives 1400 x 864.
    d.resize(std::min({1400, pantalla.width() * 4 / 5, pantalla.width() - 40}),
             std::min({900, pantalla.height() * 4 / 5, pantalla.height() - 60}));
    // Size, type and date are read whole; the name takes the rest of the width.
    if (auto *vista = d.findChild<QTreeView *>()) {
        QHeaderView *h = vista->header();
        // Left on, this setting would hand the spare width to the last column instead of the name.
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call for all sections, which would otherwise set column 0 back to
        // ResizeToContents.
        h->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // Cancelling gives an empty list, which the callers take as "nothing chosen".
    if (d.exec() != QDialog::Accepted)
        return {};
    return d.selectedFiles();
}

// A text export typed without an extension is written as a ".txt" file.
QString ConExtension(const QString &fichero, const QString &sufijo)
{
    // An empty name passes through, so a cancelled dialog still reads as cancelled after this
    // call. The suffix is whatever follows the last dot: "run" becomes "run.txt", while "run.1"
    // counts as having an extension and is kept.
    if (fichero.isEmpty() || !QFileInfo(fichero).suffix().isEmpty())
        return fichero;
    return fichero + u'.' + sufijo;
}

// Menu captions serve as button texts too, where '&' (the menu's shortcut-letter mark) and '~'
// must not show: "&Abrir" becomes "Abrir".
QString SinTildes(QString t)
{
    t.remove(u'~');
    t.remove(u'&');
    return t;
}

} // namespace

// Creates one menu action and returns it for the caller to connect. The object name is a working
// key: cmdMenu_Click, PopupEnsayo and the table's double click fetch actions by it, so renaming
// one here means renaming it there. A tag of 0 or an empty shortcut is simply not set.
QAction *frmMain::Item(QMenu *menu, const char *nombre, const QString &caption, int tag,
                       const QKeySequence &atajo)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(nombre));
    if (tag > 0)
        a->setProperty("Tag", tag);
    if (!atajo.isEmpty())
        a->setShortcut(atajo);
    return a;
}

// Builds the whole menu bar and fills the members that other methods rely on: mnEnsayo_ and
// sepRun_ for PopupEnsayo, mnCom_ for SincronizarPuertos, mnCanales_ and sepCanales_ for
// SincronizarCanales. It has to run before any of them. Items such as mnPreview or mnRatio get a
// name, tag and shortcut here but no handler.
void frmMain::CrearMenus()
{
    QMenuBar *mb = menuBar();
    QFont f = mb->font();
    // Small fonts are raised to 11 points and larger ones kept. A font sized in pixels reports -1
    // and so also ends at 11.
    f.setPointSizeF(std::max(f.pointSizeF(), 11.0));
    mb->setFont(f);
    // A null parent puts the menu on the menu bar; otherwise it becomes a submenu of the parent.
    auto menu = [&](QMenu *padre, const char *nombre, const QString &caption, int tag) {
        QMenu *m = padre ? padre->addMenu(caption) : mb->addMenu(caption);
        m->setObjectName(QString::fromLatin1(nombre));
        m->setProperty("Tag", tag);
        m->setFont(f);
        return m;
    };
    auto al = [this](QAction *a, void (frmMain::*fn)()) { connect(a, &QAction::triggered, this, fn); };

    QMenu *mnArchivo = menu(nullptr, "mnArchivo", QStringLiteral("&Archivo"), txt::kMnArchivo);
    al(Item(mnArchivo, "mnNuevo", QStringLiteral("Quitar todos"), txt::kMnNuevo, QKeySequence(Qt::CTRL | Qt::Key_N)), &frmMain::mnNuevo_Click);
    al(Item(mnArchivo, "mnAbrir", QStringLiteral("&Abrir"), txt::kMnAbrir, QKeySequence(Qt::CTRL | Qt::Key_A)), &frmMain::mnAbrir_Click);
    al(Item(mnArchivo, "mnDir", QStringLiteral("Cambiar directorio"), txt::kMnDir, QKeySequence(Qt::CTRL | Qt::Key_C)), &frmMain::mnDir_Click);
    mnArchivo->addSeparator();
    al(Item(mnArchivo, "mnGuardarComo", QStringLiteral("Guardar como"), txt::kMnGuardarComo), &frmMain::mnGuardarComo_Click);
    al(Item(mnArchivo, "mnGuardarDatos", QStringLiteral("Guardar curva de velocidad"), txt::kMnGuardarDatos), &frmMain::mnGuardarDatos_Click);
    al(Item(mnArchivo, "mnGuardarPotencia", QStringLiteral("Guardar valores de potencia"), txt::kMnGuardarPotencia), &frmMain::mnGuardarPotencia_Click);
    mnArchivo->addSeparator();
    Item(mnArchivo, "mnPreview", QStringLiteral("&Vista previa"), txt::kMnPreview, QKeySequence(Qt::Key_F11));
    Item(mnArchivo, "mnImprimir", QStringLiteral("&Imprimir"), txt::kMnImprimir, QKeySequence(Qt::Key_F12));
    mnArchivo->addSeparator();
    // Quitting goes through QWidget::close, so the window gets its close event just as it does
    // from the title bar button.
    connect(Item(mnArchivo, "mnSalir", QStringLiteral("&Salir"), txt::kMnSalir, QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &QWidget::close);

    mnEnsayo_ = menu(nullptr, "mnEnsayo", QStringLiteral("&Ensayo"), txt::kMnEnsayo);
    QAction *mnRun = Item(mnEnsayo_, "mnRun", QStringLiteral("&Comenzar"), txt::kMnRun, QKeySequence(Qt::Key_F5));
    // A start is ignored while the program is busy, for example while mnAbrir_Click has its dialog
    // open.
    connect(mnRun, &QAction::triggered, this, [this] {
        if (n.g.ocupado)
            return;
        n.control->BotonPulsado();
        ActualizarVista();
    });
    Item(mnEnsayo_, "mnRatio", QString::fromUtf8("Ensayar Relación"), txt::kMnRatio, QKeySequence(Qt::Key_F7));
    // Kept in a member because PopupEnsayo hides this separator together with the two run items
    // above it.
    sepRun_ = mnEnsayo_->addSeparator();
    Item(mnEnsayo_, "mnVerCanales", QStringLiteral("&Ver canales"), txt::kMnVerCanales);
    Item(mnEnsayo_, "mnHistograma", QStringLiteral("&Histograma"), txt::kMnHistograma);
    QAction *enc = Item(mnEnsayo_, "mnEncendido", QString(), txt::kMnEncendido, QKeySequence(Qt::CTRL | Qt::Key_E));
    enc->setVisible(false);
    Item(mnEnsayo_, "mnFiltrar", QStringLiteral("Filtrar encendido"), txt::kMnFiltrar);
    Item(mnEnsayo_, "mnRecalcular", QStringLiteral("Recalcular RPM"), txt::kMnRecalcular);
    mnEnsayo_->addSeparator();
    al(Item(mnEnsayo_, "mnQuitar", QStringLiteral("&Quitar"), txt::kMnQuitar), &frmMain::mnQuitar_Click);
    al(Item(mnEnsayo_, "mnBorrar", QStringLiteral("&Borrar"), txt::kMnBorrar), &frmMain::mnBorrar_Click);
    al(Item(mnEnsayo_, "mnPropiedades", QStringLiteral("Propiedades"), txt::kMnPropiedades), &frmMain::mnPropiedades_Click);
    connect(Item(mnEnsayo_, "mnComparar", QStringLiteral("Comparar con..."), txt::kMnCompare), &QAction::triggered, this,
            [this] { frmComparar::Mostrar(n, this); });

    mnMedicion_ = menu(nullptr, "mnMedicion", QStringLiteral("&Opciones"), txt::kMnMedicion);
    // The index is the COM number itself, 1 to 9, in the array, the object name and the handler,
    // so slot 0 of mnCom_ is not filled here.
    for (int i = 1; i <= 9; ++i) {
        QAction *a = mnMedicion_->addAction(QStringLiteral("COM%1").arg(i));
        a->setObjectName(QStringLiteral("mnCom%1").arg(i));
        a->setCheckable(true);
        mnCom_[size_t(i)] = a;
        // A checkable action flips its own tick before this handler runs. SincronizarPuertos then
        // sets all nine ticks from the link's port list, so the menu shows what the link holds and
        // not what the click did.
        connect(a, &QAction::triggered, this, [this, i] {
            n.enlace->mnCom_Click(i);
            SincronizarPuertos();
        });
    }
    // The ports' state can change between two openings of the menu, so it is copied again each
    // time the menu is about to show.
    connect(mnMedicion_, &QMenu::aboutToShow, this, &frmMain::SincronizarPuertos);
    mnMedicion_->addSeparator();
    Item(mnMedicion_, "mnConfiguracion", QString::fromUtf8("Configuración"), txt::kMnConfiguracion);
    mnCanales_ = menu(mnMedicion_, "mnCanales", QStringLiteral("&Canales"), txt::kMnCanales);
    // This separator is the anchor for the channel items: SincronizarCanales inserts them in front
    // of it, which leaves the fixed items below in place.
    sepCanales_ = mnCanales_->addSeparator();
    Item(mnCanales_, "mnConfigurarCanales", QStringLiteral("Configurar canales"), txt::kMnConfigurarCanales);
    connect(Item(mnCanales_, "mnActualizar", QStringLiteral("Actualizar"), txt::kMnActualizar), &QAction::triggered, this,
            [this] { n.enlace->mnActualizar_Click(); });
    connect(mnCanales_, &QMenu::aboutToShow, this, &frmMain::SincronizarCanales);
    SincronizarCanales();

    QMenu *mnAyu = menu(nullptr, "mnAyu", QStringLiteral("&Ayuda"), txt::kMnAyuda);
    QAction *ayuda = Item(mnAyu, "mnAyuda", QStringLiteral("&ayuda"), txt::kMnAyuda, QKeySequence(Qt::Key_F1));
    ayuda->setVisible(false);
    ayuda->setEnabled(false);
    al(Item(mnAyu, "mnAcerca", QStringLiteral("A&cerca de..."), txt::kMnAcerca, QKeySequence(Qt::CTRL | Qt::Key_S)), &frmMain::mnAcerca_Click);

    // Ctrl+Z opens the tools window; the action is the hook its window connects to.
    auto *tools = new QAction(this);
    tools->setObjectName(QStringLiteral("mnTools"));
    // Adding the action to the window itself, and not to a menu, lets a shortcut given to it work
    // without a visible item.
    addAction(tools);
}

// Makes the eleven toolbar buttons without any text; TooltipsBotones fills that in and must run
// after this. The index ties everything together: icon, object name, slot in cmdMenu_, entry in
// the text table and case in cmdMenu_Click, so moving a button means changing all of them.
void frmMain::CrearBotones()
{
    auto *tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("fraBotones"));
    tb->setMovable(false);
    tb->setIconSize(QSize(40, 40));
    addToolBar(Qt::TopToolBarArea, tb);
    for (int i = 0; i <= 10; ++i) {
        QAction *a = tb->addAction(IconoBoton(i), QString());
        a->setObjectName(QStringLiteral("cmdMenu%1").arg(i));
        cmdMenu_[size_t(i)] = a;
        // Button 3 arms the cut and is the one button that can stay pressed.
        if (i == 3)
            a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { cmdMenu_Click(i); });
        // The separators make the groups 0-3, 4-5, 6-7, 8-9 and 10.
        if (i == 3 || i == 5 || i == 7 || i == 9)
            tb->addSeparator();
    }
}

void frmMain::TooltipsBotones()
{
    // Entry i is the text number for button i. The 0 at position 3 leaves the cut button empty in
    // the loop, as its text is split in two further down.
    static const int textos[11] = {txt::kTipRemoveAll, txt::kMnAbrir, txt::kMnDir, 0,
                                   txt::kMnRun, txt::kMnRatio, txt::kTipPreview, txt::kTipPrint,
                                   txt::kMnAcerca, txt::kMnGuardarComo, txt::kMnConfiguracion};
    for (int i = 0; i <= 10; ++i) {
        const QString t = textos[i] ? SinTildes(n.T(textos[i])) : QString();
        cmdMenu_[size_t(i)]->setToolTip(t);
        cmdMenu_[size_t(i)]->setText(t);
    }
    // The cut button's text: a caption for the action and the tooltip that says how it works.
    const QString corte = n.T(txt::kCmdMenu3);
    // The first '~' parts caption from tooltip: "Cut~Click two points" gives the caption "Cut" and
    // the tooltip "Click two points". Without a '~' both get the whole text.
    const qsizetype p = corte.indexOf(u'~');
    cmdMenu_[3]->setText(p >= 0 ? corte.left(p) : corte);
    cmdMenu_[3]->setToolTip(p >= 0 ? corte.mid(p + 1) : corte);
}

void frmMain::cmdMenu_Click(int indice)
{
    // Triggering the menu action runs whatever is connected to it, so the button and the menu item
    // cannot drift apart. A name that is not found does nothing.
    auto disparar = [this](const char *nombre) {
        if (QAction *a = Accion(QString::fromLatin1(nombre)))
            a->trigger();
    };
    switch (indice) {
    case 0: mnNuevo_Click(); break;
    case 1: mnAbrir_Click(); break;
    case 2: mnDir_Click(); break;
    case 3:
        n.graficos->ArmarCorte();
        AplicarCaptions();
        break;
    case 4: disparar("mnRun"); break;
    case 5: disparar("mnRatio"); break;
    case 6: disparar("mnPreview"); break;
    case 7: disparar("mnImprimir"); break;
    case 8: mnAcerca_Click(); break;
    case 9: mnGuardarComo_Click(); break;
    case 10: disparar("mnConfiguracion"); break;
    default: break;
    }
}

void frmMain::SincronizarPuertos()
{
    for (int i = 1; i <= 9; ++i) {
        const PuertoCom &p = n.enlace->puertos[size_t(i)];
        QAction *a = mnCom_[size_t(i)];
        // The ticks are copied from the link's state, so the action's signals are held back and
        // nobody listening takes the copy for a user's choice.
        const QSignalBlocker b(a);
        a->setChecked(p.marcado);
        a->setEnabled(p.disponible);
        a->setText(p.nombre.isEmpty() ? QStringLiteral("COM%1").arg(i) : p.nombre);
    }
}

// Throws the channel items away and makes them anew, which lets channels come, go and change name
// without any matching of old items to new ones.
void frmMain::SincronizarCanales()
{
    // Rebuilt from the core's channel menu: item i is channel i, in channel order.
    for (QAction *a : std::as_const(mnCanal_))
        delete a;
    // The list still holds pointers to the deleted actions, so it has to be emptied before
    // anything reads it.
    mnCanal_.clear();
    const auto &items = n.g.mnCanal;
    for (size_t i = 0; i < items.size(); ++i) {
        // Missing channels are skipped but the numbering is not closed up: if just 0 and 2 exist,
        // the items are mnCanal0 and mnCanal2 and the second one calls mnCanal_Click(2). Item 0 is
        // made in any case.
        if (!items[i].existe && i != 0)
            continue;
        QString caption = items[i].caption;
        // The roller's item is there before the unit names its channels, under the roller
        // channel's name in the chosen language.
        if (i == 0 && !n.canal.nombre_canal[0].isEmpty())
            caption = QStringLiteral("0-") + n.canal.nombre_canal[0];
        else if (caption.isEmpty() && i == 0)
            caption = QStringLiteral("0-Medidor RPM inercial");
        auto *a = new QAction(caption, mnCanales_);
        a->setObjectName(QStringLiteral("mnCanal%1").arg(i));
        a->setCheckable(true);
        // Item 0 is shown ticked whatever its stored state; the others follow theirs.
        a->setChecked(i == 0 || items[i].checked);
        const int idx = int(i);
        connect(a, &QAction::triggered, this, [this, idx] {
            n.enlace->mnCanal_Click(idx);
            // The menu is rebuilt once this handler is done with its action.
            QTimer::singleShot(0, this, &frmMain::SincronizarCanales);
        });
        mnCanales_->insertAction(sepCanales_, a);
        mnCanal_ << a;
    }
}

// Shows the same menu object that hangs on the menu bar, less the run items. It needs CrearMenus
// to have made both actions, as the pointers are used unchecked.
void frmMain::PopupEnsayo(const QPoint &donde)
{
    QAction *run = Accion(QStringLiteral("mnRun")), *ratio = Accion(QStringLiteral("mnRatio"));
    run->setVisible(false);
    ratio->setVisible(false);
    sepRun_->setVisible(false);
    // exec returns when the menu has closed, so the run items come back afterwards and the menu
    // bar shows them again.
    mnEnsayo_->exec(donde);
    run->setVisible(true);
    ratio->setVisible(true);
    sepRun_->setVisible(true);
}

// --- the list commands ---

void frmMain::mnNuevo_Click()
{
    n.tabla->QuitarTodos();
    ActualizarVista();
}

void frmMain::mnQuitar_Click()
{
    n.tabla->QuitarActual();
    ActualizarVista();
}

void frmMain::mnBorrar_Click()
{
    n.tabla->BorrarActual();
    ActualizarVista();
}

void frmMain::mnPropiedades_Click()
{
    frmPropiedades::Mostrar(n, this, n.tabla->ensayo_actual);
}

void frmMain::mnAcerca_Click() { frmAcerca::Mostrar(n, this); }

void frmMain::mnAbrir_Click()
{
    // While this is nonzero, starting a run, clicking a table cell and storing a detail edit all
    // return at once, so nothing changes the tests behind the open dialog.
    n.g.ocupado = -1;
    n.ficheros->CambiarCarpeta(n.g.path);
    const QString titulo = n.T(txt::kDlgOpenTitle), filtro = FiltroDialogo(n.T(txt::kDlgOpenFilter));
    // When dialogo_abrir is set it supplies the paths in place of the dialog on screen;
    // dialogo_guardar does the same for the save commands.
    QStringList elegidos;
    if (dialogo_abrir)
        elegidos = dialogo_abrir(titulo, n.g.path, filtro);
    else
        elegidos = DialogoFichero(this, false, titulo, n.g.path, filtro, QString());
    // Events still waiting from the dialog are handled while the busy flag is set, so a stray
    // click on the table is dropped. Clearing the flag first would let it through.
    QApplication::processEvents();
    n.g.ocupado = 0;
    if (!elegidos.isEmpty())
        AbrirFicheros(elegidos);
}

void frmMain::AbrirFicheros(const QStringList &ficheros)
{
    CargarFicheros(ficheros);
    RedibujarTodo();
    // The second pass draws with the scales the first one gathered from the new tests.
    RedibujarTodo();
}

void frmMain::CargarFicheros(const QStringList &ficheros)
{
    // Each file is loaded by its own path (a file manager may pass files of several folders);
    // the last one's folder becomes the test folder, as the open dialog's folder would.
    QStringList malos;
    // The notifier is swapped for a local object, so the old pointer must be back before this
    // function ends, or n.avisos would point at a dead object. It must also be back before the
    // closing message, which would otherwise land in the local one and not reach the user.
    Avisos *antes = n.avisos;
    Avisos registro; // the loader's messages, gathered into one box
    n.avisos = &registro;
    for (const QString &f : ficheros) {
        // The path is made absolute here, so a relative name is resolved against the working
        // directory before the loader sees it.
        const QString ruta = QDir::toNativeSeparators(QFileInfo(f).absoluteFilePath());
        if (!n.ficheros->CargarEnsayo(ruta)) {
            // The error is copied right after its own load, since ultimo_error is one field for
            // the whole batch. If it is empty, the path and a general text stand in for it.
            const QString e = n.ficheros->ultimo_error;
            malos << (e.isEmpty() ? ruta + n.T(txt::kMsgNotRead) : e);
        }
    }
    n.avisos = antes;
    // Records the files' times as they are now; AlTmrSave later compares against them to notice a
    // change made by another program.
    NotarFicheros();
    // Rows count from 1, so the number of tests is also the last row: with three tests listed and
    // two more loaded, row 5 becomes current. With an empty list this gives 0, the heading row.
    n.tabla->ensayo_actual = n.tabla->num_ensayos;
    n.tabla->fila_actual = n.tabla->num_ensayos;
    if (!malos.isEmpty())
        n.avisos->Mensaje(n.T(txt::kMsgNotOpened) + u'\n' + malos.join(u'\n'),
                          n.T(txt::kStReading), Icono::Aviso);
}

void frmMain::mnDir_Click()
{
    QString carpeta;
    if (frmCarpetas::Elegir(n, this, carpeta)) {
        n.ficheros->CambiarCarpeta(carpeta);
        AplicarCaptions();
    }
}

void frmMain::mnGuardarComo_Click()
{
    TablaEnsayos &t = *n.tabla;
    // Saving needs recorded samples and a real current row; otherwise the command ends without a
    // message.
    if (t.MuestrasEnsayos.empty() || !t.EsFila(t.ensayo_actual))
        return;
    const QString titulo = n.T(txt::kMnGuardarComo), filtro = FiltroDialogo(n.T(txt::kDlgSaveFilter));
    // The dialog starts in the test folder with the row's name filled in.
    const QString inicial = QDir(n.g.path).filePath(t.Celda(t.ensayo_actual, col_nombre));
    QString elegido;
    if (dialogo_guardar) {
        elegido = dialogo_guardar(titulo, inicial, filtro, QStringLiteral("qx4"));
    } else {
        const QStringList f = DialogoFichero(this, true, titulo, inicial, filtro, QStringLiteral("qx4"));
        if (!f.isEmpty())
            elegido = f.first();
    }
    if (elegido.isEmpty())
        return;
    // A folder that cannot be entered is said so; the test is not written somewhere else instead.
    const QFileInfo carpeta_elegida(QFileInfo(elegido).absolutePath());
    if (!carpeta_elegida.isDir()) {
        n.avisos->Mensaje(QDir::toNativeSeparators(carpeta_elegida.filePath())
                              + n.T(txt::kMsgNotFolder),
                          n.T(txt::kStWriting), Icono::Aviso);
        return;
    }
    // A failed write keeps the row's name and its mark: nothing of the test is lost.
    const int r = t.ensayo_actual;
    // Name, file and folder are copied before the save so that the failure branch can put them
    // back. The row number is held in r for the same reason: the restore must reach the row that
    // was being saved.
    const QString nombre = t.Celda(r, col_nombre), fichero = t.Celda(r, col_fichero), carpeta = n.g.path;
    if (!n.ficheros->GuardarComo(QDir::toNativeSeparators(elegido))) {
        t.Celda(r, col_nombre) = nombre;
        t.Celda(r, col_fichero) = fichero;
        // The '*' marks the row as having unsaved changes, and AlTmrSave looks for it.
        t.Celda(r, col_modificado) = QStringLiteral("*");
        n.ficheros->CambiarCarpeta(carpeta);
    } else {
        // The mark must go before NotarFicheros runs, because that skips marked rows and would
        // leave the new file without a recorded time.
        t.Celda(r, col_modificado).clear();
        NotarFicheros();
    }
    t.MostrarDetalle();
    ActualizarVista();
}

void frmMain::mnGuardarDatos_Click()
{
    if (!n.tabla->EsFila(n.tabla->ensayo_actual))
        return;
    const QString titulo = n.T(txt::kMnGuardarDatos), filtro = FiltroDialogo(n.T(txt::kDlgTextFilter));
    // A cancelled dialog gives an empty list, for which value(0) is an empty string. ConExtension
    // keeps it empty and the export below is skipped.
    const QString f = ConExtension(dialogo_guardar ? dialogo_guardar(titulo, n.g.path, filtro, QStringLiteral("txt"))
                                                   : DialogoFichero(this, true, titulo, n.g.path, filtro, QStringLiteral("txt")).value(0),
                                   QStringLiteral("txt"));
    QString error;
    if (!f.isEmpty() && !ExportarVelocidad(n, f, &error))
        n.avisos->Mensaje(error, n.T(txt::kStWriting), Icono::Aviso);
}

void frmMain::mnGuardarPotencia_Click()
{
    if (!n.tabla->EsFila(n.tabla->ensayo_actual))
        return;
    const QString titulo = n.T(txt::kMnGuardarPotencia), filtro = FiltroDialogo(n.T(txt::kDlgTextFilter));
    // Works as in mnGuardarDatos_Click: cancelling leaves f empty and no file is written.
    const QString f = ConExtension(dialogo_guardar ? dialogo_guardar(titulo, n.g.path, filtro, QStringLiteral("txt"))
                                                   : DialogoFichero(this, true, titulo, n.g.path, filtro, QStringLiteral("txt")).value(0),
                                   QStringLiteral("txt"));
    QString error;
    if (!f.isEmpty() && !ExportarPotencia(n, f, &error))
        n.avisos->Mensaje(error, n.T(txt::kStWriting), Icono::Aviso);
    // This runs after a cancel or a failed export as well.
    RedibujarTodo(); // the export ran the test through the computation
}

} // namespace qx4
