/*
 * Makes the gauges of the run screens from a library found at run time, with LecturaSimple in
 * their place when that fails. The outcome of the load sits in one static record that Disponible
 * and Crear share through Cargar, so whichever comes first does the loading. Both kinds of control
 * are driven by property name, which lets RotularDiales and the screens treat them alike.
 * Repintado merges bursts of repaint requests into one single-shot timer.
 */
#include "ui/controles_ensayo.h"

#include "app/core.h"
#include "base/data_folders.h"
#include "base/numbers.h"
#include "base/textos.h"
#include "link/run_control.h"
#include "compute/units.h"

#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace qx4 {

namespace {

using CrearFn = QWidget *(*)(const char *classId, QWidget *parent);

// Outcome of the last load, failed or not. After Cargar, crear is set only with a loaded library,
// and then error is empty.
struct Carga {
    QString carpeta;
    std::unique_ptr<QLibrary> lib;
    CrearFn crear = nullptr;
    QString error;
    bool intentada = false;
};

Carga &Estado()
{
    static Carga c;
    return c;
}

// Loads the library of this folder once; a program has one folder, tests may switch it.
Carga &Cargar(const QString &carpeta)
{
    Carga &c = Estado();
    // A failure is remembered too: the same folder is not tried again until another one has been
    // asked for.
    if (c.intentada && c.carpeta == carpeta)
        return c;
    c.carpeta = carpeta;
    c.intentada = true;
    c.crear = nullptr;
    c.error.clear();
    // Beside the program in a build, in the installed library folder otherwise.
    for (const QString &d : CarpetasBiblioteca(carpeta)) {
        // Replacing the QLibrary object does not unload what it loaded, so controls made from an
        // earlier folder keep their code.
        c.lib = std::make_unique<QLibrary>(QDir(d).filePath(QStringLiteral("qxgauge")));
        if (c.lib->load())
            break;
        // The first folder's message is kept; failures in later folders do not overwrite it.
        if (c.error.isEmpty())
            c.error = c.lib->errorString();
    }
    if (!c.lib->isLoaded())
        return c;
    // A later folder may have loaded after an earlier one failed: that old message must go, or
    // Disponible would hand it out with a true result.
    c.error.clear();
    // Looked up by its plain C name. The cast is not checked, so CrearFn must match the library's
    // signature exactly.
    c.crear = reinterpret_cast<CrearFn>(c.lib->resolve("qxgauge_create"));
    if (!c.crear)
        c.error = QStringLiteral("the library has no qxgauge_create: ") + c.lib->errorString();
    return c;
}

} // namespace

bool &BibliotecaGauge::Avisado()
{
    static bool avisado = false;
    return avisado;
}

// Asking loads the library if needed. The error text is written on success as well, as an empty
// string.
bool BibliotecaGauge::Disponible(const QString &carpeta, QString *error)
{
    Carga &c = Cargar(carpeta);
    if (error)
        *error = c.error;
    return c.crear != nullptr;
}

QWidget *BibliotecaGauge::Crear(Nucleo &n, const char *clase, QWidget *padre, const QString &nombre)
{
    Carga &c = Cargar(n.carpeta_programa);
    // A missing library and a factory that returns null for this class both end in the plain
    // readout.
    QWidget *w = c.crear ? c.crear(clase, padre) : nullptr;
    if (!w) {
        w = new LecturaSimple(qstrcmp(clase, "QXgauge.termo") == 0, padre);
        if (!Avisado()) {
            // Set before the message is queued, so a second gauge of the same screen does not
            // queue another.
            Avisado() = true;
            const QString texto = QStringLiteral("The gauge library (qxgauge) could not be loaded from %1:\n%2\n\n"
                                                 "The test screens show plain numbers in place of the dials.")
                                      .arg(QDir::toNativeSeparators(n.carpeta_programa),
                                           c.error.isEmpty() ? QStringLiteral("it does not make the control ") +
                                                                   QString::fromLatin1(clase)
                                                             : c.error);
            Nucleo *pn = &n;
            // Tied to n.control: if that object goes first, the message is dropped. The text is
            // captured by value because c may change before it is shown.
            QTimer::singleShot(0, n.control.get(), [pn, texto] { pn->avisos->Mensaje(texto, QStringLiteral("Veltramox"), Icono::Aviso); });
        }
    }
    w->setObjectName(nombre);
    return w;
}

LecturaSimple::LecturaSimple(bool termo, QWidget *padre) : QWidget(padre), termo_(termo)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    titulo_ = new QLabel(this);
    titulo_->setFont(FuenteGrande(22));
    titulo_->setAlignment(Qt::AlignCenter);
    titulo_->setWordWrap(true);
    numero_ = NuevaLectura(this, QStringLiteral("lblValor0"), termo ? 40 : 72);
    segundo_ = new QLabel(this);
    segundo_->setObjectName(QStringLiteral("lblValor1"));
    segundo_->setFont(FuenteGrande(30));
    segundo_->setAlignment(Qt::AlignCenter);
    segundo_->setVisible(!termo);
    l->addWidget(titulo_);
    l->addWidget(numero_, 1);
    l->addWidget(segundo_);
    setAutoFillBackground(true);
    // The number label is left out of this palette and keeps the colours NuevaLectura gave it.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(30, 30, 30));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    titulo_->setPalette(p);
    segundo_->setPalette(p);
    max_ = termo ? 1000 : 5000;
    caption_ = termo ? QStringLiteral("Exhaust") : QStringLiteral("Roller");
    texto0_ = QStringLiteral("RPM");
    texto1_ = QStringLiteral("KMH");
    // Needs the labels, max_ and the texts set above; a dial starts as "Roller (RPM)" over 0 with
    // an empty second line.
    Rotular();
    setValue(0);
}

// Only a thermometer is limited, to 0..max_, with a max_ of 0 taken as 1000: at 1000, 1250 shows
// as 1000 and -5 as 0. A dial's value passes as given.
void LecturaSimple::setValue(float v)
{
    if (termo_) {
        const float m = max_ == 0 ? 1000 : max_;
        v = std::clamp(v, 0.0f, m);
    }
    valor_ = v;
    numero_->setText(TextoCorto(v));
}

void LecturaSimple::setTexto0(const QString &t)
{
    texto0_ = t;
    Rotular();
}

void LecturaSimple::setTexto1(const QString &t)
{
    texto1_ = t;
    Rotular();
}

void LecturaSimple::setValue1(const QString &t)
{
    valor1_ = t;
    Rotular();
}

void LecturaSimple::setCaption(const QString &t)
{
    caption_ = t;
    Rotular();
}

// Every setter of a text ends here. The second line stays blank until Value1 has text: "85" with
// "KMH" gives "85 KMH".
void LecturaSimple::Rotular()
{
    titulo_->setText(termo_ ? caption_ : caption_ + QStringLiteral(" (") + texto0_ + u')');
    segundo_->setText(valor1_.isEmpty() ? QString() : valor1_ + u' ' + texto1_);
}

Repintado::Repintado(QObject *padre, std::function<void()> trabajo) : QObject(padre), trabajo_(std::move(trabajo))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The clock restarts before the work, so the interval runs from start to start. The
        // single-shot timer is already inactive here, so a Pedir() made by the work arms it again.
        ultimo_.start();
        ++pintados;
        trabajo_();
    });
}

void Repintado::Pedir()
{
    ++pedidos;
    // A repaint is already due and will cover this request; only the counter notes it.
    if (timer_.isActive())
        return;
    // 6 ms after the last repaint this waits 10 more; after 40 ms, -24 is raised to 0. Even 0 goes
    // through the event loop, so the work does not run inside Pedir().
    const qint64 falta = ultimo_.isValid() ? kIntervaloMs - ultimo_.elapsed() : 0;
    timer_.start(int(std::max<qint64>(0, falta)));
}

// Units and language are read at the time of the call, so it must be called again when either
// changes.
void RotularDiales(Nucleo &n, QWidget *relKMH, QWidget *relRPM)
{
    relKMH->setProperty("Caption", n.T(txt::kDialSpeed));
    relKMH->setProperty("Max", n.g.imperial ? 200.0f : 300.0f);
    relKMH->setProperty("Texto0", n.unidades->unidad_velocidad);
    relKMH->setProperty("Texto1", QStringLiteral("RPM"));
    relRPM->setProperty("Caption", n.T(txt::kDialEngine));
    relRPM->setProperty("Max", 12000.0f);
    relRPM->setProperty("Texto0", QStringLiteral("RPM"));
    relRPM->setProperty("Texto1", QStringLiteral("REL"));
}

QFont FuenteGrande(int pixeles, bool negrita)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

QLabel *NuevaLectura(QWidget *padre, const QString &nombre, int pixeles)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFont(FuenteGrande(pixeles));
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    // Keeps the panel from shrinking with a short value: 72 pixels give at least 144 of width.
    l->setMinimumWidth(pixeles * 2);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(255, 70, 50));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(90, 90, 90));
    l->setPalette(p);
    return l;
}

} // namespace qx4
