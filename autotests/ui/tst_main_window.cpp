// The program's main window: start-up with an empty settings store, and Ctrl+Q writing the
// defaults back.
#include "app/core.h"
#include "base/settings_store.h"
#include "link/serial_link.h"
#include "ui/frm_main.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace qx4;

class tst_main_window : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arranqueYSalida();
    void conectaConElEquipo();
};

void tst_main_window::arranqueYSalida()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("QX4.ini"));
    {
        AlmacenAjustes a(ini);
        Nucleo n(QStringLiteral(QX4_DATA_DIR), a);
        QVERIFY(n.CargarTablas());
        frmMain w(n);
        QVERIFY(w.Arrancar(QString()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("VELTRAMOX QX-4 VERSION 3.0"));
        auto *salir = w.findChild<QAction *>(QStringLiteral("mnSalir"));
        QVERIFY(salir);
        QCOMPARE(salir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!w.isVisible());
    }
    QSettings s(ini, QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("main/banco")).toString(), QStringLiteral("QDR10"));
    QCOMPARE(s.value(QStringLiteral("main/inercia")).toString(), QStringLiteral("4.6"));
    QCOMPARE(s.value(QStringLiteral("main/dientes")).toString(), QStringLiteral("110"));
    QCOMPARE(s.value(QStringLiteral("main/commport")).toString(), QStringLiteral("2"));
    QCOMPARE(s.value(QStringLiteral("main/option")).toString(), QStringLiteral("1"));
    QCOMPARE(s.value(QStringLiteral("main/filtrov")).toString(), QStringLiteral("2"));
    QCOMPARE(s.value(QStringLiteral("main/vehiculo")).toString(), QStringLiteral("-1"));
    QCOMPARE(s.value(QStringLiteral("menu/idioma")).toString(), QStringLiteral("English"));
    QCOMPARE(s.value(QStringLiteral("menu/normas")).toString(), QStringLiteral("1"));
    QCOMPARE(s.value(QStringLiteral("scale/max_rpm2")).toString(), QStringLiteral("8000"));
}

void tst_main_window::conectaConElEquipo()
{
    // The program given one device (--port) opens it at start-up, stops a unit that may still be
    // streaming, and shows the unit as connected once it has identified itself.
    QProcess sim;
    sim.setProgram(QStringLiteral(QX4_BIN_DIR "/qx4-sim"));
    sim.setArguments({QStringLiteral("--type"), QStringLiteral("4")});
    sim.start();
    QVERIFY(sim.waitForStarted(10000));
    while (!sim.canReadLine())
        QVERIFY(sim.waitForReadyRead(10000));
    const QString dispositivo = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY(!dispositivo.isEmpty());

    QTemporaryDir dir;
    AlmacenAjustes a(dir.filePath(QStringLiteral("QX4.ini")));
    Nucleo n(QStringLiteral(QX4_DATA_DIR), a);
    QVERIFY(n.CargarTablas());
    n.enlace->EstablecerDispositivo(dispositivo);
    {
        frmMain w(n);
        QVERIFY(w.Arrancar(QString()));
        QVERIFY(n.g.puerto_abierto);
        auto *panel = w.findChild<QLabel *>(QStringLiteral("estado4"));
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(panel->text(), n.T(172), 15000);
        QCOMPARE(int(n.tipo_equipo), 4);
        QCOMPARE(int(n.g.muestras_por_segundo), 200);
        // The channel list asked for at start-up has rebuilt the channel menu.
        QTRY_VERIFY_WITH_TIMEOUT(n.enlace->lista_canales_recibida, 15000);
        QVERIFY(n.g.canales.startsWith(QStringLiteral("01")));
        w.close();
    }
    sim.write("quit\n");
    QVERIFY(sim.waitForFinished(10000));
}

QTEST_MAIN(tst_main_window)
#include "tst_main_window.moc"
