// qxgauge-gallery: the gauge controls on their own, loaded the way the program loads them.
//
//   qxgauge-gallery [--snapshot OUT.png] [--size WxH] [--reloj VALUE,MAX] [--termo VALUE,MAX]
//
// The library is loaded at run time with QLibrary from the folder of this executable and the
// controls are created through qxgauge_create() only; every setting goes through the controls'
// Qt properties by name, as a host does. With --snapshot the window is rendered (offscreen is
// fine: QT_QPA_PLATFORM=offscreen) into OUT.png and the program exits.
#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QLibrary>
#include <QtCore/QTextStream>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using CreateFn = QWidget *(*)(const char *classId, QWidget *parent);

// Always writes to stderr, adds a modal box only when gui is true, and returns the exit code 2, so
// main can end with "return fail(...)". Argument errors pass false and never open a box.
int fail(bool gui, const QString &message)
{
    std::fprintf(stderr, "qxgauge-gallery: %s\n", qPrintable(message));
    if (gui)
        QMessageBox::critical(nullptr, QStringLiteral("qxgauge-gallery"), message);
    return 2;
}

// Needs exactly two comma-separated numbers: "5230,8000" gives 5230 and 8000, while "5230" is
// refused with the outputs untouched. When a part is not a number its output still becomes 0, so
// use the outputs only after a true result.
bool parsePair(const QString &text, double *a, double *b)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool ok1 = false, ok2 = false;
    *a = parts[0].toDouble(&ok1);
    *b = parts[1].toDouble(&ok2);
    return ok1 && ok2;
}

// A labelled slider with its current value shown beside it.
QSlider *addSlider(QGridLayout *grid, int row, const QString &name, int lo, int hi, int step)
{
    auto *label = new QLabel(name);
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setRange(lo, hi);
    slider->setSingleStep(step);
    slider->setPageStep(step * 10);
    auto *readout = new QLabel;
    readout->setMinimumWidth(60);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The readout is also the connection's context object, so the lambda is dropped with the label
    // and cannot write to a deleted one.
    QObject::connect(slider, &QSlider::valueChanged, readout,
                     [readout](int v) { readout->setText(QString::number(v)); });
    // The three widgets are created without a parent; they get one, and with it an owner, once
    // this grid is part of a box's layout.
    grid->addWidget(label, row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(readout, row, 2);
    return slider;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qxgauge-gallery"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Shows the qxgauge dial and thermometer controls."));
    cli.addHelpOption();
    QCommandLineOption snapshotOpt(QStringLiteral("snapshot"),
                                   QStringLiteral("Render the window to <file> (PNG) and exit."),
                                   QStringLiteral("file"));
    QCommandLineOption sizeOpt(QStringLiteral("size"), QStringLiteral("Window size, WxH."),
                               QStringLiteral("WxH"), QStringLiteral("760x520"));
    QCommandLineOption relojOpt(QStringLiteral("reloj"),
                                QStringLiteral("Initial Value,Max of the dial."),
                                QStringLiteral("value,max"), QStringLiteral("5230,8000"));
    QCommandLineOption termoOpt(QStringLiteral("termo"),
                                QStringLiteral("Initial Value,Max of the thermometer."),
                                QStringLiteral("value,max"), QStringLiteral("640,1000"));
    cli.addOptions({snapshotOpt, sizeOpt, relojOpt, termoOpt});
    // Handles --help and unknown options itself and ends the program there, so the code below sees
    // only options that were declared.
    cli.process(app);
    const bool snapshot = cli.isSet(snapshotOpt);
    // A snapshot run may have nobody to dismiss a message box, so its errors go to stderr alone.
    const bool gui = !snapshot;

    double rValue = 0, rMax = 0, tValue = 0, tMax = 0;
    if (!parsePair(cli.value(relojOpt), &rValue, &rMax))
        return fail(false, QStringLiteral("--reloj wants VALUE,MAX"));
    if (!parsePair(cli.value(termoOpt), &tValue, &tMax))
        return fail(false, QStringLiteral("--termo wants VALUE,MAX"));
    const QStringList wh = cli.value(sizeOpt).split(QLatin1Char('x'));
    // A wrong number of parts and a part that is not a number both end as 0, so the single test
    // below refuses them together with negative sizes. "760x520" gives 760 and 520.
    const int width = wh.size() == 2 ? wh[0].toInt() : 0;
    const int height = wh.size() == 2 ? wh[1].toInt() : 0;
    if (width <= 0 || height <= 0)
        return fail(false, QStringLiteral("--size wants WxH"));

    // The library, from the folder of this executable, the way the program finds it.
    const QString libPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qxgauge"));
    // The name carries no prefix or suffix; QLibrary tries the platform's own, such as
    // libqxgauge.so on Linux.
    QLibrary lib(libPath);
    if (!lib.load())
        return fail(gui, QStringLiteral("cannot load the gauge library %1 (libqxgauge beside the "
                                        "executable): %2")
                             .arg(libPath, lib.errorString()));
    // Looked up by its plain name, which works because the function is exported as extern "C". The
    // compiler cannot check this cast: CreateFn has to be kept equal to the exported signature by
    // hand.
    auto create = reinterpret_cast<CreateFn>(lib.resolve("qxgauge_create"));
    if (!create)
        return fail(gui, QStringLiteral("the gauge library %1 has no qxgauge_create: %2")
                             .arg(lib.fileName(), lib.errorString()));

    // Declared after the QApplication, so the window and the children it owns are destroyed before
    // it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("qxgauge gallery"));
    window.setStyleSheet(QStringLiteral("QWidget#gallery { background: #3a3d42; } QGroupBox, QLabel { color: #e0e0e0; }"));
    // This is the name the "QWidget#gallery" selector matches; without it the dark background
    // would not apply.
    window.setObjectName(QStringLiteral("gallery"));
    auto *top = new QGridLayout(&window);

    // The dial.
    auto *relojBox = new QGroupBox(QStringLiteral("QXgauge.reloj"));
    auto *relojLayout = new QVBoxLayout(relojBox);
    // The box is the parent and so owns the dial. An identifier the library does not know gives
    // null.
    QWidget *dial = create("QXgauge.reloj", relojBox);
    if (!dial)
        return fail(gui, QStringLiteral("qxgauge_create(\"QXgauge.reloj\") returned nothing"));
    dial->setProperty("Caption", QStringLiteral("Engine"));
    dial->setProperty("Texto0", QStringLiteral("RPM"));
    dial->setProperty("Texto1", QStringLiteral("KMH"));
    relojLayout->addWidget(dial, 1);
    auto *relojSliders = new QGridLayout;
    QSlider *rValueSlider = addSlider(relojSliders, 0, QStringLiteral("Value"), 0, 20000, 10);
    QSlider *rMaxSlider = addSlider(relojSliders, 1, QStringLiteral("Max"), 0, 20000, 100);
    relojLayout->addLayout(relojSliders);
    // Shared by the slider and the initial state below, so both figures change together. Value1
    // goes over as text with one decimal: 5230 gives 143.825, shown as "143.8".
    auto setDial = [dial](int v) {
        dial->setProperty("Value", float(v));
        // A host shows a second figure above the centre; here a road speed for the demo.
        dial->setProperty("Value1", QString::number(v * 0.0275, 'f', 1));
    };
    QObject::connect(rValueSlider, &QSlider::valueChanged, dial, setDial);
    // The value slider reaches 10% past Max, and at least 100: a Max of 8000 gives 0 to 8800, a
    // Max of 50 gives 0 to 100.
    QObject::connect(rMaxSlider, &QSlider::valueChanged, dial, [dial, rValueSlider](int m) {
        dial->setProperty("Max", float(m));
        // The needle turns when Value is set: set it again so it follows the new scale.
        rValueSlider->setRange(0, std::max(100, int(std::ceil(m * 1.1))));
        // Needed even after setRange, which emits valueChanged only when the old value falls
        // outside the new range.
        dial->setProperty("Value", float(rValueSlider->value()));
    });

    // The thermometer.
    auto *termoBox = new QGroupBox(QStringLiteral("QXgauge.termo"));
    termoBox->setMinimumWidth(190);
    auto *termoLayout = new QVBoxLayout(termoBox);
    QWidget *thermo = create("QXgauge.termo", termoBox);
    if (!thermo)
        return fail(gui, QStringLiteral("qxgauge_create(\"QXgauge.termo\") returned nothing"));
    thermo->setProperty("Caption", QStringLiteral("Exhaust"));
    termoLayout->addWidget(thermo, 1);
    auto *termoSliders = new QGridLayout;
    QSlider *tValueSlider = addSlider(termoSliders, 0, QStringLiteral("Value"), -200, 2200, 5);
    QSlider *tMaxSlider = addSlider(termoSliders, 1, QStringLiteral("Max"), 0, 2000, 50);
    termoLayout->addLayout(termoSliders);
    QObject::connect(tValueSlider, &QSlider::valueChanged, thermo,
                     [thermo](int v) { thermo->setProperty("Value", float(v)); });
    QObject::connect(tMaxSlider, &QSlider::valueChanged, thermo, [thermo, tValueSlider](int m) {
        thermo->setProperty("Max", float(m));
        // Leaves room below zero as well as above Max: 1000 gives -100 to 1100, and 0 still gives
        // -10 to 100.
        tValueSlider->setRange(-std::max(10, m / 10), std::max(100, m + m / 10));
        thermo->setProperty("Value", float(tValueSlider->value()));
    });

    top->addWidget(relojBox, 0, 0);
    top->addWidget(termoBox, 0, 1);
    // The dial gets three parts of the spare width to the thermometer's one.
    top->setColumnStretch(0, 3);
    top->setColumnStretch(1, 1);

    // Initial state: Max first, then Value, as a host does.
    rMaxSlider->setValue(int(std::lround(rMax)));
    // Set directly as well, because the slider holds whole numbers within 0 to 20000 and emits
    // nothing when its value does not change.
    dial->setProperty("Max", float(rMax));
    // The range has to be widened before the value is set. The handler above based it on Max
    // alone, so a start of 12000 with a Max of 8000 would be cut to 8800.
    rValueSlider->setRange(0, std::max(100, int(std::ceil(std::max(rMax, rValue) * 1.1))));
    rValueSlider->setValue(int(std::lround(rValue)));
    // Called directly because setValue is silent when the slider already stands at that number;
    // this also fills Value1.
    setDial(int(std::lround(rValue)));
    dial->setProperty("Value", float(rValue));   // the exact value, not the slider's integer
    tMaxSlider->setValue(int(std::lround(tMax)));
    thermo->setProperty("Max", float(tMax));
    // Takes in a start value outside the usual span: 640 with a Max of 1000 gives -10 to 1100, and
    // a start of -50 lowers the bottom to -50.
    tValueSlider->setRange(std::min(-10, int(std::floor(tValue))), std::max(100, int(std::ceil(std::max(tMax, tValue) * 1.1))));
    tValueSlider->setValue(int(std::lround(tValue)));
    // Comes last, so the exact value replaces the rounded one sent by the slider.
    thermo->setProperty("Value", float(tValue));

    window.resize(width, height);
    if (snapshot) {
        window.show();
        // Lets the pending layout and resize events run, so that the grab below sees the controls
        // at their final places.
        QCoreApplication::processEvents();
        const QString out = cli.value(snapshotOpt);
        if (!window.grab().save(out, "PNG"))
            return fail(false, QStringLiteral("cannot write the snapshot %1").arg(out));
        QTextStream(stdout) << "qxgauge-gallery: snapshot written to " << out << "\n";
        return 0;
    }
    window.show();
    return app.exec();
}
