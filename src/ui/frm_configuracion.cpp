/*
 * Shows the program's settings on three tabs and writes them back to Nucleo. The constructor
 * builds the tabs, connects the signals and fills the controls with Cargar; after that the
 * settings take effect at different moments. Bench data is stored through bancos_ as its boxes are
 * left, a language applies as soon as it is picked, colours wait for their own button, and the
 * rest waits for cmdAceptar_Click, which validates the input before applying it. The flag cargando
 * is up while code fills the controls, so that the handlers that check it do not store half-filled
 * boxes.
 */
#include "ui/frm_configuracion.h"

#include "app/core.h"
#include "base/colours.h"
#include "base/numbers.h"
#include "base/textos.h"
#include "compute/normas.h"
#include "link/programacion.h"
#include "runs/test_table.h"
#include "ui/filtro_teclas_conf.h"
#include "ui/numeric_filter.h"
#include "ui/soltar_hijos.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace qx4 {

namespace {

// Returns the pointer it was given, so the call can wrap a new expression; a tag of 0 means no
// text number. cmdAceptar_Click looks up a refused box with findChild by its object name, so
// renaming a box here alone breaks that jump.
template <class W> W *Nombrar(W *w, const char *nombre, int tag = 0)
{
    w->setObjectName(QString::fromUtf8(nombre));
    if (tag > 0)
        w->setProperty("Tag", tag);
    return w;
}

// The buddy must already exist when this runs, which is why the boxes are created before their
// labels.
QLabel *Etiqueta(const char *nombre, const char *texto, int tag, QWidget *buddy)
{
    auto *l = Nombrar(new QLabel(QString::fromUtf8(texto)), nombre, tag);
    l->setBuddy(buddy);
    return l;
}

QPushButton *Boton(const char *nombre, const char *texto, int tag)
{
    auto *b = Nombrar(new QPushButton(QString::fromUtf8(texto)), nombre, tag);
    // Enter moves on in this window; a button is pressed with Space or its letter.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// For the tab titles, which are set by index and carry no Tag property of their own; an empty text
// falls back to the Spanish one.
QString Caption(const Nucleo &n, int tag, const char *defecto)
{
    const QString t = n.idioma.Caption(tag);
    return t.isEmpty() ? QString::fromUtf8(defecto) : t;
}

} // namespace

frmConfiguracion::frmConfiguracion(Nucleo &nucleo, QWidget *parent)
    : QDialog(parent), n(nucleo), bancos_(nucleo)
{
    setObjectName(QStringLiteral("frmConfiguracion"));
    setProperty("Tag", txt::kFrmConfiguracion);
    setWindowTitle(QStringLiteral("Configuración"));
    elegir_color = [this](const QColor &c) { return QColorDialog::getColor(c, this); };
    Construir();
    Cargar();
}

// SoltarHijos runs before bancos_ and the other members are destroyed, whereas QWidget's
// destructor deletes the children after them.
frmConfiguracion::~frmConfiguracion() { SoltarHijos(this); }

void frmConfiguracion::Construir()
{
    QFont f = font();
    f.setPointSizeF(std::max(11.0, f.pointSizeF() * 1.2));
    setFont(f);

    pestana = Nombrar(new QTabWidget, "pestaña");

    QWidget *t0 = ConstruirBanco();
    QWidget *t1 = ConstruirOpciones();
    QWidget *t2 = ConstruirColores();
    // The titles stay empty here; AplicarIdioma sets them by index, so the order of the tabs is
    // fixed at 0 bench, 1 options, 2 colours.
    pestana->addTab(t0, QString());
    pestana->addTab(t1, QString());
    pestana->addTab(t2, QString());

    cmdAceptar = Boton("cmdAceptar", "&Aceptar", txt::kCmdAceptar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(pestana, 1);
    v->addWidget(cmdAceptar, 0, Qt::AlignRight);

    Conectar();

    // Key preview: Enter acts as Tab everywhere, Esc closes. The number boxes take number keys
    // only; in the boxes that "Aceptar" checks, "," still becomes "." but other text can be
    // typed, so that the check names them.
    EnterComoTab(this);
    for (QLineEdit *e : {txtInercia, txtMaxEnsayo, txtRPMini})
        FiltroTeclaNumerica(e);
    auto *coma = new FiltroComa(this);
    for (QLineEdit *e : {txtDiametro, txtDientes, txtFiltroA, txtFiltroV})
        e->installEventFilter(coma);
    resize(900, 560);
}

// Tab 0: the bench.
QWidget *frmConfiguracion::ConstruirBanco()
{
    auto *t0 = new QWidget;
    cmbBanco = Nombrar(new QComboBox, "cmbBanco");
    // The edit line holds the name of the selected bench. NoInsert keeps Enter from adding the
    // typed name as a new entry; cmbBanco_Validate renames the current one instead.
    cmbBanco->setEditable(true);
    cmbBanco->setInsertPolicy(QComboBox::NoInsert);
    cmbBanco->setMinimumContentsLength(16);
    cmdAnadir = Boton("cmdAñadir", "+", 0);
    cmdEliminar = Boton("cmdEliminar", "-", 0);
    auto *filaBanco = new QHBoxLayout;
    filaBanco->addWidget(Etiqueta("lblBanco", "Banco:", txt::kLblBanco, cmbBanco));
    filaBanco->addWidget(cmbBanco, 1);
    filaBanco->addWidget(cmdAnadir);
    filaBanco->addWidget(cmdEliminar);

    auto *fraRodillo = Nombrar(new QGroupBox(QStringLiteral("Rodillo")), "fraRodillo", txt::kFraRodillo);
    txtDiametro = Nombrar(new QLineEdit, "txtDiametro");
    txtInercia = Nombrar(new QLineEdit, "txtInercia");
    auto *gR = new QGridLayout(fraRodillo);
    gR->addWidget(Etiqueta("lblDiametro", "Diámetro (mm):", txt::kLblDiametro, txtDiametro), 0, 0);
    gR->addWidget(txtDiametro, 0, 1);
    gR->addWidget(Etiqueta("lblInercia", "Inercia (kg·m²):", txt::kLblInercia, txtInercia), 1, 0);
    gR->addWidget(txtInercia, 1, 1);

    auto *fraPar = Nombrar(new QGroupBox(QStringLiteral("Cálculo del par")), "fraPar", txt::kFraPar);
    // Button 1 stands for parmotor = 1. The two exclude each other because they share the group
    // box as parent, and the other radio pairs work the same way.
    optPar[0] = Nombrar(new QRadioButton(QStringLiteral("Par en el rodillo")), "optPar0", txt::kOptPar0);
    optPar[1] = Nombrar(new QRadioButton(QStringLiteral("Par en el motor")), "optPar1", txt::kOptPar1);
    auto *vP = new QVBoxLayout(fraPar);
    vP->addWidget(optPar[0]);
    vP->addWidget(optPar[1]);

    auto *fraTipo = Nombrar(new QGroupBox(QStringLiteral("Tipo de banco")), "fraTipo", txt::kFraTipo);
    // Here the index runs against the stored value: button 0 is enginetype 1 and button 1 is
    // enginetype 0, as DatosDeControles and MostrarBanco code it.
    optVehiculo[0] = Nombrar(new QRadioButton(QStringLiteral("Motores")), "optVehiculo0", txt::kOptVehiculo0);
    optVehiculo[1] = Nombrar(new QRadioButton(QStringLiteral("Vehículos")), "optVehiculo1", txt::kOptVehiculo1);
    chkLoadCell = Nombrar(new QCheckBox(QStringLiteral("Celula de carga")), "chkLoadCell", txt::kChkLoadCell);
    auto *vT = new QVBoxLayout(fraTipo);
    vT->addWidget(optVehiculo[0]);
    vT->addWidget(optVehiculo[1]);
    vT->addWidget(chkLoadCell);

    auto *fraEquipo = Nombrar(new QGroupBox(QStringLiteral("Configuración QX4")), "fraEquipo", txt::kFraEquipo);
    txtDientes = Nombrar(new QLineEdit(QStringLiteral("110")), "txtDientes");
    cmbPrescalar = Nombrar(new QComboBox, "cmbPrescalar");
    cmbPrescalar->addItems(PrescalaresEquipo());
    cmdGrabar = Boton("cmdGrabar", "&Grabar", txt::kCmdGrabar);
    auto *gE = new QGridLayout(fraEquipo);
    gE->addWidget(Etiqueta("lblDientes", "Nº de dientes:", txt::kLblDientes, txtDientes), 0, 0);
    gE->addWidget(txtDientes, 0, 1);
    gE->addWidget(Etiqueta("lblPrescalar", "Prescalar:", txt::kLblPrescalar, cmbPrescalar), 1, 0);
    gE->addWidget(cmbPrescalar, 1, 1);
    gE->addWidget(cmdGrabar, 2, 1);

    auto *g0 = new QGridLayout(t0);
    g0->addLayout(filaBanco, 0, 0, 1, 2);
    g0->addWidget(fraRodillo, 1, 0);
    g0->addWidget(fraPar, 1, 1);
    g0->addWidget(fraTipo, 2, 0);
    g0->addWidget(fraEquipo, 2, 1);
    g0->setRowStretch(3, 1);
    return t0;
}

// Tab 1: tests and options.
QWidget *frmConfiguracion::ConstruirOpciones()
{
    auto *t1 = new QWidget;
    txtFiltroA = Nombrar(new QLineEdit, "txtFiltroA");
    txtFiltroV = Nombrar(new QLineEdit, "txtFiltroV");
    txtMaxEnsayo = Nombrar(new QLineEdit, "txtMaxEnsayo");
    chkInicioAuto = Nombrar(new QCheckBox(QStringLiteral("Inicio automático")), "chkInicioAuto", txt::kChkInicioAuto);
    txtRPMini = Nombrar(new QLineEdit, "txtRPMini");
    chkParadaAuto = Nombrar(new QCheckBox(QStringLiteral("Parada automática")), "chkParadaAuto", txt::kChkParadaAuto);
    chkWarm = Nombrar(new QCheckBox(QStringLiteral("Aviso de calentamiento")), "chkWarm", txt::kChkWarm);
    // The standard that corrects power and torque to reference air, and how stored tests are
    // evaluated; both apply to every test listed once the dialog closes.
    cmbNorma = Nombrar(new QComboBox, "cmbNorma");
    // The key goes along as item data: Cargar finds the entry by it and cmdAceptar_Click reads it
    // back, so neither the order nor the shown names of the standards matter.
    for (Norma m : kNormas)
        cmbNorma->addItem(NombreNorma(m), ClaveNorma(m));
    chkCeroRetardo = Nombrar(new QCheckBox(QString::fromUtf8("Evaluación sin retardo de los ensayos guardados")),
                             "chkCeroRetardo", txt::kChkCeroRetardo);
    auto *fraEnsayo = new QGroupBox;
    auto *gEn = new QGridLayout(fraEnsayo);
    gEn->addWidget(Etiqueta("lblFiltroA", "Filtro aceleración:", txt::kLblFiltroA, txtFiltroA), 0, 0);
    gEn->addWidget(txtFiltroA, 0, 1);
    gEn->addWidget(Etiqueta("lblFiltroV", "Filtro velocidad:", txt::kLblFiltroV, txtFiltroV), 1, 0);
    gEn->addWidget(txtFiltroV, 1, 1);
    gEn->addWidget(Etiqueta("lblMaxEnsayo", "Dur. máx. ensayo (s):", txt::kLblMaxEnsayo, txtMaxEnsayo), 2, 0);
    gEn->addWidget(txtMaxEnsayo, 2, 1);
    gEn->addWidget(chkInicioAuto, 3, 0);
    gEn->addWidget(chkParadaAuto, 3, 1);
    gEn->addWidget(Etiqueta("lblRPMini", "RPM inicio:", txt::kLblRPMini, txtRPMini), 4, 0);
    gEn->addWidget(txtRPMini, 4, 1);
    gEn->addWidget(chkWarm, 5, 0, 1, 2);
    gEn->addWidget(Etiqueta("lblNorma", "Norma de corrección:", txt::kLblNorma, cmbNorma), 6, 0);
    gEn->addWidget(cmbNorma, 6, 1);
    gEn->addWidget(chkCeroRetardo, 7, 0, 1, 2);

    auto *fraUnidades = Nombrar(new QGroupBox(QStringLiteral("Unidades")), "fraUnidades", txt::kFraUnidades);
    optUnidades[0] = Nombrar(new QRadioButton(QStringLiteral("Internacional")), "optUnidades0", txt::kOptUnidades0);
    optUnidades[1] = Nombrar(new QRadioButton(QStringLiteral("IMPERIAL")), "optUnidades1", txt::kOptUnidades1);
    cmbPot = Nombrar(new QComboBox, "cmbPot");
    // The position in this list is what is stored as escalapot, and optUnidades_Click relies on 0,
    // 1 and 2 as well; new entries belong at the end.
    cmbPot->addItems({QStringLiteral("CV,KG*M"), QStringLiteral("KW,N*M"), QStringLiteral("HP,FT*LB"), QStringLiteral("HP,N*M")});
    cmbIdioma = Nombrar(new QComboBox, "cmbIdioma");
    auto *gU = new QGridLayout(fraUnidades);
    gU->addWidget(optUnidades[0], 0, 0);
    gU->addWidget(optUnidades[1], 0, 1);
    gU->addWidget(Etiqueta("lblPot", "Potencia y par:", txt::kLblPot, cmbPot), 1, 0);
    gU->addWidget(cmbPot, 1, 1);
    gU->addWidget(Etiqueta("lblIdioma", "Idioma:", txt::kLblIdioma, cmbIdioma), 2, 0);
    gU->addWidget(cmbIdioma, 2, 1);

    auto *fraImpresion = Nombrar(new QGroupBox(QStringLiteral("Impresión")), "fraImpresion", txt::kFraImpresion);
    chkLogo = Nombrar(new QCheckBox(QStringLiteral("Imprimir logotipo")), "chkLogo", txt::kChkLogo);
    chkApaisado = Nombrar(new QCheckBox(QStringLiteral("Apaisado")), "chkApaisado", txt::kChkApaisado);
    chkprint_colors = Nombrar(new QCheckBox(QStringLiteral("Imprimir en color")), "chkprint_colors", txt::kChkprintColors);
    cmbColumna = Nombrar(new QComboBox, "cmbColumna");
    cmbSalto = Nombrar(new QComboBox, "cmbSalto");
    // The setting rpm_step is the position here, not the rpm: 500 is stored as 1.
    cmbSalto->addItems({QStringLiteral("250"), QStringLiteral("500"), QStringLiteral("1000")});
    auto *gI = new QGridLayout(fraImpresion);
    gI->addWidget(chkLogo, 0, 0);
    gI->addWidget(chkApaisado, 0, 1);
    gI->addWidget(chkprint_colors, 1, 0, 1, 2);
    gI->addWidget(Etiqueta("lblColumna", "Columna 4:", txt::kLblColumna, cmbColumna), 2, 0);
    gI->addWidget(cmbColumna, 2, 1);
    gI->addWidget(Etiqueta("lblSalto", "Paso de la tabla (rpm):", txt::kLblSalto, cmbSalto), 3, 0);
    gI->addWidget(cmbSalto, 3, 1);

    cmdReset = Boton("cmdReset", "Reset ALL", txt::kCmdReset);
    auto *g1 = new QGridLayout(t1);
    g1->addWidget(fraEnsayo, 0, 0, 2, 1);
    g1->addWidget(fraUnidades, 0, 1);
    g1->addWidget(fraImpresion, 1, 1);
    g1->addWidget(cmdReset, 2, 0, Qt::AlignLeft);
    g1->setRowStretch(3, 1);
    return t1;
}

// Tab 2: the colour tables.
QWidget *frmConfiguracion::ConstruirColores()
{
    auto *t2 = new QWidget;
    grd = Nombrar(new QTableWidget(8, 5), "grd");
    grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd->setSelectionMode(QAbstractItemView::SingleSelection);
    grd->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grd->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The printed chart's colours beside the screen's, edited the same way.
    grdImpresion = Nombrar(new QTableWidget(8, 5), "grdImpresion");
    grdImpresion->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImpresion->setSelectionMode(QAbstractItemView::SingleSelection);
    grdImpresion->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdImpresion->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    cmdGrabarColor = Boton("cmdGrabarColor", "&Grabar", txt::kCmdGrabarColor);
    // The enabled state of this button doubles as the mark of unsaved colours: ElegirColorCelda
    // turns it on, LlenarColores leaves the cells alone while it is on, and saving turns it off.
    cmdGrabarColor->setEnabled(false);
    auto *v2 = new QVBoxLayout(t2);
    v2->addWidget(Nombrar(new QLabel(QStringLiteral("Doble clic en un color para cambiarlo")), "lblColores", txt::kLblColores));
    auto *rejillas = new QGridLayout;
    rejillas->addWidget(Nombrar(new QLabel(QStringLiteral("Pantalla")), "lblColoresPantalla", txt::kLblScreenColours), 0, 0);
    rejillas->addWidget(Nombrar(new QLabel(QStringLiteral("Papel")), "lblColoresPapel", txt::kLblPaperColours), 0, 1);
    rejillas->addWidget(grd, 1, 0);
    rejillas->addWidget(grdImpresion, 1, 1);
    v2->addLayout(rejillas, 1);
    v2->addWidget(cmdGrabarColor, 0, Qt::AlignRight);
    return t2;
}

// clicked, activated and editingFinished do not fire on setChecked, setCurrentIndex or setText, so
// filling the controls does not store them through these signals. The bench controls share
// GuardarBanco, which writes the whole bench at once rather than the one value that changed.
void frmConfiguracion::Conectar()
{
    connect(cmbBanco, &QComboBox::activated, this, &frmConfiguracion::cmbBanco_Click);
    connect(cmbBanco->lineEdit(), &QLineEdit::editingFinished, this, &frmConfiguracion::cmbBanco_Validate);
    connect(cmdAnadir, &QPushButton::clicked, this, &frmConfiguracion::cmdAnadir_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &frmConfiguracion::cmdEliminar_Click);
    for (QRadioButton *o : {optPar[0], optPar[1], optVehiculo[0], optVehiculo[1]})
        connect(o, &QRadioButton::clicked, this, &frmConfiguracion::GuardarBanco);
    connect(chkLoadCell, &QCheckBox::clicked, this, &frmConfiguracion::GuardarBanco);
    connect(txtDiametro, &QLineEdit::editingFinished, this, &frmConfiguracion::GuardarBanco);
    connect(txtDientes, &QLineEdit::editingFinished, this, &frmConfiguracion::GuardarBanco);
    connect(cmbPrescalar, &QComboBox::activated, this, &frmConfiguracion::GuardarBanco);
    connect(txtInercia, &QLineEdit::editingFinished, this, &frmConfiguracion::txtInercia_LostFocus);
    for (QRadioButton *o : optUnidades)
        connect(o, &QRadioButton::clicked, this, &frmConfiguracion::optUnidades_Click);
    // toggled, unlike clicked, also fires on setChecked, so the box follows when Cargar sets the
    // mark.
    connect(chkInicioAuto, &QCheckBox::toggled, txtRPMini, &QWidget::setEnabled);
    connect(txtFiltroA, &QLineEdit::editingFinished, this, [this] { txtFiltroA->setText(LimitarFiltroA(txtFiltroA->text())); });
    connect(txtFiltroV, &QLineEdit::editingFinished, this, [this] { txtFiltroV->setText(LimitarFiltroV(txtFiltroV->text())); });
    connect(grd, &QTableWidget::cellDoubleClicked, this, &frmConfiguracion::grd_DblClick);
    connect(grdImpresion, &QTableWidget::cellDoubleClicked, this, [this](int fila, int col) {
        ElegirColorCelda(grdImpresion, fila, col);
    });
    connect(cmdGrabarColor, &QPushButton::clicked, this, &frmConfiguracion::cmdGrabarColor_Click);
    connect(cmdGrabar, &QPushButton::clicked, this, &frmConfiguracion::cmdGrabar_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmConfiguracion::cmdReset_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmConfiguracion::cmdAceptar_Click);
    connect(cmbIdioma, &QComboBox::activated, this, &frmConfiguracion::cmbIdioma_Click);
    connect(pestana, &QTabWidget::currentChanged, this, &frmConfiguracion::LlenarColores);
}

void frmConfiguracion::AplicarIdioma()
{
    AplicarTextos(n.idioma, this);
    if (n.T(txt::kFrmConfiguracion).isEmpty())
        setWindowTitle(QStringLiteral("Configuración"));
    pestana->setTabText(0, Caption(n, txt::kTabDyno, "Banco"));
    pestana->setTabText(1, Caption(n, txt::kMnMedicion, "Opciones"));
    pestana->setTabText(2, Caption(n, txt::kTabColours, "Colores"));
    // Longer captions of another language must not be cut.
    if (layout()) {
        // New captions post layout requests; sending them now makes minimumSizeHint count the new
        // texts. expandedTo then grows the window where it is too small and does not shrink it:
        // 900 x 560 against a hint of 950 x 500 gives 950 x 560.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        layout()->activate();
        resize(size().expandedTo(minimumSizeHint()));
    }
}

void frmConfiguracion::Cargar()
{
    const GlobalState &g = n.g;
    AplicarIdioma();
    cargando = true;
    bancos_.Cargar();
    cmbBanco->clear();
    cmbBanco->addItems(bancos_.Nombres());
    // cmbBanco_Click returns at once while cargando is up, so the flag is lowered for that call.
    // The function lowers it again at its own end, which is why it has to be raised once more
    // below for the rest of the controls.
    cargando = false;
    // Benches are numbered from 1 and list entries from 0: bench 3 is entry 2.
    cmbBanco->setCurrentIndex(bancos_.banco_sel - 1);
    cmbBanco_Click(bancos_.banco_sel - 1);
    cargando = true;

    pestana->setCurrentIndex(1);

    cmbIdioma->clear();
    cmbIdioma->addItems(IdiomasDisponibles(n));
    cmbIdioma->setCurrentIndex(cmbIdioma->findText(g.idioma));

    cmbBanco->setEditText(g.banco);
    txtFiltroA->setText(TextoCorto(g.filtro));
    txtFiltroV->setText(TextoCorto(g.filtrov));
    // maxensayo is kept in samples and shown in seconds: 3000 samples at 100 per second show 30.
    // With a rate of 0 the stored number is shown as it is, which avoids a division by zero.
    txtMaxEnsayo->setText(TextoCorto(g.muestras_por_segundo > 0 ? g.maxensayo / g.muestras_por_segundo : g.maxensayo));
    optPar[g.parmotor ? 1 : 0]->setChecked(true);
    optUnidades[g.imperial ? 1 : 0]->setChecked(true);
    cmbPot->setCurrentIndex(g.escalapot >= 0 && g.escalapot < cmbPot->count() ? g.escalapot : 0);
    chkLoadCell->setChecked(g.loadcell != 0);
    chkLogo->setChecked(g.logo != 0);
    chkApaisado->setChecked(g.apaisado != 0);
    chkprint_colors->setChecked(g.colores_impresora != 0);
    chkInicioAuto->setChecked(g.automatico != 0);
    txtRPMini->setEnabled(g.automatico != 0);
    chkParadaAuto->setChecked(g.parada != 0);
    chkWarm->setChecked(g.warmup != 0);
    cmbNorma->setCurrentIndex(cmbNorma->findData(ClaveNorma(NormaDeAjuste(g.norma))));
    chkCeroRetardo->setChecked(g.cero_retardo != 0);

    cmbPrescalar->setEnabled(n.vivo().tipo_equipo > 1);
    cmdGrabar->setEnabled(n.vivo().tipo_equipo > 1);

    cmbColumna->clear();
    const QStringList items = ItemsColumna(n);
    cmbColumna->addItems(items);
    // The setting keeps the one-character code that begins an entry, so the first character is
    // compared. Without a match the list stays on its first entry.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].left(1) == g.columnas[4] && !g.columnas[4].isEmpty()) {
            cmbColumna->setCurrentIndex(i);
            break;
        }

    if (g.rpm_step >= 0 && g.rpm_step < cmbSalto->count())
        cmbSalto->setCurrentIndex(g.rpm_step);
    txtRPMini->setText(TextoCorto(g.auto_rpm));
    LlenarColores();
    // With the button off, the next change of tab repaints both grids from the stored tables, so
    // choices left unsaved before a reset are dropped.
    cmdGrabarColor->setEnabled(false);
    cargando = false;
}

void frmConfiguracion::LlenarColores()
{
    for (QTableWidget *t : {grd, grdImpresion}) {
        const Colores &tabla = t == grd ? n.colores : n.colores_papel;
        t->setHorizontalHeaderLabels(CabecerasColores(n).mid(1));
        QStringList filas;
        // r and k count from 1, cells from 0. ColorEnsayo is given the test from 1 and the colour
        // from 0, so the cell at row 2, column 3 shows ColorEnsayo(tabla, 3, 3).
        for (int r = 1; r <= 8; ++r) {
            filas << n.T(txt::kRptTest).toUpper() + QStringLiteral(" %1").arg(r);
            for (int k = 1; k <= 5; ++k) {
                auto *it = t->item(r - 1, k - 1);
                if (!it) {
                    it = new QTableWidgetItem;
                    t->setItem(r - 1, k - 1, it);
                }
                // An unsaved choice stays on the grid while the tabs are switched.
                if (!cmdGrabarColor->isEnabled())
                    it->setBackground(AQColor(ColorEnsayo(tabla, r, k - 1) & 0xFFFFFF));
            }
        }
        t->setVerticalHeaderLabels(filas);
    }
}

// Reads the bench part of the controls; MostrarBanco is the reverse, and the two must keep the
// same coding. The texts go out as typed, and GuardarBanco checks them before storing.
DatosBanco frmConfiguracion::DatosDeControles() const
{
    DatosBanco d;
    d.dientes = txtDientes->text();
    d.diametro = txtDiametro->text();
    d.inercia = txtInercia->text();
    d.prescale = cmbPrescalar->currentIndex();
    d.enginetype = optVehiculo[0]->isChecked() ? 1 : 0;
    d.parmotor = optPar[1]->isChecked() ? 1 : 0;
    d.loadcell = chkLoadCell->isChecked() ? 1 : 0;
    return d;
}

void frmConfiguracion::MostrarBanco(const DatosBanco &d)
{
    txtDientes->setText(d.dientes);
    txtDiametro->setText(d.diametro);
    txtInercia->setText(d.inercia);
    // A prescaler outside the list leaves it without a selection rather than showing a wrong one;
    // its text is then empty, and cmdAceptar_Click leads the user there if the check refuses it.
    cmbPrescalar->setCurrentIndex(d.prescale >= 0 && d.prescale < cmbPrescalar->count() ? d.prescale : -1);
    optVehiculo[d.enginetype == 1 ? 0 : 1]->setChecked(true);
    optPar[d.parmotor == 1 ? 1 : 0]->setChecked(true);
    chkLoadCell->setChecked(d.loadcell != 0);
}

// Stores the whole bench from the controls under banco_sel, which must therefore already name the
// bench on show. If the check refuses a box nothing is written, and the stored bench keeps its
// previous data.
void frmConfiguracion::GuardarBanco()
{
    if (cargando)
        return;
    // A box the evaluation could not use is not stored; "Aceptar" names it.
    const DatosBanco d = DatosDeControles();
    EntradaConfiguracion e;
    e.dientes = d.dientes;
    e.diametro = d.diametro;
    e.inercia = d.inercia;
    // The filters are not bench data; a fixed 0 keeps whatever is in those boxes from blocking the
    // storing.
    e.filtro = e.filtrov = QStringLiteral("0");
    e.prescalar = cmbPrescalar->currentText();
    if (!ValidarConfiguracion(n, e).ok())
        return;
    bancos_.Guardar(bancos_.banco_sel, d);
}

// Selects a bench and shows its stored data; no selection (index -1) means bench 1. Since the flag
// is lowered on the way out, a caller that is still filling controls has to raise it again.
void frmConfiguracion::cmbBanco_Click(int index)
{
    if (cargando)
        return;
    cargando = true;
    bancos_.Seleccionar(index >= 0 ? index + 1 : 1);
    MostrarBanco(bancos_.Leer(bancos_.banco_sel));
    cargando = false;
}

// Renames the selected bench: the typed text goes to the bench in banco_sel, even if it matches
// another entry's name, so typing does not switch benches.
void frmConfiguracion::cmbBanco_Validate()
{
    if (cargando)
        return;
    if (bancos_.banco_sel < 1)
        bancos_.banco_sel = 1;
    const QString nombre = cmbBanco->currentText();
    bancos_.GuardarNombre(bancos_.banco_sel, nombre);
    const int i = bancos_.banco_sel - 1;
    if (i < cmbBanco->count())
        cmbBanco->setItemText(i, nombre);
    GuardarBanco();
    cargando = true;
    cmbBanco->setCurrentIndex(i);
    cargando = false;
}

void frmConfiguracion::cmdAnadir_Click()
{
    // Anadir gives the number of the new bench. GuardarBanco below writes to banco_sel, so this
    // relies on Anadir having selected the new bench. Its name starts empty, and the focus goes to
    // the list so that it can be typed.
    const int b = bancos_.Anadir();
    cargando = true;
    cmbBanco->addItem(QString());
    cmbBanco->setCurrentIndex(b - 1);
    cargando = false;
    // The new bench starts with what the boxes show.
    GuardarBanco();
    cmbBanco->setFocus();
}

void frmConfiguracion::cmdEliminar_Click()
{
    if (bancos_.num_bancos < 2)
        return;
    const int b = cmbBanco->currentIndex() >= 0 ? cmbBanco->currentIndex() + 1 : bancos_.banco_sel;
    const QString nombre = cmbBanco->itemText(b - 1);
    const QString q = QStringLiteral("Remove dyno %1 \"%2\" and its roller and unit data?").arg(b).arg(nombre);
    if (!n.avisos->Pregunta(q, windowTitle(), Icono::Pregunta))
        return;
    if (!bancos_.Eliminar(b))
        return;
    // The entry is removed after bancos_ has dropped the bench, so the list and the numbering stay
    // in step. banco_sel then names the bench to show, and cmbBanco_Click, called with the flag
    // down, loads its data.
    cargando = true;
    cmbBanco->removeItem(b - 1);
    cmbBanco->setCurrentIndex(bancos_.banco_sel - 1);
    cargando = false;
    cmbBanco_Click(bancos_.banco_sel - 1);
}

void frmConfiguracion::txtInercia_LostFocus()
{
    if (cargando)
        return;
    const QString t = txtInercia->text();
    if (!EsNumero(t) || !(Val(t) > 0))
        return; // "Aceptar" names the box
    // The running value keeps the unrounded number while the box is rounded to three decimals:
    // 1.23456 goes to inercia_banco and shows as 1.235. GuardarBanco reads the box, so the bench
    // stores the rounded one.
    n.g.inercia_banco = float(Val(t));
    txtInercia->setText(TextoCorto(std::round(Val(t) * 1000) / 1000));
    GuardarBanco();
}

void frmConfiguracion::optUnidades_Click()
{
    if (cmbPot->currentIndex() == 1)
        return; // kW and N m serve both unit systems
    // International picks entry 0 and imperial entry 2. Entry 3, HP with N*M, is replaced as well
    // when a unit system is clicked.
    cmbPot->setCurrentIndex(optUnidades[1]->isChecked() ? 2 : 0);
}

void frmConfiguracion::grd_DblClick(int fila, int col) { ElegirColorCelda(grd, fila, col); }

// Serves both grids. The choice is painted on the cell and nowhere else until cmdGrabarColor_Click
// reads the backgrounds back.
void frmConfiguracion::ElegirColorCelda(QTableWidget *t, int fila, int col)
{
    QTableWidgetItem *it = t->item(fila, col);
    if (!it)
        return;
    const QColor c = elegir_color(it->background().color());
    if (!c.isValid())
        return; // cancelled
    it->setBackground(c);
    cmdGrabarColor->setEnabled(true);
}

// The cell backgrounds are the source here: 8 x 5 cells in both grids, 80 colours, go back into
// the two tables, changed or not. En takes the row from 0, unlike ColorEnsayo, which is given the
// test from 1.
void frmConfiguracion::cmdGrabarColor_Click()
{
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 5; ++k)
            for (QTableWidget *t : {grd, grdImpresion})
                if (QTableWidgetItem *it = t->item(r, k)) {
                    const QColor c = it->background().color();
                    (t == grd ? n.colores : n.colores_papel).En(r, k) = RGBClasico(c.red(), c.green(), c.blue());
                }
    GuardarColoresPapel(n.colores_papel, n.ajustes);
    GuardarColores(n.colores, n);
    n.tabla->ColorearFilas();
    // No choice is pending any more, so LlenarColores may paint from the tables again.
    cmdGrabarColor->setEnabled(false);
}

void frmConfiguracion::cmdGrabar_Click()
{
    ProgramarEquipo(n, txtDientes->text(), cmbPrescalar->currentText());
}

void frmConfiguracion::cmdReset_Click()
{
    if (!n.Preguntar(txt::kMsgReset, Icono::Pregunta, windowTitle()))
        return;
    // The result is the path of the copy; an empty one is reported as an error and the controls
    // are left as they are. After a reset Cargar reads the settings again, which also returns to
    // the options tab.
    const QString copia = ReiniciarAjustes(n);
    if (copia.isEmpty()) {
        n.avisos->Mensaje(n.T(txt::kMsgResetNoCopy),
                          windowTitle(), Icono::Error);
        return;
    }
    Cargar();
    n.avisos->Mensaje(n.T(txt::kMsgResetDone)
                          .arg(QDir::toNativeSeparators(copia)),
                      windowTitle(), Icono::Informacion);
}

void frmConfiguracion::cmbIdioma_Click()
{
    if (cargando || cmbIdioma->currentText().isEmpty() || cmbIdioma->currentText() == n.g.idioma)
        return;
    // Takes effect at once, without waiting for "Aceptar". The new name is in place before the
    // texts are loaded, and the texts before this window is relabelled.
    n.g.idioma = cmbIdioma->currentText();
    n.CargarIdioma();
    AplicarIdioma();
    // The channel names of the printed column come from the language too.
    const int col = cmbColumna->currentIndex();
    cargando = true;
    cmbColumna->clear();
    cmbColumna->addItems(ItemsColumna(n));
    cmbColumna->setCurrentIndex(col);
    cargando = false;
    LlenarColores();
    // Emitted last, when the language is loaded and this window already shows it.
    Q_EMIT IdiomaCambiado();
}

// Collects the controls into one EntradaConfiguracion and applies it if the whole passes the
// check; otherwise the window stays open with the refused box in focus.
void frmConfiguracion::cmdAceptar_Click()
{
    // The box being edited is validated as leaving it would.
    txtFiltroA->setText(LimitarFiltroA(txtFiltroA->text()));
    txtFiltroV->setText(LimitarFiltroV(txtFiltroV->text()));
    EntradaConfiguracion e;
    e.banco = cmbBanco->currentText();
    e.dientes = txtDientes->text();
    e.diametro = txtDiametro->text();
    e.inercia = txtInercia->text();
    e.filtrov = txtFiltroV->text();
    e.filtro = txtFiltroA->text();
    e.max_ensayo = txtMaxEnsayo->text();
    e.rpm_ini = txtRPMini->text();
    e.prescalar = cmbPrescalar->currentText();
    // With no entry selected, for example when the current language is missing from the list, the
    // language in use is kept.
    e.idioma = cmbIdioma->currentIndex() >= 0 ? cmbIdioma->currentText() : n.g.idioma;
    e.columna = cmbColumna->currentText();
    e.escalapot = cmbPot->currentIndex();
    e.rpm_step = cmbSalto->currentIndex();
    e.imperial = optUnidades[1]->isChecked();
    e.vehiculo = optVehiculo[1]->isChecked();
    e.par_motor = optPar[1]->isChecked();
    e.loadcell = chkLoadCell->isChecked();
    e.automatico = chkInicioAuto->isChecked();
    e.parada = chkParadaAuto->isChecked();
    e.warmup = chkWarm->isChecked();
    e.logo = chkLogo->isChecked();
    e.apaisado = chkApaisado->isChecked();
    e.colores = chkprint_colors->isChecked();
    e.norma = cmbNorma->currentData().toString();
    e.cero_retardo = chkCeroRetardo->isChecked();
    const FalloEntrada f = ValidarConfiguracion(n, e);
    if (!f.ok()) {
        n.avisos->Mensaje(f.mensaje, windowTitle(), Icono::Aviso);
        // caja holds an object name given by Nombrar. The tab that contains the box is brought to
        // the front first, because a control on a hidden page cannot show the focus.
        if (auto *w = findChild<QWidget *>(f.caja)) {
            for (int i = 0; i < pestana->count(); ++i)
                if (pestana->widget(i)->isAncestorOf(w))
                    pestana->setCurrentIndex(i);
            // The prescaler list is locked for units that cannot be programmed; an empty one
            // must still be choosable, or the dialog could never be accepted.
            w->setEnabled(true);
            w->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // Name and bench data are written here too, because the focus may still be in one of their
    // boxes and editingFinished has not fired: the & letter presses the button without moving the
    // focus.
    bancos_.GuardarNombre(bancos_.banco_sel, e.banco);
    GuardarBanco();
    AplicarConfiguracion(n, e);
    accept();
}

} // namespace qx4
