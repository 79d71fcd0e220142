// The core's one start-up path and the steps a caller puts into it: the caller's settings for
// its own run win over the settings file, a caller that stops half-way leaves the rest undone,
// and the recovery of the journals comes after every step, in the test folder they chose.
#include "app/core.h"
#include "base/settings_store.h"
#include "compute/units.h"
#include "runs/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qx4;

namespace {

// A core on the program's tables and a settings file of these contents.
struct Programa {
    QTemporaryDir dir;
    std::unique_ptr<AlmacenAjustes> ajustes;
    std::unique_ptr<Nucleo> n;
    explicit Programa(const QByteArray &ini)
    {
        const QString fichero = dir.filePath(QStringLiteral("settings.ini"));
        QFile f(fichero);
        if (f.open(QIODevice::WriteOnly))
            f.write(ini);
        f.close();
        ajustes = std::make_unique<AlmacenAjustes>(fichero);
        n = std::make_unique<Nucleo>(QStringLiteral(QX4_DATA_DIR), *ajustes);
    }
};

// A journal of a run that a kill ended after 300 roller samples.
bool JournalMatado(const QString &carpeta, const QString &nombre)
{
    Diario j;
    QString e;
    if (!j.Abrir(Diario::Ruta(carpeta, nombre), &e))
        return false;
    j.Cabecera("VELTRAMOX-3 VFEB-9-2005\r\nversion=3.0\r\nf0=50\r\ndiameter=318\r\ninertia=4.7\r\n"
               "ratio=0\r\nchannels=0\r\nlenght=0\r\n");
    for (int i = 0; i < 300; ++i)
        j.Anotar(i, 0, float(300 + 5 * i));
    j.Cerrar();
    return true;
}

} // namespace

class tst_arranque : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // What ajustar changes before it goes on is what the subsystems are prepared with, as a
    // settings file saying it would have them.
    void ajustesDelLlamador()
    {
        Programa archivo("[main]\nescalapot=1\n");
        QVERIFY(archivo.n->Arrancar({QString(), false}));
        Programa p("[main]\nescalapot=0\n");
        Nucleo::Pasos pasos;
        pasos.ajustar = [&](const std::function<void()> &seguir) {
            QCOMPARE(p.n->g.escalapot, int16_t(0)); // the settings file has been read
            p.n->g.escalapot = 1;
            seguir();
        };
        QVERIFY(p.n->Arrancar({QString(), false}, pasos));
        QCOMPARE(p.n->g.escalapot, int16_t(1));
        QCOMPARE(p.n->unidades->unidad_pot, archivo.n->unidades->unidad_pot);
        Programa sin("[main]\nescalapot=0\n");
        QVERIFY(sin.n->Arrancar({QString(), false}));
        QVERIFY(sin.n->unidades->unidad_pot != archivo.n->unidades->unidad_pot);
    }

    // The steps in their order, each once: the recovery last, in the folder tras_tablas chose;
    // a second call of seguir does nothing.
    void ordenDeLosPasos()
    {
        Programa p("[main]\nensayo=RUN_01\n");
        const QString carpeta = p.dir.filePath(QStringLiteral("tests"));
        QVERIFY(QDir().mkpath(carpeta));
        QVERIFY(JournalMatado(carpeta, QStringLiteral("RUN_01")));
        const QString diario = Diario::Ruta(carpeta, QStringLiteral("RUN_01"));
        QStringList pasados;
        Nucleo::Pasos pasos;
        pasos.tras_tablas = [&] {
            pasados << QStringLiteral("tras_tablas");
            p.n->g.path = carpeta;
        };
        pasos.ajustar = [&](const std::function<void()> &seguir) {
            pasados << QStringLiteral("ajustar");
            seguir();
            seguir();
        };
        pasos.antes_de_tabla = [&] {
            pasados << QStringLiteral("antes_de_tabla");
            QVERIFY(QFileInfo::exists(diario)); // not recovered yet
        };
        QVERIFY(p.n->Arrancar({}, pasos));
        QCOMPARE(pasados, (QStringList{QStringLiteral("tras_tablas"), QStringLiteral("ajustar"), QStringLiteral("antes_de_tabla")}));
        QCOMPARE(p.n->ultimos_recuperados.size(), 1);
        QCOMPARE(QFileInfo(p.n->ultimos_recuperados[0]).absolutePath(), QFileInfo(carpeta).absoluteFilePath());
        QVERIFY(!QFileInfo::exists(diario));
        // The next run does not take the recovered run's name.
        QVERIFY(p.n->g.ensayo != QStringLiteral("RUN_01"));
    }

    // A caller that does not go on (its options were wrong) leaves the subsystems and the
    // recovery undone; the journal stays for the next start.
    void sinSeguir()
    {
        Programa p("[main]\nensayo=RUN_01\n");
        const QString carpeta = p.dir.filePath(QStringLiteral("tests"));
        QVERIFY(QDir().mkpath(carpeta));
        QVERIFY(JournalMatado(carpeta, QStringLiteral("RUN_01")));
        bool tabla = false;
        Nucleo::Pasos pasos;
        pasos.tras_tablas = [&] { p.n->g.path = carpeta; };
        pasos.ajustar = [](const std::function<void()> &) {};
        pasos.antes_de_tabla = [&] { tabla = true; };
        QVERIFY(p.n->Arrancar({}, pasos));
        QVERIFY(!tabla);
        QVERIFY(p.n->ultimos_recuperados.isEmpty());
        QVERIFY(QFileInfo::exists(Diario::Ruta(carpeta, QStringLiteral("RUN_01"))));
    }

    // The tables come first: when they cannot be read, no step of the caller's runs.
    void sinTablasNingunPaso()
    {
        QTemporaryDir vacia;
        AlmacenAjustes a(vacia.filePath(QStringLiteral("settings.ini")));
        Nucleo n(vacia.path(), a);
        bool alguno = false;
        Nucleo::Pasos pasos;
        pasos.tras_tablas = [&] { alguno = true; };
        pasos.ajustar = [&](const std::function<void()> &) { alguno = true; };
        QVERIFY(!n.Arrancar({QString(), false}, pasos));
        QVERIFY(!alguno);
    }
};

QTEST_GUILESS_MAIN(tst_arranque)
#include "tst_arranque.moc"
