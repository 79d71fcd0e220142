// A run simulated from a known torque curve, loaded and redrawn by the program, against an
// evaluation of the same file written here from the published algorithm: the speed filter, the
// 51-stage acceleration cascade and power = I x alpha x omega.
#include "banco.h"
#include "simulacion.h"

#include "base/numbers.h"

#include <cmath>
#include <map>

using namespace qx4;
using banco::Banco;

namespace {

struct Pico {
    float valor = 0, x = 0;
};

struct Evaluacion {
    Pico pot, par;
    int muestras = 0;
};

// Reads the file on its own and runs the redraw pass over it (samples 4 .. n - 2, the cascade
// primed until the first point is placed at sample 8 or later).
Evaluacion Evaluar(const QByteArray &fichero, double escala_x, int margen_x, int filtro, double filtrov)
{
    Evaluacion e;
    const qsizetype fin = fichero.indexOf("\r\n#") + 2;
    std::map<QString, QString> cab;
    for (const QByteArray &l : fichero.left(fin).split('\n')) {
        const QString s = QString::fromLatin1(l).trimmed();
        const qsizetype eq = s.indexOf(u'=');
        if (eq > 0)
            cab[s.left(eq)] = s.mid(eq + 1);
    }
    const int n = cab["lenght"].toInt();
    e.muestras = n;
    std::vector<float> m(static_cast<size_t>(n));
    std::memcpy(m.data(), fichero.constData() + fin + 1, size_t(n) * 4);
    const double fs = cab["f0"].toDouble();
    const float des = cab["dis"].toFloat();
    const double inercia = cab["inertia"].toDouble();
    const float v = float(cab["diameter"].toDouble() / 1000 * 3.1415926535 / 60 * 3.6);
    const float factor_rpm = float(cab["ratio"].toDouble() * v);

    bool primera = true, primer_punto = true;
    double omega = 0, anterior = 0, t = 0;
    float etapas[51] = {};
    long x_previo = margen_x;
    for (int i = 4; i <= n - 2; ++i) {
        const float vr = m[size_t(i)];
        if (primera) {
            primera = false;
            omega = des * vr * 0.104719755119;
            anterior = omega;
            continue;
        }
        t += 1 / fs;
        omega = (filtrov * omega + vr * 0.104719755119 * des) / (filtrov + 1);
        const double bruto = (omega - anterior) * fs;
        anterior = omega;
        etapas[0] = float(bruto);
        for (int k = 1; k <= filtro; ++k)
            etapas[k] = primer_punto ? etapas[k - 1] : (etapas[k] + etapas[k - 1]) / 2;
        const double alfa = etapas[filtro];
        const double par_nm = inercia * alfa;
        const float pot = float(par_nm * omega / 1000);        // kW
        const float par = float(par_nm / 1) / factor_rpm;      // N m at the engine
        const float x = float(t);
        if (par > e.par.valor)
            e.par = {par, x};
        if (pot > e.pot.valor)
            e.pot = {pot, x};
        if (i >= 8) {
            const long xp = std::lround(escala_x * t + margen_x);
            if (std::abs(xp - x_previo) >= 30) {
                x_previo = xp;
                primer_punto = false;
            }
        }
        if (vr < 0)
            break;
    }
    return e;
}

// "peak / x": the peak with the channel's decimals, x rounded to one decimal.
void Comparar(const QString &celda, const Pico &p, int decimales)
{
    const QStringList partes = celda.split(QStringLiteral(" / "));
    QCOMPARE(partes.size(), 2);
    QCOMPARE(partes[0], FormatoDecimal(p.valor, decimales));
    QCOMPARE(Val(partes[1]), std::round(p.x * 10.0) / 10.0);
}

} // namespace

class TstEvaluation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void peaks_data();
    void peaks();
};

void TstEvaluation::peaks_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<double>("relacion");
    QTest::newRow("50 samples per second") << 50 << 40.0;
    QTest::newRow("200 samples per second, at the test's own rate") << 200 << 40.0;
    QTest::newRow("another ratio") << 50 << 25.0;
}

void TstEvaluation::peaks()
{
    QFETCH(int, hz);
    QFETCH(double, relacion);
    Banco b(simulacion::Ajustes());
    simulacion::Marcha sim;
    sim.hz = hz;
    sim.relacion = relacion;
    const QString f = b.Ruta(QStringLiteral("SIM.qx4"));
    QVERIFY(sim.Escribir(f));
    // As at start-up: a redraw sets the scales before the first file is opened.
    b.n->graficos->RedibujarTodo();
    QVERIFY2(b.n->ficheros->CargarEnsayo(f), qPrintable(b.n->ficheros->ultimo_error));
    b.n->graficos->RedibujarTodo();

    const Evaluacion e = Evaluar(banco::Leer(f), b.n->graficos->escala_x, b.n->graficos->margen_x, 7, 2);
    QVERIFY(e.muestras > 300);
    QCOMPARE(b.Celda(1, col_muestras), QString::number(e.muestras));
    QCOMPARE(b.Celda(1, col_tiempo), FormatoDecimal(double(e.muestras) / hz, 1));
    const int dec_pot = b.n->canal.Decimales(b.n->canal.linea_canal2);
    const int dec_par = b.n->canal.Decimales(b.n->canal.linea_canal3);
    Comparar(b.Celda(1, col_pot_max), e.pot, dec_pot);
    Comparar(b.Celda(1, col_par_max), e.par, dec_par);

    // Both agree with the curve the run was made from, within what the filters smooth away.
    const double pot_real = sim.PotenciaPico() / 1000;
    QVERIFY2(std::abs(e.pot.valor - pot_real) < 0.03 * pot_real,
             qPrintable(QStringLiteral("%1 kW against %2 kW").arg(e.pot.valor).arg(pot_real)));
    QVERIFY2(std::abs(e.par.valor - sim.par_pico) < 0.03 * sim.par_pico,
             qPrintable(QStringLiteral("%1 N m against %2 N m").arg(e.par.valor).arg(sim.par_pico)));
}

QTEST_GUILESS_MAIN(TstEvaluation)
#include "tst_evaluation.moc"
