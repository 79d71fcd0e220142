// The simulated unit of `veltramox --simulate`: qx4-sim started from the program folder on a
// real pseudo-terminal, the link connecting to it, and the simulator ending with the program,
// also when the program is killed.
#include "nucleo_fixture.h"

#include "link/serial_link.h"
#include "ui/simulador.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

using namespace qx4;

namespace {

// True while the process runs (a zombie whose parent has not reaped it has ended).
bool Vivo(qint64 pid)
{
#if defined(Q_OS_LINUX)
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = f.readAll();
    const qsizetype k = s.lastIndexOf(')');
    return k >= 0 && k + 2 < s.size() && s[k + 2] != 'Z' && s[k + 2] != 'X';
#elif defined(Q_OS_UNIX)
    return ::kill(pid_t(pid), 0) == 0;
#else
    Q_UNUSED(pid);
    return false;
#endif
}

// The program as the kill test needs it: a process that starts the simulator, says where it
// is, and waits to be killed.
int Hijo(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Simulador s;
    QString error;
    if (!s.Iniciar(QStringLiteral(QX4_BIN_DIR), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld %s\n", static_cast<long long>(s.Pid()), qPrintable(s.Dispositivo()));
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class tst_simulador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void conectaYTermina()
    {
        Simulador s;
        QString error;
        QVERIFY2(s.Iniciar(QStringLiteral(QX4_BIN_DIR), &error), qPrintable(error));
        const QString dispositivo = s.Dispositivo();
        QVERIFY(QFileInfo::exists(dispositivo));
        const qint64 pid = s.Pid();
        QVERIFY(pid > 0);

        // The program's link on the device: the unit identifies itself as a type 4.
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        n.enlace->EstablecerDispositivo(dispositivo);
        n.enlace->AbrirPuerto(1);
        QVERIFY(n.g.puerto_abierto);
        QTRY_VERIFY_WITH_TIMEOUT(n.vivo().equipo_responde, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(int(n.g.muestras_por_segundo), 200, 10000);
        QCOMPARE(int(n.vivo().tipo_equipo), 4);
        n.enlace->AbrirPuerto(0);

        s.Terminar();
        QVERIFY(!s.Activo());
        QVERIFY(s.Dispositivo().isEmpty());
        // Bounds, not timings: a loaded machine or a sanitized build takes its time to notice.
        QTRY_VERIFY_WITH_TIMEOUT(!Vivo(pid), 30000);
        // With the simulator gone the kernel has closed its side of the device. Whether the path
        // is still there says nothing: a pseudo-terminal's number is handed out again at once,
        // and another program (another test's simulated unit) may hold it by now.
    }

    void terminaConElObjeto()
    {
        qint64 pid = 0;
        {
            Simulador s;
            QVERIFY(s.Iniciar(QStringLiteral(QX4_BIN_DIR), nullptr));
            pid = s.Pid();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!Vivo(pid), 10000);
    }

    void noArranca_data()
    {
        QTest::addColumn<bool>("sin_programa");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("no simulator in the folder") << true << QStringList() << "was not found";
        QTest::newRow("simulator refuses its options") << false << QStringList{"--type", "9"} << "ended at start";
    }

    void noArranca()
    {
        QFETCH(bool, sin_programa);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, motivo);
        QTemporaryDir vacia;
        Simulador s;
        if (!argumentos.isEmpty())
            s.argumentos = argumentos;
        QString error;
        QVERIFY(!s.Iniciar(sin_programa ? vacia.path() : QStringLiteral(QX4_BIN_DIR), &error));
        QVERIFY2(error.contains(motivo), qPrintable(error));
        QVERIFY(!s.Activo());
        QVERIFY(s.Dispositivo().isEmpty());
    }

    void terminaAlMatarElPrograma()
    {
#if !defined(Q_OS_UNIX)
        QSKIP("pseudo-terminals need a POSIX system");
#else
        QProcess programa;
        programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programa.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hijo")});
        QVERIFY(programa.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(programa.canReadLine() || programa.state() != QProcess::Running, 15000);
        const QList<QByteArray> linea = programa.readLine().trimmed().split(' ');
        QCOMPARE(linea.size(), 2);
        const qint64 pid = linea[0].toLongLong();
        const QString dispositivo = QString::fromLocal8Bit(linea[1]);
        QVERIFY(Vivo(pid));
        QVERIFY(QFileInfo::exists(dispositivo));

        programa.kill(); // SIGKILL: no destructor runs in the program
        QVERIFY(programa.waitForFinished(10000));
        QCOMPARE(programa.exitStatus(), QProcess::CrashExit);
        // Bounds, not timings: a loaded machine or a sanitized build takes its time to notice.
        QTRY_VERIFY_WITH_TIMEOUT(!Vivo(pid), 30000);
        // With the simulator gone the kernel has closed its side of the device. Whether the path
        // is still there says nothing: a pseudo-terminal's number is handed out again at once,
        // and another program (another test's simulated unit) may hold it by now.
#endif
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--hijo") == 0)
        return Hijo(argc, argv);
    QCoreApplication app(argc, argv);
    tst_simulador t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_simulador.moc"
