// The real program killed while it records: the next start of the program saves the run from
// its journal, and the next run (here the command-line tool's, on the same settings and test
// folder) takes another name, so the recovered test is never replaced.
#include "sim_pty.h"

#include "runs/test_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

const QString kBin = QStringLiteral(QX4_BIN_DIR);

// Waits at most ms for cond, keeping the child processes' pipes read.
template <typename F>
bool Esperar(F cond, int ms)
{
    QDeadlineTimer fin(ms);
    while (!cond()) {
        if (fin.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

QByteArray LeerTodo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_recuperacion : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString carpeta_, ini_;
    SimPty sim_;

    // The program on the simulated unit, offscreen, with its settings and desktop in the test's
    // own folder.
    void Lanzar(QProcess &p)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        e.insert(QStringLiteral("HOME"), dir_.path());
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(kBin + QStringLiteral("/veltramox"), {QStringLiteral("--port"), sim_.dispositivo});
    }
    int Textos() { return sim_.Estado().value(QStringLiteral("texts_sent")).toInt(); }
    bool Transmite() { return sim_.Estado().value(QStringLiteral("streaming")).toBool(); }
    // The program p has started: once it has talked to the unit, the unit's button opens the
    // live screen (presses in the program's first second are taken for start-up noise, so it is
    // pressed until the screen asks for the stream), then starts the run (a press closer than
    // 0.4 s to the last one is a bounce: pressed until grabando() says the run records).
    template <typename F>
    bool EmpezarEnsayo(QProcess &p, F grabando)
    {
        if (!Esperar([&] { return Textos() >= 3; }, 30000)) {
            qWarning("%s", p.readAll().constData());
            return false;
        }
        bool abierta = false;
        for (int i = 0; i < 10 && !abierta; ++i) {
            sim_.Orden("press");
            abierta = Esperar([&] { return Transmite(); }, 2000);
        }
        if (!abierta) {
            qWarning("%s", p.readAll().constData());
            return false;
        }
        bool graba = false;
        for (int i = 0; i < 10 && !graba; ++i) {
            QTest::qWait(500);
            sim_.Orden("press");
            graba = Esperar(grabando, 2000);
        }
        if (!graba)
            qWarning("%s %s", p.readAll().constData(), qPrintable(QDir(carpeta_).entryList().join(u' ')));
        return graba;
    }

private Q_SLOTS:
    void initTestCase()
    {
        carpeta_ = dir_.filePath(QStringLiteral("tests"));
        QVERIFY(QDir().mkpath(carpeta_));
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("config/QX4"))));
        ini_ = dir_.filePath(QStringLiteral("config/QX4/QX4.ini"));
        QFile f(ini_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[main]\npath=" + carpeta_.toUtf8() + "\nensayo=TEST_007\ncommport=1\nratio=0\nmonoensayo=0\n"
                "[menu]\nwarmup=0\nautomatico=0\nnormas=0\n");
        f.close();
        QVERIFY(sim_.Iniciar({QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--idle-time"),
                              QStringLiteral("0.3"), QStringLiteral("--rundown"), QStringLiteral("0.5")}));
    }

    void matadoMientrasGraba()
    {
        const QString diario = QDir(carpeta_).filePath(QStringLiteral("TEST_007.qx4-journal"));
        const QString test = QDir(carpeta_).filePath(QStringLiteral("TEST_007.qx4"));
        {
            QProcess p;
            Lanzar(p);
            QVERIFY(p.waitForStarted(20000));
            QVERIFY(EmpezarEnsayo(p, [&] { return QFileInfo::exists(diario); }));
            QVERIFY(Esperar([&] { return QFileInfo(diario).size() > 20000; }, 30000));
            p.kill();
            QVERIFY(p.waitForFinished(10000));
        }
        QVERIFY(QFileInfo::exists(diario));
        QVERIFY(!QFileInfo::exists(test));

        // The next start saves the run; the journal goes once the test holds it.
        {
            QProcess p;
            Lanzar(p);
            QVERIFY(p.waitForStarted(20000));
            QVERIFY2(Esperar([&] { return QFileInfo::exists(test) && !QFileInfo::exists(diario); }, 30000),
                     (p.readAll() + QDir(carpeta_).entryList().join(u' ').toUtf8()).constData());
            p.kill();
            QVERIFY(p.waitForFinished(10000));
        }
        const qx4::CabeceraFichero c = qx4::LeerCabecera(test);
        QVERIFY(c.ok);
        qint64 largo = 0;
        double ratio = 0;
        for (const auto &[k, v] : c.claves) {
            if (k == u"lenght")
                largo = v.toLongLong();
            if (k == u"ratio")
                ratio = v.toDouble();
        }
        QVERIFY2(largo > 200, qPrintable(QString::number(largo)));
        // The run started with no ratio; the recovered test has the one its stop would have
        // estimated (the simulated vehicle runs at 40 rpm per km/h).
        QVERIFY2(std::abs(ratio - 40) < 2, qPrintable(QString::number(ratio)));
        const QByteArray recuperado = LeerTodo(test);

        // A new run on the same settings (still naming TEST_007: the killed program never
        // wrote them) takes the next free name.
        QProcess r;
        r.setProcessChannelMode(QProcess::MergedChannels);
        r.start(kBin + QStringLiteral("/qx4"), {QStringLiteral("--data"), QStringLiteral(QX4_DATA_DIR), QStringLiteral("--settings"), ini_,
                                                QStringLiteral("--port"), sim_.dispositivo, QStringLiteral("record")});
        QVERIFY(r.waitForStarted(20000));
        const QString diario8 = QDir(carpeta_).filePath(QStringLiteral("TEST_008.qx4-journal"));
        QVERIFY2(Esperar([&] { return QFileInfo::exists(diario8); }, 30000), r.readAll().constData());
        sim_.Orden("pull");
        QVERIFY(r.waitForFinished(120000));
        const QByteArray salida = r.readAll();
        QVERIFY2(r.exitCode() == 0, salida.constData());
        QVERIFY(QFileInfo::exists(QDir(carpeta_).filePath(QStringLiteral("TEST_008.qx4"))));
        QCOMPARE(LeerTodo(test), recuperado);
    }

    // The test folder goes away while the program records, then the program is told to end
    // (SIGTERM): the run, whole in memory, is saved into the fallback folder and the user told.
    void carpetaBorradaYTerminado()
    {
        QDir tests(carpeta_);
        QProcess p;
        Lanzar(p);
        QVERIFY(p.waitForStarted(20000));
        auto diario = [&] {
            const QStringList d = tests.entryList({QStringLiteral("*.qx4-journal")}, QDir::Files);
            return d.isEmpty() ? QString() : tests.filePath(d.first());
        };
        QVERIFY(EmpezarEnsayo(p, [&] { return !diario().isEmpty(); }));
        const QString nombre = QFileInfo(diario()).completeBaseName();
        QVERIFY(Esperar([&] { return QFileInfo(diario()).size() > 20000; }, 30000));
        QVERIFY(tests.removeRecursively());
        QTest::qWait(1500); // the run goes on a little without its folder
        p.terminate();
        QVERIFY(p.waitForFinished(30000));
        const QString salida = QString::fromLocal8Bit(p.readAll());
        const QString rescate = QDir(dir_.filePath(QStringLiteral("Documents/Veltramox"))).filePath(nombre + QStringLiteral(".qx4"));
        QVERIFY2(QFileInfo::exists(rescate), qPrintable(salida));
        QVERIFY2(salida.contains(rescate), qPrintable(salida));
        qint64 largo = 0;
        for (const auto &[k, v] : qx4::LeerCabecera(rescate).claves)
            if (k == u"lenght")
                largo = v.toLongLong();
        QVERIFY2(largo > 200, qPrintable(QString::number(largo)));
    }

    void cleanupTestCase() { sim_.Terminar(); }
};

QTEST_GUILESS_MAIN(tst_recuperacion)
#include "tst_recuperacion.moc"
