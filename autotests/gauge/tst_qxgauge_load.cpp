// The gauge library as the program uses it: loaded at run time with QLibrary, controls created
// through qxgauge_create() and driven by property name only. This test does not link qxgauge.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLibrary>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#ifndef QXGAUGE_LIBRARY_FILE
#  error "QXGAUGE_LIBRARY_FILE must name the built libqxgauge"
#endif
#ifndef QXGAUGE_GALLERY_FILE
#  error "QXGAUGE_GALLERY_FILE must name the built qxgauge-gallery"
#endif

using CreateFn = QWidget *(*)(const char *classId, QWidget *parent);

// Exercises the gauge controls across the plugin boundary: the library is loaded once, its factory
// function is looked up, and the tests build controls from a class id string and touch them
// through Qt's property system and their child labels. initTestCase() must succeed first, because
// the control tests call through the pointer it stores. The two gallery tests share none of that
// state; they run the separate gallery program in its own process and judge it by exit code, error
// text and the image it writes.
class TstQxgaugeLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void relojByName();
    void termoByName();
    void unknownClassId();
    void missingLibraryIsReported();
    void gallerySnapshot();
    void galleryWithoutLibrary();

private:
    QLibrary m_lib;
    // Filled by initTestCase() and called without a null check elsewhere. Qt Test skips the test
    // functions when initTestCase() fails, so none of them sees it null.
    CreateFn m_create = nullptr;
};

void TstQxgaugeLoad::initTestCase()
{
    m_lib.setFileName(QStringLiteral(QXGAUGE_LIBRARY_FILE));
    QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
    // resolve() returns an untyped function pointer and nothing checks the signature, so CreateFn
    // has to match the exported function exactly. A mismatch would still build and resolve.
    m_create = reinterpret_cast<CreateFn>(m_lib.resolve("qxgauge_create"));
    QVERIFY2(m_create, qPrintable(m_lib.errorString()));
    // Found by the program's way too: the base name in the executable's folder.
    QLibrary byName(QFileInfo(QStringLiteral(QXGAUGE_LIBRARY_FILE)).absolutePath()
                    + QStringLiteral("/qxgauge"));
    // QLibrary adds the platform's prefix and suffix to the base name. Both handles must give the
    // same address, which shows that one loaded copy serves both names.
    QVERIFY2(byName.load(), qPrintable(byName.errorString()));
    QVERIFY(reinterpret_cast<CreateFn>(byName.resolve("qxgauge_create")) == m_create);
}

void TstQxgaugeLoad::relojByName()
{
    // The host owns the control and deletes it at the end of the test, so there is no delete here.
    QWidget host;
    QWidget *r = m_create("QXgauge.reloj", &host);
    QVERIFY(r);
    QCOMPARE(r->parentWidget(), &host);
    QCOMPARE(QString::fromLatin1(r->metaObject()->classInfo(
                 r->metaObject()->indexOfClassInfo("ClassId")).value()),
             QStringLiteral("QXgauge.reloj"));
    // Defaults from the property bag.
    QCOMPARE(r->property("Max").toDouble(), 5000.0);
    QCOMPARE(r->property("Texto0").toString(), QStringLiteral("RPM"));
    QCOMPARE(r->property("Texto1").toString(), QStringLiteral("KMH"));
    QCOMPARE(r->property("Caption").toString(), QStringLiteral("Roller"));
    QCOMPARE(r->property("Value").toDouble(), 0.0);
    // Round trip of every property by name.
    QVERIFY(r->setProperty("Max", 300.0));
    // setProperty() returns false for a name that is not a declared property, even though it then
    // stores a dynamic one. Verifying the result therefore catches a misspelled or missing
    // property, which reading it back alone would not.
    QVERIFY(r->setProperty("Value", 180.0));
    QVERIFY(r->setProperty("Texto0", QStringLiteral("KMH")));
    QVERIFY(r->setProperty("Texto1", QStringLiteral("RPM")));
    QVERIFY(r->setProperty("Value1", QStringLiteral("5230")));
    QVERIFY(r->setProperty("Caption", QStringLiteral("Speed")));
    QCOMPARE(r->property("Max").toDouble(), 300.0);
    QCOMPARE(r->property("Value").toDouble(), 180.0);
    QCOMPARE(r->property("Texto0").toString(), QStringLiteral("KMH"));
    QCOMPARE(r->property("Texto1").toString(), QStringLiteral("RPM"));
    QCOMPARE(r->property("Value1").toString(), QStringLiteral("5230"));
    QCOMPARE(r->property("Caption").toString(), QStringLiteral("Speed"));
    // The labels show them.
    const auto text = [r](const char *name) {
        // A missing label gives an empty string, so the comparison fails with a readable message
        // instead of crashing on a null pointer.
        auto *l = r->findChild<QLabel *>(QLatin1String(name));
        return l ? l->text() : QString();
    };
    QCOMPARE(text("lblValor0"), QStringLiteral("180"));
    QCOMPARE(text("lblValor1"), QStringLiteral("5230"));
    QCOMPARE(text("lblTexto0"), QStringLiteral("KMH"));
    QCOMPARE(text("lblTexto1"), QStringLiteral("RPM"));
    QCOMPARE(text("lblCaption"), QStringLiteral("Speed"));
    const QStringList scale{text("lblRPM1"), text("lblRPM2"), text("lblRPM3"), text("lblRPM4"),
                            text("lblRPM5")};
    // The five marks split Max evenly: with 300, each step is 300 / 5 = 60, and the last mark
    // equals Max.
    QCOMPARE(scale, QStringList({"60", "120", "180", "240", "300"}));
    // Set from text, as a host reading a settings file may do.
    QVERIFY(r->setProperty("Value", QStringLiteral("12.5")));
    QCOMPARE(r->property("Value").toDouble(), 12.5);
    QCOMPARE(text("lblValor0"), QStringLiteral("12.5"));
}

void TstQxgaugeLoad::termoByName()
{
    QWidget host;
    QWidget *t = m_create("QXgauge.termo", &host);
    QVERIFY(t);
    QCOMPARE(t->property("Max").toDouble(), 1000.0);
    QCOMPARE(t->property("Caption").toString(), QStringLiteral("Exhaust"));
    QVERIFY(t->setProperty("Max", 600));
    QVERIFY(t->setProperty("Caption", QStringLiteral("Water")));
    QVERIFY(t->setProperty("Value", 123.25));
    QCOMPARE(t->property("Max").toDouble(), 600.0);
    QCOMPARE(t->property("Caption").toString(), QStringLiteral("Water"));
    QCOMPARE(t->property("Value").toDouble(), 123.25);
    // Value is held within 0 and Max: -10 reads back as 0, and 9999 as 600. Max has to be set to
    // 600 beforehand for the upper check to hold.
    QVERIFY(t->setProperty("Value", -10));
    QCOMPARE(t->property("Value").toDouble(), 0.0);
    QVERIFY(t->setProperty("Value", 9999));
    QCOMPARE(t->property("Value").toDouble(), 600.0);
    auto *top = t->findChild<QLabel *>(QStringLiteral("lblTermo9"));
    QVERIFY(top);
    QCOMPARE(top->text(), QStringLiteral("600"));
}

void TstQxgaugeLoad::unknownClassId()
{
    QWidget host;
    QCOMPARE(m_create("QXgauge.unknown", &host), nullptr);
    QCOMPARE(m_create("MSComm.Control", &host), nullptr);
    QCOMPARE(m_create("", &host), nullptr);
    QCOMPARE(m_create(nullptr, &host), nullptr);
    // A refused id must not leave a half-built child on the parent either.
    QVERIFY(host.children().isEmpty());
}

void TstQxgaugeLoad::missingLibraryIsReported()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // With an absolute path QLibrary does not search the system's library folders, so an installed
    // copy cannot make this load succeed.
    QLibrary lib(empty.filePath(QStringLiteral("qxgauge")));
    QVERIFY(!lib.load());
    QVERIFY(!lib.errorString().isEmpty());
    // resolve() tries to load the library again by itself, so it too must come back null.
    QVERIFY(!lib.resolve("qxgauge_create"));
}

void TstQxgaugeLoad::gallerySnapshot()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("g.png"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child process gets the offscreen platform, so the gallery needs no display. The
    // environment has to be set before start().
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QXGAUGE_GALLERY_FILE),
            {QStringLiteral("--snapshot"), out, QStringLiteral("--size"), QStringLiteral("700x480")});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             p.readAllStandardError().constData());
    QImage img(out);
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), QSize(700, 480));
    // Something was drawn: the needle's green and the bar's red are both there.
    int green = 0, red = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) {
            const QRgb c = img.pixel(x, y);
            // Each comparison adds 0 or 1. A pixel of (40, 200, 60) counts as green since 200
            // exceeds 150, 100 and 120; white does not, as no channel leads by more than 60.
            // Sampling every second pixel both ways gives 350 x 240 = 84000 samples.
            green += qGreen(c) > 150 && qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60;
            red += qRed(c) > 150 && qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 60;
        }
    QVERIFY2(green > 50, qPrintable(QString::number(green)));
    QVERIFY2(red > 200, qPrintable(QString::number(red)));
}

void TstQxgaugeLoad::galleryWithoutLibrary()
{
    // A copy of the gallery in a folder without the library reports it and exits; no crash.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("qxgauge-gallery"));
    QVERIFY(QFile::copy(QStringLiteral(QXGAUGE_GALLERY_FILE), exe));
    // Adds the owner's execute bit to the permissions the copy already has, since start() needs
    // it.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(exe, {QStringLiteral("--snapshot"), dir.filePath(QStringLiteral("x.png"))});
    QVERIFY(p.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("cannot load the gauge library")), qPrintable(err));
    // The failure must come before any snapshot is written.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.png"))));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstQxgaugeLoad)
#include "tst_qxgauge_load.moc"
