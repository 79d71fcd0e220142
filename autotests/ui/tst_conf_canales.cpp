// The channel editor through its real controls: edits round trip through channels.ini, Esc
// writes nothing, a file that cannot be written is reported and the old one stays.
#include "configuracion_fixture.h"

#include "base/channel_table.h"
#include "ui/frm_conf_canales.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace qx4;

class tst_conf_canales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void idaYVuelta_data();
    void idaYVuelta();
    void escapeNoEscribe();
    void ficheroQueNoSeGuarda();

private:
    static QByteArray Leer(const QString &f)
    {
        QFile x(f);
        return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray();
    }
};

void tst_conf_canales::idaYVuelta_data()
{
    QTest::addColumn<int>("canal");
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("leido"); // the field as the file reads back
    QTest::newRow("name") << 4 << 1 << "EGT front" << "EGT front";
    QTest::newRow("name with a field separator") << 4 << 1 << "EGT|1" << "EGT/1";
    QTest::newRow("name with a comma") << 5 << 1 << "EGT, rear" << "EGT  rear";
    QTest::newRow("unit") << 9 << 2 << "mV" << "mV";
    QTest::newRow("maximum") << 4 << 3 << "1300" << "1300";
    QTest::newRow("factor typed with a comma") << 9 << 4 << "0,25" << "0.25";
    QTest::newRow("factor 0 reads as 0.1") << 9 << 4 << "0" << "0.1";
    QTest::newRow("decimals rounded") << 9 << 5 << "2.6" << "3";
    QTest::newRow("letters are not typed into a number") << 4 << 3 << "1x2" << "12";
    QTest::newRow("load cell factor") << 12 << 4 << "0.5" << "0.5";
}

void tst_conf_canales::idaYVuelta()
{
    QFETCH(int, canal);
    QFETCH(int, campo);
    QFETCH(QString, tecleado);
    QFETCH(QString, leido);
    ProgramaPrueba p;
    const QString fichero = QDir(p.programa).filePath(QStringLiteral("channels.ini"));
    frmConfCanales d(p.n());
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto *grd = d.findChild<QTableWidget *>(QStringLiteral("grd"));
    QCOMPARE(grd->rowCount(), p.n().canal.num_canales + 1);
    QCOMPARE(grd->currentRow(), 0);
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtDatos0"))->text(), QStringLiteral("0"));
    // The roller channel is recorded: its marker is set.
    QVERIFY(!grd->item(0, 1)->text().isEmpty());

    grd->setFocus();
    grd->setCurrentCell(canal, 2);
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtDatos0"))->text(), p.n().canal.codigo_canal[size_t(canal)]);
    // Enter in the grid goes to the name box.
    QTest::keyClick(grd, Qt::Key_Return);
    QVERIFY(d.findChild<QLineEdit *>(QStringLiteral("txtDatos1"))->hasFocus());
    QVERIFY(d.findChild<QLineEdit *>(QStringLiteral("txtDatos0"))->isReadOnly());
    QVERIFY(PonerControl(&d, QStringLiteral("txtDatos%1").arg(campo), tecleado));
    if (campo == 1)
        QCOMPARE(grd->item(canal, 2)->text(), leido);
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY2(p.registro().isEmpty(), qPrintable(p.registro().join(u'|')));

    // The file read again gives the edit and every other field unchanged.
    TablaCanales t;
    QVERIFY(LeerCanales(t, fichero, p.n().ajustes).ok);
    QCOMPARE(t.num_canales, p.n().canal.num_canales);
    const QString linea = LineaCanal(t, canal);
    QCOMPARE(linea.split(u'|').value(campo), leido);
    for (int c = 0; c <= t.num_canales; ++c)
        QCOMPARE(LineaCanal(t, c), LineaCanal(p.n().canal, c));
    if (p.n().canal.codigo_canal[size_t(canal)] == u"I" && campo == 4)
        QCOMPARE(p.n().ajustes.GetSetting(QStringLiteral("channels"), QStringLiteral("I_factor")), leido);
}

void tst_conf_canales::escapeNoEscribe()
{
    ProgramaPrueba p;
    const QString fichero = QDir(p.programa).filePath(QStringLiteral("channels.ini"));
    const QByteArray antes = Leer(fichero);
    frmConfCanales d(p.n());
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.findChild<QTableWidget *>(QStringLiteral("grd"))->setCurrentCell(2, 2);
    QVERIFY(PonerControl(&d, QStringLiteral("txtDatos1"), QStringLiteral("Shaft power")));
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(Leer(fichero), antes);
    // The validated edit stays in memory until the file is read again.
    QCOMPARE(p.n().canal.nombre_canal[2], QStringLiteral("Shaft power"));
}

void tst_conf_canales::ficheroQueNoSeGuarda()
{
    ProgramaPrueba p;
    // A program folder where channels.ini cannot be replaced: its name is taken by a folder
    // (permissions would not stop a test run as root).
    const QString fichero = QDir(p.programa).filePath(QStringLiteral("channels.ini"));
    QVERIFY(QFile::remove(fichero));
    QVERIFY(QDir().mkpath(QDir(fichero).filePath(QStringLiteral("inside"))));
    frmConfCanales d(p.n());
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QVERIFY(PonerControl(&d, QStringLiteral("txtDatos1"), QStringLiteral("Roller")));
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(p.registro().size(), 1);
    QVERIFY2(p.registro().first().contains(QStringLiteral("could not be saved")), qPrintable(p.registro().first()));
    QVERIFY(QFileInfo(QDir(fichero).filePath(QStringLiteral("inside"))).isDir());
}

QTEST_MAIN(tst_conf_canales)
#include "tst_conf_canales.moc"
