// The settings record: defaults of a fresh store, conversions, the load/save asymmetries that
// users rely on, and the busy guard.
#include "base/global_state.h"
#include "base/settings_store.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace qx4;

// Checks what CargarINI makes of a settings file and what GuardarINI leaves in it. Each test
// starts with a new temporary folder, puts text into the ini file or saves a GlobalState there,
// loads it and compares fields or raw keys. Together they fix the defaults, the repair of values
// out of range, which of two keys wins when a setting is stored in both "main" and "menu", and
// that nothing is saved while the state is marked busy. The folder is the only thing the tests
// share, and it is replaced before each of them.
class tst_settings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt calls this before each test function and before each data row, so the file from ini()
    // does not exist yet when a test begins.
    void init();
    void almacenVacio();
    void conversiones_data();
    void conversiones();
    void leerSiNo_data();
    void leerSiNo();
    void menuCanales();
    void celulaDeCargaSobreviveAlReinicio();
    void clavesDeVersionesAnteriores_data();
    void clavesDeVersionesAnteriores();
    void clavesEscritasNoLeidas();
    void ocupadoNoEscribe();
    void idaYVuelta();
    void normaYCeroRetardo();

private:
    QString ini() const { return dir_->filePath(QStringLiteral("QX4.ini")); }
    // Giving it a new folder deletes the old one with its files, so stores on the old file should
    // be gone by then.
    std::unique_ptr<QTemporaryDir> dir_;
};

void tst_settings::init() { dir_ = std::make_unique<QTemporaryDir>(); }

void tst_settings::almacenVacio()
{
    AlmacenAjustes a(ini());
    GlobalState g;
    // Presets() comes before the load, as the values below are what the two give together. The
    // other tests load without it.
    g.Presets();
    CargarINI(g, a);
    QCOMPARE(g.banco, QStringLiteral("QDR10"));
    QCOMPARE(g.inercia_banco, 4.6f);
    QCOMPARE(int(g.dientes), 110);
    QCOMPARE(g.diametro, 325.0f);
    QCOMPARE(int(g.prescalar), 16);
    QCOMPARE(g.maxensayo, 5000);
    QCOMPARE(int(g.commport), 2);
    QCOMPARE(g.idioma, QStringLiteral("English"));
    QCOMPARE(g.canales, QStringLiteral("0"));
    QCOMPARE(g.optX, 1);
    QCOMPARE(g.ensayo, QStringLiteral("TEST_001"));
    QCOMPARE(g.des, 1.01f);
    QCOMPARE(g.filtrov, 2.0f);
    QCOMPARE(g.filtro, 7.0f);
    QCOMPARE(int(g.loadcell), 0); // a fresh store has no load cell, as before
    QCOMPARE(int(g.vehiculo), -1);
    QCOMPARE(int(g.chkNorma), 1);
    QCOMPARE(int(g.chkRPM), 1);
    QCOMPARE(int(g.chkTermopar), 0);
    QCOMPARE(g.columnas[4], QStringLiteral("A"));
    // An unused column holds one blank, not an empty string.
    QCOMPARE(g.columnas[5], QStringLiteral(" "));
    // Stays 0 with optX at 1; the rows of conversiones show option 2 moving it.
    QCOMPARE(g.origen_x, 0);
    QCOMPARE(int(g.ocupado), 0);
}

void tst_settings::conversiones_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<double>("esperado");
    // 2 is the lowest value a load accepts for filtrov: 1.5 is raised to it, and text that is no
    // number ends there too.
    QTest::newRow("filtrov below 2") << "main/filtrov" << "1.5" << "filtrov" << 2.0;
    QTest::newRow("filtrov unreadable") << "main/filtrov" << "abc" << "filtrov" << 2.0;
    QTest::newRow("mulrpm 0") << "main/mulrpm" << "0" << "mulrpm" << 1.0;
    QTest::newRow("mulrpm unreadable") << "main/mulrpm" << "x" << "mulrpm" << 1.0;
    // The half goes to the even neighbour, so 110.5 loads as 110 and not 111.
    QTest::newRow("integer rounds to even") << "main/dientes" << "110.5" << "dientes" << 110.0;
    QTest::newRow("inertia text") << "main/inercia" << "5.25kg" << "inercia" << 5.25;
    // The field keeps what a new GlobalState holds, -1, and not the 1 that an empty store gives.
    QTest::newRow("option out of range keeps default") << "main/option" << "7" << "optX" << -1.0;
    // Option 2 takes the origin from scale/min_rpm1, which the test sets to 300.
    QTest::newRow("rpm option moves the origin") << "main/option" << "2" << "origen_x" << 300.0;
}

void tst_settings::conversiones()
{
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    QFETCH(QString, variable);
    QFETCH(double, esperado);
    {
        // Written with plain QSettings so that the text reaches the load as it stands. The end of
        // the block destroys the object, which flushes the file before the store opens it.
        QSettings s(ini(), QSettings::IniFormat);
        s.setValue(clave, valor);
        s.setValue(QStringLiteral("scale/min_rpm1"), QStringLiteral("300"));
    }
    AlmacenAjustes a(ini());
    GlobalState g;
    CargarINI(g, a);
    // A name that matches none of the others falls through to origen_x, so a new variable needs
    // its own branch. The expected values are exact as floats, so widening them to double changes
    // nothing.
    const double v = variable == u"filtrov" ? g.filtrov
                   : variable == u"mulrpm" ? g.mulrpm
                   : variable == u"dientes" ? g.dientes
                   : variable == u"inercia" ? g.inercia_banco
                   : variable == u"optX" ? g.optX
                                           : g.origen_x;
    QCOMPARE(v, esperado);
}

// True for exactly "SI" in capitals or for a number other than 0. "True" is neither and reads as
// false, while 0.5 is true because it is not rounded to an integer first.
void tst_settings::leerSiNo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valor");
    QTest::newRow("SI") << "SI" << true;
    QTest::newRow("si") << "si" << false;
    QTest::newRow("True") << "True" << false;
    QTest::newRow("-1") << "-1" << true;
    QTest::newRow("2") << "2" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("0.5") << "0.5" << true;
}

void tst_settings::leerSiNo()
{
    QFETCH(QString, texto);
    QFETCH(bool, valor);
    QCOMPARE(LeerSiNo(texto), valor);
}

// The text "12" ticks entries 1 and 2 and also 12, whose number occurs in it, but not 3 or 13.
// Entry 0 ends up ticked although the text has no 0.
void tst_settings::menuCanales()
{
    {
        QSettings s(ini(), QSettings::IniFormat);
        s.setValue(QStringLiteral("menu/canales"), QStringLiteral("12"));
    }
    AlmacenAjustes a(ini());
    GlobalState g;
    // The list must have its size before the load, which ticks entries that are already there: 14
    // gives the indices 0 to 13.
    g.mnCanal.resize(14);
    for (size_t i = 1; i < g.mnCanal.size(); ++i)
        g.mnCanal[i].existe = true;
    g.mnCanal[5].checked = true; // never unticked by loading
    CargarINI(g, a);
    QVERIFY(g.mnCanal[1].checked);
    QVERIFY(g.mnCanal[2].checked);
    QVERIFY(g.mnCanal[12].checked);
    QVERIFY(!g.mnCanal[3].checked);
    QVERIFY(!g.mnCanal[13].checked);
    QVERIFY(g.mnCanal[5].checked);
    QVERIFY(g.mnCanal[0].checked);
}

void tst_settings::celulaDeCargaSobreviveAlReinicio()
{
    // What the operator sets is what the next start finds, and older versions, which read
    // menu/celula, find it too.
    for (Flag v : {Flag(-1), Flag(0), Flag(1)}) {
        // The three values run inside one test function, where Qt calls init() only once; without
        // this call the second value would start from the file of the first.
        init();
        AlmacenAjustes a(ini());
        GlobalState g;
        CargarINI(g, a);
        g.loadcell = v;
        GuardarINI(g, a);
        a.Sincronizar();
        QCOMPARE(a.GetSetting(QStringLiteral("main"), QStringLiteral("loadcell")), QString::number(v));
        QCOMPARE(a.GetSetting(QStringLiteral("menu"), QStringLiteral("celula")), QString::number(v));
        GlobalState g2;
        CargarINI(g2, a);
        // Compared as set or not set, so 1 may come back as -1.
        QCOMPARE(g2.loadcell != 0, v != 0);
    }
}

// The loadcell, column and step values are what a load must find in files holding one or both
// places of a setting. For the columns and rpm_step "menu" wins over "main"; for the load cell
// main/loadcell wins and menu/celula counts only when it is absent, so loadcell=-1 with celula=0
// loads as set.
void tst_settings::clavesDeVersionesAnteriores_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("loadcell");
    QTest::addColumn<QString>("column4");
    QTest::addColumn<QString>("column5");
    QTest::addColumn<int>("rpm_step");
    QTest::newRow("fresh store") << QByteArray() << 0 << "A" << " " << 0;
    QTest::newRow("old store: main only") << QByteArray("[main]\ncolumn4=B\ncolumn5=C\nrpm_step=2\n") << 0 << "B" << "C" << 2;
    // The -1 stands for "set"; the test does not compare the number itself.
    QTest::newRow("old store: menu/celula only") << QByteArray("[menu]\ncelula=1\n") << -1 << "A" << " " << 0;
    QTest::newRow("main/loadcell written wins over menu/celula")
        << QByteArray("[main]\nloadcell=-1\n[menu]\ncelula=0\n") << -1 << "A" << " " << 0;
    QTest::newRow("menu wins over main") << QByteArray("[main]\ncolumn4=B\nrpm_step=2\n[menu]\ncolumn4=D\nrpm_step=1\n")
                                         << 0 << "D" << " " << 1;
    // The report's column 5 as the configuration wrote it, not as an older version left it.
    QTest::newRow("menu/column5 wins over main/column5")
        << QByteArray("[main]\ncolumn5=C\n[menu]\ncolumn5=J\n") << 0 << "A" << "J" << 0;
}

void tst_settings::clavesDeVersionesAnteriores()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, loadcell);
    QFETCH(QString, column4);
    QFETCH(QString, column5);
    QFETCH(int, rpm_step);
    {
        // this-> is needed because the fetched column ini hides the method of that name. The file
        // closes at the end of the block, before the store reads it.
        QFile f(this->ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    AlmacenAjustes a(this->ini());
    GlobalState g;
    CargarINI(g, a);
    QCOMPARE(g.loadcell != 0, loadcell != 0);
    QCOMPARE(g.columnas[4], column4);
    QCOMPARE(g.columnas[5], column5);
    QCOMPARE(int(g.rpm_step), rpm_step);
}

// The columns and rpm_step are saved under both "menu" and "main" and load again, while comentario
// is saved but comes back empty.
void tst_settings::clavesEscritasNoLeidas()
{
    AlmacenAjustes a(ini());
    GlobalState g;
    CargarINI(g, a);
    g.columnas[4] = QStringLiteral("B");
    g.rpm_step = 3;
    g.comentario = QStringLiteral("hello");
    GuardarINI(g, a);
    QCOMPARE(a.GetSetting(QStringLiteral("menu"), QStringLiteral("column4")), QStringLiteral("B"));
    QCOMPARE(a.GetSetting(QStringLiteral("menu"), QStringLiteral("rpm_step")), QStringLiteral("3"));
    QCOMPARE(a.GetSetting(QStringLiteral("main"), QStringLiteral("comentario")), QStringLiteral("hello"));
    QCOMPARE(a.GetSetting(QStringLiteral("menu"), QStringLiteral("des")), QStringLiteral("1.01"));
    // Only its presence is checked, not its value.
    QVERIFY(a.Contiene(QStringLiteral("main"), QStringLiteral("t_muestreo_max")));
    // Older versions read them from "main".
    QCOMPARE(a.GetSetting(QStringLiteral("main"), QStringLiteral("column4")), QStringLiteral("B"));
    QCOMPARE(a.GetSetting(QStringLiteral("main"), QStringLiteral("rpm_step")), QStringLiteral("3"));
    GlobalState g2;
    CargarINI(g2, a);
    QCOMPARE(g2.columnas[4], QStringLiteral("B"));
    QCOMPARE(int(g2.rpm_step), 3);
    QCOMPARE(g2.comentario, QString());
}

// With ocupado other than 0 GuardarINI must return without writing, so a store that began empty
// still has no keys in "main" or "menu".
void tst_settings::ocupadoNoEscribe()
{
    AlmacenAjustes a(ini());
    GlobalState g;
    g.ocupado = -1;
    GuardarINI(g, a);
    QVERIFY(a.Claves(QStringLiteral("main")).isEmpty());
    QVERIFY(a.Claves(QStringLiteral("menu")).isEmpty());
}

void tst_settings::idaYVuelta()
{
    // What the program writes on close is what it reads at the next start.
    AlmacenAjustes a(ini());
    GlobalState g;
    CargarINI(g, a);
    g.banco = QStringLiteral("QDR20");
    g.inercia_banco = 12.75f;
    g.ratio = 52.5f;
    g.optX = 2;
    g.chkNorma = 0;
    g.imperial = -1;
    g.MAX_RPM2 = 9500;
    // A stored 0 is a real value and must not be replaced by the default of 7.
    g.filtro = 0;
    g.path = QStringLiteral("/home/op/runs/");
    GuardarINI(g, a);
    // Brings the file up to date before a second store opens it, since the first one is still
    // alive.
    a.Sincronizar();
    AlmacenAjustes b(ini());
    GlobalState h;
    CargarINI(h, b);
    QCOMPARE(h.banco, g.banco);
    QCOMPARE(h.inercia_banco, g.inercia_banco);
    QCOMPARE(h.ratio, g.ratio);
    QCOMPARE(h.optX, 2);
    QCOMPARE(int(h.chkNorma), 0);
    QCOMPARE(int(h.imperial), -1);
    QCOMPARE(h.MAX_RPM2, 9500);
    QCOMPARE(h.filtro, 0.0f);
    QCOMPARE(h.path, g.path);
    // Left alone above, so it shows that a setting nobody changed also keeps its default through
    // the save.
    QCOMPARE(h.filtrov, 2.0f);
}

// The correction standard and the zero-lag evaluation: the classic correction and the causal
// evaluation by default, kept across a save.
void tst_settings::normaYCeroRetardo()
{
    AlmacenAjustes a(ini());
    GlobalState g;
    CargarINI(g, a);
    QCOMPARE(g.norma, QStringLiteral("iso1585"));
    QCOMPARE(int(g.cero_retardo), 0);
    g.norma = QStringLiteral("din70020");
    g.cero_retardo = 1;
    GuardarINI(g, a);
    a.Sincronizar();
    QCOMPARE(a.GetSetting(QStringLiteral("menu"), QStringLiteral("norma")), QStringLiteral("din70020"));
    // Stands for a name typed by hand: the load trims the blanks and lowers the case, so "
    // SAE-J1349 " becomes "sae-j1349" and can be compared as plain text.
    a.SaveSetting(QStringLiteral("menu"), QStringLiteral("norma"), QStringLiteral(" SAE-J1349 "));
    GlobalState g2;
    CargarINI(g2, a);
    QCOMPARE(g2.norma, QStringLiteral("sae-j1349"));
    QVERIFY(g2.cero_retardo != 0);
}

// Runs without any application object; the stores here are given full file paths.
QTEST_APPLESS_MAIN(tst_settings)
#include "tst_settings.moc"
