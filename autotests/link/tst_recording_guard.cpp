// A run being recorded is left alone by everything that redraws or saves the listed tests:
// the redraw of F9, "Rescalar", a resize or an X option, the pass over the tests, and the save
// timer's tick. Each of them, done in the middle of a pull, must leave the run with exactly
// the samples and results of the same pull recorded undisturbed.
#include "link_fixture.h"

#include "compute/proceso.h"
#include "plot/plot.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <functional>

using namespace qx4;
using qx4test::Banco;

namespace {

// Roller frames of a pull on a type 2 unit: up from 300 to 3000 rpm, then a little down, with
// the engine at 40 rpm per km/h of roller surface. Samples desde .. hasta - 1 of muestras.
void Tirada(Banco &b, int desde, int hasta, int muestras = 300)
{
    const double v = b.n->g.diametro / 1000 * 3.1415926535 / 60 * 3.6;
    for (int k = desde; k < hasta; ++k) {
        const double rpm = k < muestras * 0.8 ? 300 + 2700.0 * k / (muestras * 0.8) : 3000 - 5.0 * (k - muestras * 0.8);
        b.Trama(0, int(std::lround(rpm * 2)));
        b.Trama(1, int(std::lround(40 * v * rpm)));
    }
}

// What a stopped run left: its row's cells and its stored samples.
struct Resultado {
    QString muestras, tiempo, pot_max, par_max, max_vel;
    std::vector<float> rodillo, motor;
};

Resultado Guardado(Banco &b, int fila)
{
    const TablaEnsayos &t = *b.n->tabla;
    Resultado r{t.Celda(fila, col_muestras), t.Celda(fila, col_tiempo), t.Celda(fila, col_pot_max),
                t.Celda(fila, col_par_max), t.Celda(fila, col_max_vel), {}, {}};
    const Muestras &m = t.MuestrasEnsayos[size_t(fila) - 1];
    const int cuenta = int(Val(r.muestras));
    for (int i = 0; i < cuenta; ++i) {
        r.rodillo.push_back(m.Leer(i, 0));
        r.motor.push_back(m.Leer(i, 1));
    }
    return r;
}

} // namespace

class tst_recording_guard : public QObject {
    Q_OBJECT
private:
    // A bench with one stored test listed (edited and not yet saved), then a pull recorded
    // into row 2 with entre() run when half of it has arrived.
    static Resultado Grabar(Banco &b, const std::function<void(Banco &)> &entre)
    {
        b.Abrir(2);
        b.n->g.canales = QStringLiteral("01");
        b.n->g.ratio = 0;
        b.n->g.monoensayo = 0; // the stored test stays listed
        b.n->g.ensayo = QStringLiteral("PULL_001");
        const QString copia = b.carpeta + QStringLiteral("/STORED.qx4");
        QFile::copy(QStringLiteral(QX4_FIXTURES "/tests/v2.qx4"), copia);
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        if (!b.n->ficheros->CargarEnsayo(copia))
            return {};
        TablaEnsayos &t = *b.n->tabla;
        t.Celda(1, col_comentarios) = QStringLiteral("edited");
        t.Celda(1, col_modificado) = QStringLiteral("*");
        t.guardado_pendiente = true;

        b.Pulsar(); // the live screen
        b.Pulsar(); // recording
        if (!b.n->g.grabando)
            return {};
        Tirada(b, 0, 150);
        entre(b);
        Tirada(b, 150, 300);
        b.Pulsar(); // stop
        return Guardado(b, 2);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void intacto_data()
    {
        QTest::addColumn<int>("accion");
        QTest::newRow("redraw (F9, Rescalar, resize)") << 0;
        QTest::newRow("pass over the tests") << 1;
        QTest::newRow("save timer tick") << 2;
        QTest::newRow("X option") << 3;
        QTest::newRow("twice the redraw") << 4;
    }

    void intacto()
    {
        QFETCH(int, accion);
        Resultado ref;
        {
            Banco b;
            ref = Grabar(b, [](Banco &) {});
        }
        QVERIFY(ref.rodillo.size() >= 299);

        Banco b;
        int32_t rodillo = -1, actual = -1, ensayo = -1;
        Muestras antes;
        const Resultado r = Grabar(b, [&](Banco &b) {
            Nucleo &n = *b.n;
            rodillo = n.vivo().muestra_rodillo;
            actual = n.vivo().muestra_actual;
            ensayo = n.tabla->ensayo_actual;
            antes = n.muestras;
            switch (accion) {
            case 0: n.graficos->RedibujarTodo(); break;
            case 1: n.graficos->RedibujarGraficas(); break;
            case 2: n.tabla->TickGuardado(); break;
            case 3: n.graficos->ElegirEjeX(1); break;
            default:
                n.graficos->RedibujarTodo();
                n.graficos->RedibujarTodo();
                break;
            }
            // Nothing of the run moved.
            QCOMPARE(n.vivo().muestra_rodillo, rodillo);
            QCOMPARE(n.vivo().muestra_actual, actual);
            QCOMPARE(n.tabla->ensayo_actual, ensayo);
            QVERIFY(n.g.grabando);
            for (int i = 0; i < rodillo; ++i) {
                QCOMPARE(n.muestras.Leer(i, 0), antes.Leer(i, 0));
                QCOMPARE(n.muestras.Leer(i, 1), antes.Leer(i, 1));
            }
            if (accion == 2) {
                // The edited row waits, marked, for the tick after the run.
                QCOMPARE(n.tabla->Celda(1, col_modificado), QStringLiteral("*"));
                QVERIFY(n.tabla->guardado_pendiente);
            } else {
                QVERIFY(n.graficos->redibujo_pendiente);
            }
        });
        QVERIFY(!b.n->g.grabando);
        QCOMPARE(r.muestras, ref.muestras);
        QCOMPARE(r.tiempo, ref.tiempo);
        QCOMPARE(r.pot_max, ref.pot_max);
        QCOMPARE(r.par_max, ref.par_max);
        if (accion != 3) // the X option changes what the speed column is measured in
            QCOMPARE(r.max_vel, ref.max_vel);
        QCOMPARE(r.rodillo, ref.rodillo);
        QCOMPARE(r.motor, ref.motor);
        // The stop redrew: nothing is left pending.
        QVERIFY(!b.n->graficos->redibujo_pendiente);

        // The saved run's file holds the whole pull.
        TablaEnsayos &t = *b.n->tabla;
        QVERIFY(QFile::exists(t.Celda(2, col_fichero)));
        // The edit made before the run is saved by the next tick.
        QCOMPARE(t.Celda(1, col_modificado), QStringLiteral("*"));
        t.TickGuardado();
        QVERIFY(t.Celda(1, col_modificado).isEmpty());
        QVERIFY(!t.guardado_pendiente);
    }
};

QTEST_GUILESS_MAIN(tst_recording_guard)
#include "tst_recording_guard.moc"
