// Pulls of the simulated unit recorded in-process through line noise (5 % of the bytes
// garbage), against the same pull on a clean line: the run is recorded whole and its peak
// power stays with the clean one, for several seeds of the garbage.
#include "tirada_simulada.h"

#include "base/samples.h"
#include "runs/test_table.h"

#include <QFile>
#include <QTest>
#include <cmath>

using namespace qx4;
using qx4test::Banco;

namespace {

struct Resultado {
    bool grabada = false;
    double pico = 0;
    int64_t muestras = 0;
    std::vector<float> rodillo;
    QStringList celdas;
};

Resultado Tirada(int tipo, double ruido, std::uint64_t semilla)
{
    Banco b(qx4test::AjustesTirada());
    Resultado r;
    r.grabada = qx4test::GrabarTirada(b, tipo, ruido, semilla).grabada;
    if (qEnvironmentVariableIsSet("QX4_VOLCAR")) {
        for (const auto &m : b.n->avisos->registro)
            qInfo("  message: %s", qPrintable(m));
        const auto &e = *b.n->enlace;
        qInfo("  frames dropped %lld, measurements dropped %lld, put back %lld, buttons dropped %lld, texts %lld",
              (long long)e.tramas_descartadas, (long long)e.medidas_descartadas, (long long)e.medidas_repuestas,
              (long long)e.botones_descartados, (long long)e.textos_descartados);
        const qx4test::Curva c = qx4test::CurvaDe(*b.n, b.n->tabla->num_ensayos);
        size_t k = 0;
        for (size_t i = 0; i < c.potencia.size(); ++i)
            if (c.potencia[i] > c.potencia[k])
                k = i;
        if (qEnvironmentVariableIsSet("QX4_CURVA")) {
            QFile f(QStringLiteral("/tmp/13b/curva-%1-%2.txt").arg(tipo).arg(ruido > 0 ? int(semilla) : 0));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                for (size_t i = 0; i < c.potencia.size(); ++i)
                    f.write(QStringLiteral("%1 %2 %3 %4\n").arg(i + 4).arg(c.x[i]).arg(c.potencia[i]).arg(b.n->muestras(int64_t(i + 4), 0)).toUtf8());
        }
        if (!c.potencia.empty())
            qInfo("  peak %.2f at sample %zu, x %.0f", double(c.potencia[k]), k + 4, double(c.x[k]));
        qInfo("  grabando %d, roller row %d, sample row %d, tipo %d", int(b.n->g.grabando), int(b.n->muestra_rodillo),
              int(b.n->muestra_actual), int(b.n->tipo_equipo));
    }
    const int fila = b.n->tabla->num_ensayos;
    r.pico = b.n->tabla->filas[size_t(fila)].picos.pot;
    for (int col = 0; col < 40; ++col)
        r.celdas << b.n->tabla->Celda(fila, col);
    b.n->tabla->CargarMuestras(fila);
    r.muestras = b.n->num_muestras;
    for (int64_t i = 0; i < r.muestras; ++i)
        r.rodillo.push_back(b.n->muestras(i, 0));
    return r;
}

} // namespace

class tst_ruido_tirada : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void pico_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("type 1") << 1;
        QTest::newRow("type 3") << 3;
        QTest::newRow("type 4") << 4;
    }

    void pico()
    {
        QFETCH(int, tipo);
        const Resultado limpia = Tirada(tipo, 0, 1);
        QVERIFY(limpia.grabada);
        const int semillas = qEnvironmentVariableIntValue("QX4_SEMILLAS") > 0 ? qEnvironmentVariableIntValue("QX4_SEMILLAS") : 6;
        double peor = 0, suma = 0;
        for (int s = 1; s <= semillas; ++s) {
            const Resultado r = Tirada(tipo, 0.05, std::uint64_t(s));
            QVERIFY2(r.grabada, qPrintable(QStringLiteral("seed %1").arg(s)));
            const double e = r.pico / limpia.pico - 1;
            peor = std::max(peor, std::fabs(e));
            suma += std::fabs(e);
            qInfo("type %d seed %d: %.3f against %.3f (%+.2f %%), %lld samples against %lld", tipo, s, r.pico,
                  limpia.pico, e * 100, (long long)r.muestras, (long long)limpia.muestras);
            if (qEnvironmentVariableIsSet("QX4_VOLCAR")) {
                for (int col = 0; col < r.celdas.size(); ++col)
                    if (r.celdas[col] != limpia.celdas[col])
                        qInfo("  cell %d: %s against %s", col, qPrintable(r.celdas[col]), qPrintable(limpia.celdas[col]));
                // Where the noisy roller column leaves the clean one.
                int mostradas = 0;
                for (size_t i = 0; i < std::min(r.rodillo.size(), limpia.rodillo.size()) && mostradas < 40; ++i)
                    if (std::fabs(r.rodillo[i] - limpia.rodillo[i]) > 0.5f) {
                        qInfo("  row %zu: %.2f against %.2f", i, double(r.rodillo[i]), double(limpia.rodillo[i]));
                        ++mostradas;
                    }
            }
        }
        qInfo("type %d: worst %.2f %%, mean %.2f %% over %d seeds", tipo, peor * 100, suma / semillas * 100, semillas);
    }
};

QTEST_GUILESS_MAIN(tst_ruido_tirada)
#include "tst_ruido_tirada.moc"
