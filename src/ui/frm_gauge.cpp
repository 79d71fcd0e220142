/*
 * Gathers the data of the coming test beside live instruments and starts the run. The constructor
 * only builds and connects the widgets; Cargar then fills them from the core, holding g.ocupado
 * nonzero so that the handlers do not write the values back. Boxes reach the core as they are
 * typed or left, and TomarCajas takes them all once more before the start. Readings travel from
 * Actualizar through repintado to Pintar. Every close passes through Descargar, which does its
 * work once, and cancelado must be set before close() if the core is to return to idle.
 */
#include "ui/frm_gauge.h"

#include "app/core.h"
#include "base/numbers.h"
#include "base/textos.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "link/run_control.h"
#include "ui/controles_ensayo.h"
#include "ui/numeric_filter.h"
#include "ui/soltar_hijos.h"
#include "ui/rotulo.h"
#include "ui/frm_comment.h"
#include "ui/ventanas_ensayo.h"

#include <QButtonGroup>
#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace qx4 {

namespace {

// The screen is read from the vehicle: its type, read-outs and dials follow the size of the
// screen it opens on, from a laptop's 1366 x 768 to a large monitor (1 at 1600 x 1000).
double EscalaPantalla(const QWidget *w)
{
    const QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return 1;
    const QRect a = s->availableGeometry();
    // The tighter side decides: an available area of 1366 x 728 gives min(0.854, 0.728) = 0.728,
    // and 1920 x 1040 gives 1.04. A 3840 x 2100 area would give 2.1 and is held at 1.8.
    return std::clamp(std::min(a.width() / 1600.0, a.height() / 1000.0), 0.6, 1.8);
}

QLabel *Etiqueta(QWidget *padre, const QString &texto, int pixeles)
{
    auto *l = new QLabel(texto, padre);
    l->setFont(FuenteGrande(pixeles, false));
    return l;
}

// The box grows with its type: 24 pixels give a minimum of 36 high and 120 wide. A numeric box
// also gets the key filter and right alignment.
QLineEdit *Caja(QWidget *padre, const QString &nombre, bool numerica, int pixeles)
{
    auto *t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setFont(FuenteGrande(pixeles));
    t->setMinimumHeight(pixeles + 12);
    t->setMinimumWidth(pixeles * 5);
    if (numerica) {
        FiltroTeclaNumerica(t);
        t->setAlignment(Qt::AlignRight);
    }
    return t;
}

} // namespace

// The boxes stay empty until Cargar is called. ventanas is still used after this window has closed
// (see AbrirRelacion), so it has to outlive it.
frmGauge::frmGauge(Nucleo &nucleo, VentanasRun &ventanas, QWidget *padre)
    : QDialog(padre), refresco(nucleo), n(nucleo), v(ventanas)
{
    setObjectName(QStringLiteral("frmGauge"));
    setWindowTitle(QStringLiteral("TEST"));
    setProperty("Tag", txt::kRptTest);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    repintado = new Repintado(this, [this] { Pintar(); });
    Construir();
}

frmGauge::~frmGauge() { SoltarHijos(this); }

// The sizes of the screen's type, boxes and dials, scaled to the screen it opens on.
struct frmGauge::Medidas {
    // Must stay the first member: members are initialised in the order of declaration, and P()
    // reads f while the two font sizes are being set.
    double f;
    int fuente_etiqueta, fuente_caja;
    int ancho_unidad; // the unit beside a box
    // Rounds to the nearest pixel and never goes below 8: at a scale of 0.6, P(16) is 9.6 and
    // becomes 10, while P(10) would be 6 and becomes 8.
    int P(int pixeles) const { return std::max(8, int(std::lround(pixeles * f))); }
    explicit Medidas(double escala) : f(escala), fuente_etiqueta(P(20)), fuente_caja(P(24))
    {
        // Room for the longest unit ("Farenheit"), whatever the language.
        ancho_unidad = QFontMetrics(FuenteGrande(fuente_etiqueta, false)).horizontalAdvance(QStringLiteral("Farenheit")) + 10;
    }
};

void frmGauge::Construir()
{
    // Measured once, from the parent's screen, as this window is not shown yet. Moving it to
    // another screen later does not rescale it.
    const Medidas medidas(EscalaPantalla(parentWidget()));
    auto *raiz = new QHBoxLayout(this);
    raiz->setSpacing(16);
    // Only the instruments have a stretch factor, so spare width goes to them and not to the panel
    // of boxes.
    raiz->addLayout(ConstruirInstrumentos(medidas), 5);
    // Filled in by ConstruirPanel through its reference parameter, so the panel has to be built
    // before Conectar uses the group.
    QButtonGroup *grupo = nullptr;
    raiz->addWidget(ConstruirPanel(medidas, grupo));

    // Enter belongs to the boxes (next box), never to a default button.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Conectar(grupo);

    // As large as the screen allows, so the dials grow on a large one.
    if (const QScreen *s = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        const QSize m = minimumSizeHint();
        // Integer percentages of the available area, so 1920 x 1040 gives 1804 x 936, unless the
        // layout's minimum is larger.
        resize(std::max(m.width(), a.width() * 94 / 100), std::max(m.height(), a.height() * 90 / 100));
    }
}

// Left: the instruments and readouts.
QLayout *frmGauge::ConstruirInstrumentos(const Medidas &m)
{
    auto *izq = new QVBoxLayout;
    auto *diales = new QHBoxLayout;
    // Cargar and Pintar drive the dials and thermometers through property names such as Value,
    // Value1, Caption and Max. The compiler does not check these strings, so a changed name has to
    // be changed at each place that sets it.
    relKMH = BibliotecaGauge::Crear(n, "QXgauge.reloj", this, QStringLiteral("relKMH"));
    relRPM = BibliotecaGauge::Crear(n, "QXgauge.reloj", this, QStringLiteral("relRPM"));
    termo1 = BibliotecaGauge::Crear(n, "QXgauge.termo", this, QStringLiteral("termo1"));
    termo2 = BibliotecaGauge::Crear(n, "QXgauge.termo", this, QStringLiteral("termo2"));
    for (QWidget *w : {relKMH, relRPM})
        w->setMinimumSize(m.P(350), m.P(322));
    for (QWidget *w : {termo1, termo2})
        w->setMinimumSize(m.P(100), m.P(322));
    diales->addWidget(relKMH, 3);
    diales->addWidget(relRPM, 3);
    diales->addWidget(termo1, 1);
    diales->addWidget(termo2, 1);
    izq->addLayout(diales, 1);

    auto *potpar = new QGridLayout;
    lblPOTname = Etiqueta(this, QString(), m.P(24));
    lblPARname = Etiqueta(this, QString(), m.P(24));
    lblPOT = NuevaLectura(this, QStringLiteral("lblPOT"), m.P(64));
    lblPAR = NuevaLectura(this, QStringLiteral("lblPAR"), m.P(64));
    potpar->addWidget(lblPOTname, 0, 0, Qt::AlignCenter);
    potpar->addWidget(lblPARname, 0, 1, Qt::AlignCenter);
    potpar->addWidget(lblPOT, 1, 0);
    potpar->addWidget(lblPAR, 1, 1);
    izq->addLayout(potpar);

    auto *temps = new QGridLayout;
    for (int k = 0; k < LecturasGauge::kTemps; ++k) {
        lblTempName[size_t(k)] = Etiqueta(this, QString(), m.P(16));
        lblTempName[size_t(k)]->setWordWrap(true);
        lblTempName[size_t(k)]->setObjectName(QStringLiteral("lblTempName%1").arg(k + 1));
        lblTempName[size_t(k)]->setAlignment(Qt::AlignCenter);
        lblTemp[size_t(k)] = NuevaLectura(this, QStringLiteral("lblTemp%1").arg(k + 1), m.P(34));
        // Room for the widest reading, "1999" or "999.9".
        lblTemp[size_t(k)]->setMinimumWidth(lblTemp[size_t(k)]->fontMetrics().horizontalAdvance(QStringLiteral("0000.0")) + 8);
        temps->addWidget(lblTempName[size_t(k)], 0, k);
        temps->addWidget(lblTemp[size_t(k)], 1, k);
    }
    for (int k = 0; k < LecturasGauge::kExtras; ++k) {
        lblCHname[size_t(k)] = Etiqueta(this, QString(), m.P(16));
        lblCHname[size_t(k)]->setWordWrap(true);
        lblCHname[size_t(k)]->setObjectName(QStringLiteral("lblCHname%1").arg(k + 1));
        lblCHname[size_t(k)]->setAlignment(Qt::AlignCenter);
        lblCH[size_t(k)] = NuevaLectura(this, QStringLiteral("lblCH%1").arg(k + 1), m.P(30));
        lblCH[size_t(k)]->setMinimumWidth(lblCH[size_t(k)]->fontMetrics().horizontalAdvance(QStringLiteral("0000.0")) + 8);
        // The extra channels go below the temperatures, four to a line, each line taking a row of
        // names and a row of readings. For k = 5 the name is at row 4, column 1, and the reading
        // at row 5.
        const int fila = 2 + (k / 4) * 2;
        temps->addWidget(lblCHname[size_t(k)], fila, k % 4);
        temps->addWidget(lblCH[size_t(k)], fila + 1, k % 4);
    }
    temps->setVerticalSpacing(2);
    izq->addLayout(temps);
    return izq;
}

// Right, above: the data of the coming test, one row each.
QLayout *frmGauge::ConstruirFicha(const Medidas &m)
{
    auto *datos = new QGridLayout;
    int fila = 0;
    // Adds one row and moves fila on, so the order of the calls is the order on the screen. A
    // label passed as extra is a unit and gets the common width, which keeps the boxes aligned;
    // another kind of widget keeps the width its creator gave it, as cmdComments does.
    auto fila_de = [&](const QString &texto, int tag, QWidget *w, QWidget *extra = nullptr) {
        auto *l = ConTag(Etiqueta(this, texto, m.fuente_etiqueta), tag);
        l->setWordWrap(true);
        l->setMaximumWidth(m.P(230));
        datos->addWidget(l, fila, 0);
        if (extra) {
            if (qobject_cast<QLabel *>(extra))
                extra->setFixedWidth(m.ancho_unidad);
            auto *h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(extra);
            datos->addLayout(h, fila, 1);
        } else {
            datos->addWidget(w, fila, 1);
        }
        ++fila;
    };
    txtNombreEnsayo = Caja(this, QStringLiteral("txtNombreEnsayo"), false, m.fuente_caja);
    txtNombreEnsayo->setMaxLength(64);
    fila_de(QStringLiteral("Ensayo"), txt::kRptTest, txtNombreEnsayo);
    txtComentario = Caja(this, QStringLiteral("txtComentario"), false, m.fuente_caja);
    cmdComments = new QPushButton(QStringLiteral("..."), this);
    cmdComments->setObjectName(QStringLiteral("cmdComments"));
    cmdComments->setFont(FuenteGrande(m.fuente_caja));
    cmdComments->setFixedWidth(m.ancho_unidad);
    fila_de(QStringLiteral("Comentarios"), txt::kHdrComments, txtComentario, cmdComments);
    cmbCC = new QComboBox(this);
    cmbCC->setObjectName(QStringLiteral("cmbCC"));
    // Has to come before the key filter and the connections, because a combo box has no lineEdit()
    // until it is editable. With NoInsert a typed displacement is accepted as text but not added
    // to the list.
    cmbCC->setEditable(true);
    cmbCC->setInsertPolicy(QComboBox::NoInsert);
    cmbCC->setFont(FuenteGrande(m.fuente_caja));
    FiltroTeclaNumerica(cmbCC->lineEdit());
    fila_de(QStringLiteral("Cilindrada (cm3)"), txt::kLblCC, cmbCC);
    txtInerciaEq = Caja(this, QStringLiteral("txtInerciaEq"), true, m.fuente_caja);
    fila_de(QStringLiteral("Inercia del motor (kg m2)"), txt::kLblIeq, txtInerciaEq);
    txtWeight = Caja(this, QStringLiteral("txtWeight"), true, m.fuente_caja);
    fila_de(QStringLiteral("Peso"), txt::kHdrWeight, txtWeight, Etiqueta(this, QStringLiteral("kg"), m.fuente_etiqueta));
    txtTemp = Caja(this, QStringLiteral("txtTemp"), true, m.fuente_caja);
    lblTempUnidad = Etiqueta(this, QString(), m.fuente_etiqueta);
    fila_de(QStringLiteral("Temperatura"), txt::kLblTemperature, txtTemp, lblTempUnidad);
    txtHumedad = Caja(this, QStringLiteral("txtHumedad"), true, m.fuente_caja);
    fila_de(QStringLiteral("Humedad"), txt::kRptHumidity, txtHumedad, Etiqueta(this, QStringLiteral("%"), m.fuente_etiqueta));
    txtPresion = Caja(this, QStringLiteral("txtPresion"), true, m.fuente_caja);
    lblPresionUnidad = Etiqueta(this, QString(), m.fuente_etiqueta);
    fila_de(QStringLiteral("Presi\u00f3n"), txt::kRptPressure, txtPresion, lblPresionUnidad);
    txtRatio = Caja(this, QStringLiteral("txtRatio"), true, m.fuente_caja);
    fila_de(QStringLiteral("Relaci\u00f3n"), txt::kLblRatio, txtRatio);
    cmbRPM = new QComboBox(this);
    cmbRPM->setObjectName(QStringLiteral("cmbRPM"));
    cmbRPM->setFont(FuenteGrande(m.fuente_caja));
    // The position in this list is the value: MulRpmDeIndice and IndiceMulRpm translate between
    // index and factor, so the order must agree with them.
    cmbRPM->addItems({QStringLiteral("/4"), QStringLiteral("/3"), QStringLiteral("/2"), QStringLiteral("x1"), QStringLiteral("x2")});
    fila_de(QStringLiteral("Factor RPM"), txt::kLblMulRpm, cmbRPM);
    return datos;
}

// Right: the data, the mode of the test and the start button.
QWidget *frmGauge::ConstruirPanel(const Medidas &m, QButtonGroup *&grupo)
{
    auto *der = new QVBoxLayout;
    der->setContentsMargins(0, 0, 0, 0);
    der->addLayout(ConstruirFicha(m));

    auto *modos = new QGroupBox(this);
    auto *lm = new QVBoxLayout(modos);
    const QStringList textos = {QStringLiteral("Ensayo con pinza"), QStringLiteral("Relacion fija"),
                                QStringLiteral("Ensayar relacion")};
    grupo = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        static const int tags[3] = {txt::kOptPinza0, txt::kOptPinza1, txt::kMnRatio};
        optPinza[size_t(i)] = ConTag(new QRadioButton(textos[i], modos), tags[i]);
        optPinza[size_t(i)]->setObjectName(QStringLiteral("optPinza%1").arg(i));
        optPinza[size_t(i)]->setFont(FuenteGrande(m.fuente_etiqueta, false));
        // The id is the case that optPinza_Click switches on: 0 for the clamp, 1 for a fixed
        // ratio, 2 for the ratio test.
        grupo->addButton(optPinza[size_t(i)], i);
        lm->addWidget(optPinza[size_t(i)]);
    }
    der->addWidget(modos);
    chkSimular = ConTag(new QCheckBox(QStringLiteral("Simular"), this), txt::kChkSimular);
    chkSimular->setObjectName(QStringLiteral("chkSimular"));
    chkBorrar = ConTag(new QCheckBox(QStringLiteral("Borrar ensayos anteriores"), this), txt::kChkBorrar);
    chkBorrar->setObjectName(QStringLiteral("chkBorrar"));
    for (QCheckBox *c : {chkSimular, chkBorrar}) {
        c->setFont(FuenteGrande(m.fuente_etiqueta, false));
        der->addWidget(c);
    }
    der->addStretch(1);
    cmdEmpezar = ConTag(new QPushButton(QStringLiteral("&Empezar   (F5)"), this), txt::kCmdEmpezar);
    cmdEmpezar->setObjectName(QStringLiteral("cmdEmpezar"));
    cmdEmpezar->setFont(FuenteGrande(m.P(34)));
    cmdEmpezar->setMinimumHeight(m.P(80));
    der->addWidget(cmdEmpezar);
    auto *ayuda = ConTag(Etiqueta(this, QStringLiteral("Esc: salir    F7: ensayar relaci\u00f3n"), m.P(18)), txt::kLblGaugeKeys);
    ayuda->setWordWrap(true);
    ayuda->setAlignment(Qt::AlignCenter);
    der->addWidget(ayuda);
    auto *panel = new QWidget(this);
    // Setting the layout also makes the panel the parent of the widgets in it, which were created
    // as children of the dialog.
    panel->setLayout(der);
    return panel;
}

// While g.ocupado is nonzero a changed box is being filled by Cargar, not by the user, and the
// handlers that take box values leave the core alone. validando_ does the same for texts that a
// handler writes itself.
void frmGauge::Conectar(QButtonGroup *grupo)
{
    connect(txtNombreEnsayo, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!n.g.ocupado)
            n.g.ensayo = t;
    });
    connect(txtComentario, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!n.g.ocupado)
            n.g.comentario = t;
    });
    // The inertia and the displacement are taken as they are typed (a value out of range waits
    // for the box to be left, where it is refused with a message).
    connect(txtInerciaEq, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!n.g.ocupado && !validando_)
            TomarCampo(n, CampoGauge::Inercia, t, nullptr);
    });
    connect(cmbCC, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (n.g.ocupado || validando_)
            return;
        QString inercia;
        // A displacement that is taken brings an inertia with it, shown in the other box. No
        // message is asked for here, since a half-typed number may well be refused.
        if (TomarCilindrada(n, t, &inercia, nullptr)) {
            // Without the flag, setText would fire the inertia box's textChanged handler and take
            // the same value a second time.
            validando_ = true;
            txtInerciaEq->setText(inercia);
            validando_ = false;
        }
    });
    connect(txtInerciaEq, &QLineEdit::editingFinished, this, [this] { Campo_Salir(CampoGauge::Inercia, txtInerciaEq); });
    connect(txtWeight, &QLineEdit::editingFinished, this, [this] { Campo_Salir(CampoGauge::Peso, txtWeight); });
    connect(txtTemp, &QLineEdit::editingFinished, this, [this] { Campo_Salir(CampoGauge::Temperatura, txtTemp); });
    connect(txtHumedad, &QLineEdit::editingFinished, this, [this] { Campo_Salir(CampoGauge::Humedad, txtHumedad); });
    connect(txtPresion, &QLineEdit::editingFinished, this, [this] { Campo_Salir(CampoGauge::Presion, txtPresion); });
    connect(txtRatio, &QLineEdit::editingFinished, this, [this] { txtRatio_Validar(); });
    connect(cmbCC, &QComboBox::activated, this, [this] { cmbCC_Validar(); });
    connect(cmbCC->lineEdit(), &QLineEdit::editingFinished, this, [this] { cmbCC_Validar(); });
    // idClicked comes from a click, not from setChecked, so Cargar can preselect a mode without
    // running its action.
    connect(grupo, &QButtonGroup::idClicked, this, [this](int i) { optPinza_Click(i); });
    connect(cmbRPM, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!n.g.ocupado)
            n.g.mulrpm = MulRpmDeIndice(i);
    });
    connect(chkSimular, &QCheckBox::toggled, this, [this](bool b) {
        // The core's flags are integers, -1 for on and 0 for off; code reading them tests against
        // zero.
        if (!n.g.ocupado)
            n.g.simular = b ? -1 : 0;
    });
    connect(chkBorrar, &QCheckBox::toggled, this, [this](bool b) {
        if (!n.g.ocupado)
            n.g.monoensayo = b ? -1 : 0;
    });
    connect(cmdComments, &QPushButton::clicked, this, [this] {
        // The editor works on a copy, so a cancelled edit leaves the core's comment as it was.
        QString texto = n.g.comentario;
        if (frmComment::Editar(n, this, texto)) {
            n.g.comentario = texto;
            txtComentario->setText(texto);
        }
    });
    connect(cmdEmpezar, &QPushButton::clicked, this, [this] { cmdEmpezar_Click(); });
}

void frmGauge::Cargar()
{
    GlobalState &g = n.g;
    const TablaCanales &c = n.canal;
    const Unidades &u = *n.unidades;
    // Set before the first box is touched and cleared on the last line. A return added in between
    // would leave the handlers deaf to the user.
    g.ocupado = -1;
    AplicarTextos(n.idioma, this);
    lblTempUnidad->setText(g.imperial ? QStringLiteral("Farenheit") : QStringLiteral("\u00baC"));
    lblPresionUnidad->setText(u.unidad_presion);
    RotularDiales(n, relKMH, relRPM);
    lblPOTname->setText(u.unidad_pot);
    lblPARname->setText(u.unidad_par);
    n.control->CargarPantallaGauge();
    const int a = c.linea_canalA;
    QWidget *termos[2] = {termo1, termo2};
    for (int k = 0; k < 2; ++k) {
        // The thermometers show two consecutive channels: a start of 3 gives 3 and 4. A negative
        // start means no channel, and the range test below also covers a second channel beyond the
        // end of the table.
        const int canal = a >= 0 ? a + k : -1;
        if (canal >= 0 && canal < kMaxCanales) {
            termos[k]->setProperty("Caption", c.nombre_canal[size_t(canal)]);
            // A maximum of zero or less would leave the thermometer without a usable scale, so
            // 1000 stands in.
            termos[k]->setProperty("Max", c.vmax_canal[size_t(canal)] > 0 ? c.vmax_canal[size_t(canal)] : 1000.0f);
        }
    }
    std::array<int, LecturasGauge::kTemps> temps{};
    std::array<int, LecturasGauge::kExtras> extras{};
    RefrescoGauge::CanalesLecturas(n, temps, extras);
    for (int k = 0; k < LecturasGauge::kTemps; ++k) {
        const int canal = temps[size_t(k)];
        // A negative channel marks a place with nothing to show: it is disabled, has no name and
        // reads "-". Pintar likewise skips readings whose channel is negative, so it does not
        // write over the dash.
        lblTemp[size_t(k)]->setEnabled(canal >= 0);
        lblTempName[size_t(k)]->setEnabled(canal >= 0);
        lblTempName[size_t(k)]->setText(canal >= 0 ? c.nombre_canal[size_t(canal)] : QString());
        lblTemp[size_t(k)]->setText(canal >= 0 ? QString() : QStringLiteral("-"));
    }
    for (int k = 0; k < LecturasGauge::kExtras; ++k) {
        const int canal = extras[size_t(k)];
        lblCH[size_t(k)]->setEnabled(canal >= 0);
        lblCHname[size_t(k)]->setEnabled(canal >= 0);
        QString nombre = canal >= 0 ? c.nombre_canal[size_t(canal)] : QString();
        // A unit of "-" means none and is left out; otherwise it follows the name after a space,
        // as in "Oil bar".
        if (canal >= 0 && c.unidad_canal[size_t(canal)] != QStringLiteral("-"))
            nombre += u' ' + c.unidad_canal[size_t(canal)];
        lblCHname[size_t(k)]->setText(nombre);
        lblCH[size_t(k)]->setText(canal >= 0 ? QString() : QStringLiteral("-"));
    }
    cmbCC->clear();
    int elegido = -1;
    for (const auto &fila : n.inercias.filas) {
        // count() is read before the item is added, so it is the index the new item will get. If
        // several rows match, the last one is selected.
        if (CInt(fila.first) == g.cc3)
            elegido = cmbCC->count();
        cmbCC->addItem(TextoCorto(fila.first));
    }
    cmbCC->setCurrentIndex(elegido);
    // A displacement that is not in the table is shown as plain text; a negative one leaves the
    // box empty.
    if (elegido < 0)
        cmbCC->setEditText(g.cc3 >= 0 ? QString::number(g.cc3) : QString());
    // Together with the test of a zero ratio below, this leaves one of two states: clamp in use
    // with ratio 0, or clamp off with a ratio other than 0. A stored ratio of 0 with the clamp off
    // therefore opens in clamp mode.
    if (g.useclamp)
        g.ratio = 0;
    txtRatio->setText(TextoCorto(g.ratio));
    chkBorrar->setChecked(g.monoensayo != 0);
    chkSimular->setChecked(g.simular != 0);
    if (g.ratio == 0)
        g.useclamp = -1;
    // The third button is not preselected, since choosing it leaves this window for the ratio
    // test.
    optPinza[g.useclamp ? 0 : 1]->setChecked(true);
    txtRatio->setReadOnly(g.useclamp != 0);
    cmbRPM->setCurrentIndex(IndiceMulRpm(g.mulrpm));
    RellenarCajas();
    // Comes after the ratio has been settled above, because the factors are computed from it.
    n.computo->CalcularFactores(g.diametro, g.ratio);
    g.ocupado = 0;
}

// Shows the values the core holds, which need not be written as the user typed them. The ratio box
// is left alone while the clamp is in use.
void frmGauge::RellenarCajas()
{
    const GlobalState &g = n.g;
    txtNombreEnsayo->setText(g.ensayo);
    txtComentario->setText(g.comentario);
    txtInerciaEq->setText(TextoCampo(n, CampoGauge::Inercia));
    txtWeight->setText(TextoCampo(n, CampoGauge::Peso));
    txtTemp->setText(TextoCampo(n, CampoGauge::Temperatura));
    txtHumedad->setText(TextoCampo(n, CampoGauge::Humedad));
    txtPresion->setText(TextoCampo(n, CampoGauge::Presion));
    if (!g.useclamp)
        txtRatio->setText(TextoCorto(g.ratio));
}

void frmGauge::Activar() { n.control->ActivarPantallaGauge(); }

// Touches no widget itself: it passes the call on to refresco and asks repintado for a paint,
// which ends in Pintar.
void frmGauge::Actualizar()
{
    refresco.Llamada();
    repintado->Pedir();
}

void frmGauge::Pintar()
{
    const LecturasGauge l = refresco.Lecturas();
    relKMH->setProperty("Value", l.kmh);
    relRPM->setProperty("Value", l.rpm);
    // The needles are updated at each paint, the texts and thermometers only when the readings are
    // marked complete.
    if (!l.completo)
        return;
    relKMH->setProperty("Value1", l.kmh_texto);
    // Without a new ratio the text already on the dial stays.
    if (l.ratio_nuevo)
        relRPM->setProperty("Value1", l.ratio_texto);
    lblPOT->setText(l.pot);
    lblPAR->setText(l.par);
    for (int k = 0; k < LecturasGauge::kTemps; ++k)
        if (l.temp_canal[size_t(k)] >= 0)
            lblTemp[size_t(k)]->setText(l.temp[size_t(k)]);
    termo1->setProperty("Value", l.termo1);
    termo2->setProperty("Value", l.termo2);
    for (int k = 0; k < LecturasGauge::kExtras; ++k)
        if (l.ch_canal[size_t(k)] >= 0)
            lblCH[size_t(k)]->setText(l.ch[size_t(k)]);
}

void frmGauge::Aviso(const QString &texto)
{
    // Not from inside an input's signal: the message box's own event loop would run there.
    Nucleo *pn = &n;
    // The lambda holds the core and a copy of the text, not this window, which may be gone when
    // the timer fires. With the run control as context, Qt drops the call if that object is
    // destroyed first.
    QTimer::singleShot(0, n.control.get(), [pn, texto] { pn->avisos->Mensaje(texto, QStringLiteral("Veltramox"), Icono::Aviso); });
}

void frmGauge::Campo_Salir(CampoGauge campo, QLineEdit *box)
{
    if (n.g.ocupado || validando_)
        return;
    // Keeps the setText below from being taken as typing by the textChanged handlers.
    validando_ = true;
    QString mensaje;
    if (!TomarCampo(n, campo, box->text(), &mensaje))
        Aviso(mensaje);
    // Done whether the text was taken or refused, so after leaving the box the user sees the value
    // in force.
    box->setText(TextoCampo(n, campo));
    validando_ = false;
}

void frmGauge::txtRatio_Validar()
{
    // The box is read-only while the clamp supplies the ratio, and then leaving it must change
    // nothing.
    if (n.g.ocupado || txtRatio->isReadOnly())
        return;
    const float r = TomarRatio(n, txtRatio->text());
    txtRatio->setText(TextoCorto(r));
    if (r != 0) {
        optPinza[1]->setChecked(true);
        n.g.useclamp = 0;
    } else {
        // setChecked does not emit idClicked, so the work of choosing the clamp is called by hand.
        // A ratio of 0 thus means going back to the clamp.
        optPinza[0]->setChecked(true);
        optPinza_Click(0);
    }
}

void frmGauge::cmbCC_Validar()
{
    if (n.g.ocupado || validando_)
        return;
    validando_ = true;
    QString inercia, mensaje;
    // A refused text brings a message and the core's displacement back into the box. If the box
    // was blank there is no message and it stays blank.
    if (TomarCilindrada(n, cmbCC->currentText(), &inercia, &mensaje)) {
        txtInerciaEq->setText(inercia);
    } else if (!cmbCC->currentText().trimmed().isEmpty()) {
        Aviso(mensaje);
        cmbCC->setEditText(n.g.cc3 >= 0 ? QString::number(n.g.cc3) : QString());
    }
    validando_ = false;
}

void frmGauge::optPinza_Click(int index)
{
    GlobalState &g = n.g;
    // A hidden window is ignored as well, so a call made before it is shown cannot move the focus
    // or open the ratio test.
    if (g.ocupado || !isVisible())
        return;
    switch (index) {
    case 0:
        g.useclamp = -1;
        // Clears the ratio in the core as well as in the box, keeping the pairing of clamp and
        // zero ratio that Cargar sets up.
        TomarRatio(n, QStringLiteral("0"));
        txtRatio->setText(QStringLiteral("0"));
        txtRatio->setReadOnly(true);
        break;
    case 1:
        g.useclamp = 0;
        txtRatio->setReadOnly(false);
        txtRatio->setFocus();
        txtRatio->selectAll();
        break;
    default:
        g.useclamp = 0;
        AbrirRelacion();
        break;
    }
}

void frmGauge::AbrirRelacion()
{
    n.g.useclamp = 0;
    n.g.prueba_relacion = -1;
    // Has to precede close(): Descargar reads it during the close and puts the core back to idle.
    n.control->cancelado = true;
    // The window deletes itself on closing, so the delayed call gets the address of the run
    // windows' object and does not capture this.
    VentanasRun *pv = &v;
    close();
    // After this window has gone: the ratio test stands in its place.
    QTimer::singleShot(0, pv, [pv] { pv->AbrirPruebaRelacion(); });
}

// Needed because F5 starts the test without moving the focus, so the box being edited may not have
// been checked yet. It stops at the first refused box, restores and focuses it, and returns false;
// values taken from earlier boxes stay in the core.
bool frmGauge::TomarCajas()
{
    GlobalState &g = n.g;
    g.ensayo = txtNombreEnsayo->text();
    g.comentario = txtComentario->text();
    const std::pair<CampoGauge, QLineEdit *> cajas[] = {{CampoGauge::Inercia, txtInerciaEq},
                                                        {CampoGauge::Peso, txtWeight},
                                                        {CampoGauge::Temperatura, txtTemp},
                                                        {CampoGauge::Humedad, txtHumedad},
                                                        {CampoGauge::Presion, txtPresion}};
    for (const auto &[campo, box] : cajas) {
        QString mensaje;
        if (!TomarCampo(n, campo, box->text(), &mensaje)) {
            box->setText(TextoCampo(n, campo));
            box->setFocus();
            Aviso(mensaje);
            return false;
        }
    }
    const QString cc = cmbCC->currentText().trimmed();
    // Only a changed displacement is taken: with cc3 at 125 the text "125" is passed over and
    // "150" is not. Taking one also yields an inertia, so an unchanged number does not bring that
    // about again.
    if (!cc.isEmpty() && cc != QString::number(g.cc3)) {
        QString inercia, mensaje;
        if (!TomarCilindrada(n, cc, &inercia, &mensaje)) {
            cmbCC->setEditText(g.cc3 >= 0 ? QString::number(g.cc3) : QString());
            cmbCC->setFocus();
            Aviso(mensaje);
            return false;
        }
    }
    // With the clamp in use the ratio box holds no entry of the user's, so it is not read.
    if (!g.useclamp)
        TomarRatio(n, txtRatio->text());
    RellenarCajas();
    return true;
}

void frmGauge::cmdEmpezar_Click()
{
    // One refused box is enough to hold back the start; TomarCajas has already told the user why.
    if (!TomarCajas())
        return;
    // The same call that frmEnsayo makes to stop a run; what it does depends on the state of the
    // run control.
    n.control->BotonPulsado();
}

void frmGauge::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        n.control->cancelado = true;
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Moving on takes the focus from the current box, which makes its editingFinished check
        // run.
        focusNextChild();
        return;
    case Qt::Key_F5:
        cmdEmpezar_Click();
        return;
    case Qt::Key_F7:
        AbrirRelacion();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void frmGauge::reject()
{
    // Escape reaches here through QDialog: the same as the key handler.
    n.control->cancelado = true;
    close();
}

void frmGauge::CerrarDesdeNucleo()
{
    // Set first, so that the close event finds the unloading done: the run control ordered this
    // close and is not called back, and the state is not set to idle.
    descargado_ = true;
    close();
}

void frmGauge::closeEvent(QCloseEvent *e)
{
    // Not QDialog's handler: it would take every close for Escape.
    Descargar();
    e->accept();
}

void frmGauge::Descargar()
{
    if (descargado_)
        return;
    // Set before the run control is called, so a further close during that call returns at the
    // test above and does not unload twice.
    descargado_ = true;
    ControlEnsayo &c = *n.control;
    c.DescargarPantallaGauge();
    // Left with Escape: back to idle.
    if (c.cancelado) {
        // Used up here, so that a cancellation does not carry over to a later unloading.
        c.cancelado = false;
        n.Estado(3, n.T(txt::kStIdle));
    }
}

} // namespace qx4
