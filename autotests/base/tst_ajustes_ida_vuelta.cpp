// Every setting that GuardarINI writes and CargarINI reads comes back from a save and a load
// with a value other than its default (keys written but never read, and those whose read-back
// is being reworked elsewhere, are left to their own tests).
#include "base/global_state.h"
#include "base/numbers.h"
#include "base/settings_store.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

using namespace qx4;

namespace {

// Takes settings one at a time through a save and a load and checks that the changed value comes
// back. A table pairs each key with a function that changes its field in a GlobalState and one
// that reads the field as text. The data function turns the table into test rows by index. For
// each row the test loads the defaults, changes the one field, saves to a new ini file and loads
// that file into a second GlobalState. The rows share nothing but the table, which stays constant.
struct Clave {
    // Only labels the test row. GuardarINI and CargarINI decide which key is written and read, so
    // a wrong name here would not make the test fail.
    const char *nombre;
    std::function<void(GlobalState &)> poner; // a value other than the default
    // Text gives fields of different types one form to compare. Fields read with != 0 count only
    // as set or not set, so a flag saved as 1 and loaded as -1 is equal; those read without it,
    // such as chkNorma, must return the exact number.
    std::function<QString(const GlobalState &)> leer;
};

// T is deduced from the field, so a float goes to the float overload of TextoCorto and gives short
// text such as 410.5, without the digits that widening to double can bring out.
template <typename T>
QString Texto(T v) { return TextoCorto(v); }

// Built on the first call and kept until the program ends, so references into it stay valid and an
// index names the same row in the data function and in the test.
const std::vector<Clave> &Claves()
{
    // A new row needs a value that differs from the default as leer sees it and that the load does
    // not alter. vehiculo defaults to -1, so its row sets 0: a 1 would read as set both times.
    // filtrov takes 5 because a load raises values below 2, and option takes 2 because a number
    // out of range, such as 7, is not taken over.
    static const std::vector<Clave> c = {
        {"main/banco", [](GlobalState &g) { g.banco = QStringLiteral("BENCH7"); }, [](const GlobalState &g) { return g.banco; }},
        {"main/inercia", [](GlobalState &g) { g.inercia_banco = 3.25f; }, [](const GlobalState &g) { return Texto(g.inercia_banco); }},
        {"main/dientes", [](GlobalState &g) { g.dientes = 60; }, [](const GlobalState &g) { return Texto(g.dientes); }},
        {"main/diametro", [](GlobalState &g) { g.diametro = 410.5f; }, [](const GlobalState &g) { return Texto(g.diametro); }},
        {"main/prescalar", [](GlobalState &g) { g.prescalar = 8; }, [](const GlobalState &g) { return Texto(g.prescalar); }},
        {"main/vehiculo", [](GlobalState &g) { g.vehiculo = 0; }, [](const GlobalState &g) { return Texto(g.vehiculo != 0); }},
        {"main/parmotor", [](GlobalState &g) { g.parmotor = 0; }, [](const GlobalState &g) { return Texto(g.parmotor != 0); }},
        {"main/path", [](GlobalState &g) { g.path = QStringLiteral("/data/dyno/"); }, [](const GlobalState &g) { return g.path; }},
        {"main/ensayo", [](GlobalState &g) { g.ensayo = QStringLiteral("RUN_042"); }, [](const GlobalState &g) { return g.ensayo; }},
        {"main/temperatura", [](GlobalState &g) { g.temperatura = 31.5f; }, [](const GlobalState &g) { return Texto(g.temperatura); }},
        {"main/humedad", [](GlobalState &g) { g.humedad = 44; }, [](const GlobalState &g) { return Texto(g.humedad); }},
        {"main/presion", [](GlobalState &g) { g.presion = 987.5f; }, [](const GlobalState &g) { return Texto(g.presion); }},
        {"main/ratio", [](GlobalState &g) { g.ratio = 37.5f; }, [](const GlobalState &g) { return Texto(g.ratio); }},
        {"main/cc3", [](GlobalState &g) { g.cc3 = 998; }, [](const GlobalState &g) { return Texto(g.cc3); }},
        {"main/ieq", [](GlobalState &g) { g.ieq = 0.31f; }, [](const GlobalState &g) { return Texto(g.ieq); }},
        {"main/monoensayo", [](GlobalState &g) { g.monoensayo = 0; }, [](const GlobalState &g) { return Texto(g.monoensayo != 0); }},
        {"main/mulrpm", [](GlobalState &g) { g.mulrpm = 2.5f; }, [](const GlobalState &g) { return Texto(g.mulrpm); }},
        {"main/colores", [](GlobalState &g) { g.colores_impresora = 0; }, [](const GlobalState &g) { return Texto(g.colores_impresora != 0); }},
        {"main/maxensayo", [](GlobalState &g) { g.maxensayo = 12345; }, [](const GlobalState &g) { return Texto(g.maxensayo); }},
        {"main/memoria_mb", [](GlobalState &g) { g.memoria_mb = 512; }, [](const GlobalState &g) { return Texto(g.memoria_mb); }},
        {"main/commport", [](GlobalState &g) { g.commport = 5; }, [](const GlobalState &g) { return Texto(g.commport); }},
        {"main/escalapot", [](GlobalState &g) { g.escalapot = 3; }, [](const GlobalState &g) { return Texto(g.escalapot); }},
        {"main/ratio_rpm", [](GlobalState &g) { g.ratio_rpm = 4500; }, [](const GlobalState &g) { return Texto(g.ratio_rpm); }},
        {"main/option", [](GlobalState &g) { g.optX = 2; }, [](const GlobalState &g) { return Texto(g.optX); }},
        {"main/filtro", [](GlobalState &g) { g.filtro = 9; }, [](const GlobalState &g) { return Texto(g.filtro); }},
        {"main/filtrov", [](GlobalState &g) { g.filtrov = 5; }, [](const GlobalState &g) { return Texto(g.filtrov); }},
        {"scale/autoscale", [](GlobalState &g) { g.autoscale = 0; }, [](const GlobalState &g) { return Texto(g.autoscale != 0); }},
        {"scale/max_sec", [](GlobalState &g) { g.MAX_SEC = 17; }, [](const GlobalState &g) { return Texto(g.MAX_SEC); }},
        {"scale/max_par", [](GlobalState &g) { g.MAX_PAR = 23.5f; }, [](const GlobalState &g) { return Texto(g.MAX_PAR); }},
        {"scale/max_pot", [](GlobalState &g) { g.MAX_POT = 145; }, [](const GlobalState &g) { return Texto(g.MAX_POT); }},
        {"scale/max_rpm1", [](GlobalState &g) { g.MAX_RPM1 = 260; }, [](const GlobalState &g) { return Texto(g.MAX_RPM1); }},
        {"scale/max_rpm2", [](GlobalState &g) { g.MAX_RPM2 = 12000; }, [](const GlobalState &g) { return Texto(g.MAX_RPM2); }},
        {"scale/min_rpm1", [](GlobalState &g) { g.MIN_RPM1 = 40; }, [](const GlobalState &g) { return Texto(g.MIN_RPM1); }},
        {"scale/min_rpm2", [](GlobalState &g) { g.MIN_RPM2 = 2500; }, [](const GlobalState &g) { return Texto(g.MIN_RPM2); }},
        {"scale/max_rpm_motor", [](GlobalState &g) { g.MAX_RPM_MOTOR = 14000; }, [](const GlobalState &g) { return Texto(g.MAX_RPM_MOTOR); }},
        {"menu/auto_rpm", [](GlobalState &g) { g.auto_rpm = 4200; }, [](const GlobalState &g) { return Texto(g.auto_rpm); }},
        {"menu/normas", [](GlobalState &g) { g.chkNorma = 0; }, [](const GlobalState &g) { return Texto(g.chkNorma); }},
        {"menu/cilindrada", [](GlobalState &g) { g.chkCilindrada = 0; }, [](const GlobalState &g) { return Texto(g.chkCilindrada); }},
        {"menu/automatico", [](GlobalState &g) { g.automatico = -1; }, [](const GlobalState &g) { return Texto(g.automatico != 0); }},
        {"menu/warmup", [](GlobalState &g) { g.warmup = 0; }, [](const GlobalState &g) { return Texto(g.warmup != 0); }},
        {"menu/parada", [](GlobalState &g) { g.parada = -1; }, [](const GlobalState &g) { return Texto(g.parada != 0); }},
        {"menu/useclamp", [](GlobalState &g) { g.useclamp = 0; }, [](const GlobalState &g) { return Texto(g.useclamp != 0); }},
        {"menu/perdidas", [](GlobalState &g) { g.perdidas = -1; }, [](const GlobalState &g) { return Texto(g.perdidas != 0); }},
        {"menu/verrpm", [](GlobalState &g) { g.chkRPM = 0; }, [](const GlobalState &g) { return Texto(g.chkRPM); }},
        {"menu/vertermo", [](GlobalState &g) { g.chkTermopar = 1; }, [](const GlobalState &g) { return Texto(g.chkTermopar); }},
        {"menu/verlambda", [](GlobalState &g) { g.chkLambda = 1; }, [](const GlobalState &g) { return Texto(g.chkLambda); }},
        {"menu/canales", [](GlobalState &g) { g.canales = QStringLiteral("01AJ"); }, [](const GlobalState &g) { return g.canales; }},
        {"menu/idioma", [](GlobalState &g) { g.idioma = QStringLiteral("Spanish"); }, [](const GlobalState &g) { return g.idioma; }},
        {"menu/imperial", [](GlobalState &g) { g.imperial = -1; }, [](const GlobalState &g) { return Texto(g.imperial != 0); }},
        {"menu/logo", [](GlobalState &g) { g.logo = 0; }, [](const GlobalState &g) { return Texto(g.logo != 0); }},
        {"menu/apaisado", [](GlobalState &g) { g.apaisado = -1; }, [](const GlobalState &g) { return Texto(g.apaisado != 0); }},
    };
    return c;
}

} // namespace

class tst_ajustes_ida_vuelta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first row and points the standard paths at Qt's test locations, so that
    // nothing looked up there touches the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Only the index travels through the data column; the two functions stay in the table and need
    // no metatype of their own.
    void idaYVuelta_data()
    {
        // QFETCH looks the column up by this name and type, which is why the size_t index is cast
        // to int below.
        QTest::addColumn<int>("indice");
        for (size_t i = 0; i < Claves().size(); ++i)
            QTest::newRow(Claves()[i].nombre) << int(i);
    }

    void idaYVuelta()
    {
        QFETCH(int, indice);
        const Clave &c = Claves()[size_t(indice)];
        // A new folder for each row, removed with its files at the end, so no row can read what
        // another one saved.
        QTemporaryDir dir;
        GlobalState porDefecto;
        {
            // Nothing writes empty.ini beforehand, so the defaults compared against are those
            // CargarINI gives for missing keys.
            AlmacenAjustes vacio(dir.filePath(QStringLiteral("empty.ini")));
            CargarINI(porDefecto, vacio);
        }
        GlobalState g = porDefecto;
        c.poner(g);
        // Without this check a key that is never read would pass, since the default would come
        // back and match the default.
        QVERIFY2(c.leer(g) != c.leer(porDefecto), "the value set must differ from the default");
        const QString fichero = dir.filePath(QStringLiteral("s.ini"));
        {
            // The block ends the writing store before a second one opens the same file.
            // Sincronizar() is not called, so what GuardarINI wrote must be there for the next
            // store once this one is gone.
            AlmacenAjustes a(fichero);
            GuardarINI(g, a);
        }
        AlmacenAjustes b(fichero);
        // Loaded into a new state and not into g, where a key that CargarINI skipped would still
        // show the value set above.
        GlobalState leido;
        CargarINI(leido, b);
        QCOMPARE(c.leer(leido), c.leer(g));
    }
};

// Creates a QCoreApplication without any GUI, so the test needs no display.
QTEST_GUILESS_MAIN(tst_ajustes_ida_vuelta)
#include "tst_ajustes_ida_vuelta.moc"
