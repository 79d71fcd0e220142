// The numbers a pull gives against the simulated vehicle's truth: the resampled period
// measurement without dips, the zero-lag evaluation at the true peak, and a recorded run that
// evaluates the same once reloaded from its file.
#include "tirada_simulada.h"

#include "base/numbers.h"
#include "compute/proceso.h"
#include "compute/normas.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <vector>

using namespace qx4;
using qx4test::Banco;

namespace {

// Least-squares parabola through the points i of the two index ranges, in u = x - centre.
std::array<double, 3> Parabola(const qx4test::Curva &c, size_t a0, size_t a1, size_t b0, size_t b1, double centre)
{
    double s[5] = {}, t[3] = {};
    for (size_t i = a0; i <= b1; ++i) {
        if (i > a1 && i < b0)
            continue;
        const double u = c.x[i] - centre, y = c.potencia[i];
        double p = 1;
        for (int k = 0; k < 5; ++k, p *= u) {
            s[k] += p;
            if (k < 3)
                t[k] += p * y;
        }
    }
    double m[3][4] = {{s[0], s[1], s[2], t[0]}, {s[1], s[2], s[3], t[1]}, {s[2], s[3], s[4], t[2]}};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            const double f = m[j][i] / m[i][i];
            for (int k = i; k < 4; ++k)
                m[j][k] -= f * m[i][k];
        }
    std::array<double, 3> r{};
    for (int i = 2; i >= 0; --i) {
        double v = m[i][3];
        for (int k = i + 1; k < 3; ++k)
            v -= m[i][k] * r[size_t(k)];
        r[size_t(i)] = v / m[i][i];
    }
    return r;
}

// Deepest dip of the power curve where the number of pulses per measurement changes, as a
// fraction of the peak. At each such engine speed the samples that follow (the smoothing
// spreads a dip over some twenty of them) are compared with a parabola through the samples
// on both sides, four at a time: the counter's quantisation is noise a single sample may
// show, a lag that jumps bends several samples at once.
double BacheMaximo(const qx4test::Curva &c, double rpm_por_cambio, double *x_bache)
{
    const size_t kTramo = 4;
    const auto pico = std::max_element(c.potencia.begin(), c.potencia.end());
    if (pico == c.potencia.end() || *pico <= 0)
        return 0;
    // Only the pull counts: up to the highest engine speed.
    const size_t fin = size_t(std::max_element(c.x.begin(), c.x.end()) - c.x.begin());
    // From the first sample of the pull, where the power passes 30 % of its peak.
    const auto inicio = std::find_if(c.potencia.begin(), c.potencia.end(), [&](float p) { return p >= 0.3f * *pico; });
    const auto desde = c.x.begin() + (inicio - c.potencia.begin());
    double peor = 0;
    for (double e = rpm_por_cambio; e < c.x[fin]; e += rpm_por_cambio) {
        const size_t i_e =
            size_t(std::find_if(desde, c.x.begin() + long(fin), [&](float x) { return x >= e; }) - c.x.begin());
        if (i_e < size_t(desde - c.x.begin()) + 70 || i_e + 90 > fin)
            continue;
        const auto f = Parabola(c, i_e - 70, i_e - 8, i_e + 35, i_e + 90, e);
        std::vector<double> resto;
        for (size_t i = i_e - 4; i <= i_e + 30; ++i) {
            const double u = c.x[i] - e;
            resto.push_back(c.potencia[i] - (f[0] + u * (f[1] + u * f[2])));
        }
        for (size_t i = 0; i + kTramo <= resto.size(); ++i) {
            double suma = 0;
            for (size_t k = 0; k < kTramo; ++k)
                suma += resto[i + k];
            const double d = -suma / kTramo / *pico;
            if (d > peor) {
                peor = d;
                *x_bache = e;
            }
        }
    }
    return peor;
}

struct Pico {
    double pot = 0, x_pot = 0, par = 0, x_par = 0;
};

Pico PicoDe(const qx4test::Curva &c)
{
    Pico p;
    for (size_t i = 0; i < c.potencia.size(); ++i) {
        if (c.potencia[i] > p.pot) {
            p.pot = c.potencia[i];
            p.x_pot = c.x[i];
        }
        if (c.par[i] > p.par) {
            p.par = c.par[i];
            p.x_par = c.x[i];
        }
    }
    return p;
}


// A pull on a bench: the roller's inertia and the engine's peak torque.
struct Pull {
    double inercia = 4.6, par = 110;
};

qx4sim::VehicleParams ParametrosDe(const Pull &p)
{
    qx4sim::VehicleParams vp;
    vp.roller_inertia = p.inercia;
    vp.peak_torque = p.par;
    return vp;
}

// How far the zero-lag evaluation of a recorded pull is from the model's truth, with the
// test's speed factor (power goes with its square, torque with it) and the correction factor
// taken out.
struct Desvio {
    double curva_min = 0, curva_max = 0; // power, worst points of the curve (fractions)
    double x_peor = 0;                   // engine rpm of the worst point
    double par_min = 0, par_max = 0;     // torque along the curve
    double pico = 0, x_pico = 0;         // peak power and its engine rpm
    double pico_par = 0, x_pico_par = 0; // peak torque and its engine rpm
    double ratio = 0;                    // the ratio the evaluation used
    int puntos = 0;
};

Desvio DesvioDe(qx4::Nucleo &n, int fila, const qx4sim::Truth &verdad, double desde_rpm, double hasta_rpm,
                bool con_motor)
{
    Desvio d;
    const qx4test::Curva c = qx4test::CurvaDe(n, fila);
    Computo &k = *n.computo;
    const double des = k.des_ensayo;
    const double correccion = CorreccionDeFila(n, fila).factor;
    d.ratio = Val(n.tabla->Celda(fila, col_ratio));
    // The pull: from its start up to its highest engine speed.
    const size_t fin = size_t(std::max_element(c.x.begin(), c.x.end()) - c.x.begin());
    // (the first sample only primes the filters: its x is the one left from before)
    size_t i = size_t(std::min_element(c.x.begin() + 1, c.x.begin() + long(fin)) - c.x.begin());
    for (const qx4sim::TruthPoint &p : verdad.curve) {
        if (p.rpm < desde_rpm || p.rpm > hasta_rpm)
            continue;
        while (i < fin && c.x[i] < p.rpm)
            ++i;
        if (i == 0 || i >= fin)
            continue;
        const double x0 = c.x[i - 1], x1 = c.x[i];
        const double f = x1 > x0 ? (p.rpm - x0) / (x1 - x0) : 1;
        const double pot = (c.potencia[i - 1] + f * (c.potencia[i] - c.potencia[i - 1])) * 1000 / des / des / correccion;
        const double par = (c.par[i - 1] + f * (c.par[i] - c.par[i - 1])) / des / correccion;
        const double e = pot / (con_motor ? p.power_engine_w : p.power_w) - 1;
        const double q = par / (con_motor ? p.torque_engine_nm : p.torque_nm) - 1;
        if (e < d.curva_min || e > d.curva_max) {
            if (std::abs(e) > std::max(-d.curva_min, d.curva_max))
                d.x_peor = p.rpm;
            d.curva_min = std::min(d.curva_min, e);
            d.curva_max = std::max(d.curva_max, e);
        }
        d.par_min = std::min(d.par_min, q);
        d.par_max = std::max(d.par_max, q);
        ++d.puntos;
    }
    n.graficos->RedibujarTodo();
    // (With the engine's inertia counted every value grows in the same proportion.)
    const double motor = con_motor ? 1 + verdad.engine_inertia_at_roller / Val(n.tabla->Celda(fila, col_inercia)) : 1;
    d.pico = k.pot_max * 1000 / des / des / correccion / motor / verdad.peak_power_w - 1;
    d.x_pico = k.x_pot_max / verdad.peak_power_rpm - 1;
    d.pico_par = k.par_max / des / correccion / motor / verdad.peak_torque_nm - 1;
    d.x_pico_par = k.x_par_max / verdad.peak_torque_rpm - 1;
    return d;
}

} // namespace

class tst_precision : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void sinBaches_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("type 3") << 3;
        QTest::newRow("type 4") << 4;
    }
    // Where the number of pulses per measurement changes, the resampled roller speed must not
    // bend: the power curve of a pull has no dip deeper than 0.5 % of its peak. The check asks
    // for 0.3 %: a lag that jumps left 0.5 % on type 3 and 2.4 % on type 4 (with the curve
    // smoothed as shown); what remains is the counter's noise, below 0.2 %.
    void sinBaches()
    {
        QFETCH(int, tipo);
        Banco b(qx4test::AjustesTirada());
        const qx4test::TiradaSimulada t = qx4test::GrabarTirada(b, tipo);
        QVERIFY(t.grabada);
        const qx4test::Curva c = qx4test::CurvaDe(*b.n, b.n->tabla->num_ensayos);
        double x = 0;
        // Engine rpm from one pulse per measurement interval to the next.
        const auto &g = b.n->g;
        const double por_cambio =
            double(b.n->computo->muestras_por_segundo) * 60 / (double(g.dientes) / g.prescalar) * b.n->computo->factorRPM;
        const double bache = BacheMaximo(c, por_cambio, &x);
        const Pico p = PicoDe(c);
        const double des = b.n->computo->des_ensayo;
        qInfo("type %d: truth %.2f kW at %.0f rpm, %.1f N m at %.0f rpm; causal %.2f kW at %.0f, %.1f N m at %.0f; "
              "deepest dip %.2f %% at %.0f rpm",
              tipo, t.verdad.peak_power_w / 1000, t.verdad.peak_power_rpm, t.verdad.peak_torque_nm,
              t.verdad.peak_torque_rpm, p.pot / des / des, p.x_pot, p.par / des, p.x_par, bache * 100, x);
        QVERIFY2(bache < 0.003, qPrintable(QStringLiteral("a dip of %1 % at %2 rpm").arg(bache * 100).arg(x)));
    }

    void ceroRetardo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<double>("tolerancia_rpm");
        // Within 0.1 % of its peak the power curve is flat over some 200 rpm, so the sample
        // that comes out highest is the measurement's to decide: type 1 sends the roller speed
        // as a period in whole clock counts, steps of about 1.6 rpm at the peak (a quarter of
        // the speed's rise per sample), and its highest sample lay 1.0 % below the true peak
        // before the evaluation took the top of the curve between samples (the whole table of
        // pulls in exactitud holds it to 0.5 %).
        QTest::newRow("type 1") << 1 << 0.015;
        QTest::newRow("type 3") << 3 << 0.01;
        QTest::newRow("type 4") << 4 << 0.01;
    }
    // The zero-lag evaluation of a recorded pull finds the model's peak power within 1 % and at
    // an engine speed within 1 %, once the test's speed factor is taken out (power goes with
    // its square, torque with it).
    void ceroRetardo()
    {
        QFETCH(int, tipo);
        QFETCH(double, tolerancia_rpm);
        Banco b(qx4test::AjustesTirada());
        const qx4test::TiradaSimulada t = qx4test::GrabarTirada(b, tipo);
        QVERIFY(t.grabada);
        Computo &c = *b.n->computo;
        b.n->graficos->RedibujarTodo();
        const double des = c.des_ensayo;
        const double causal = c.pot_max / des / des;
        const double x_causal = c.x_pot_max;
        b.n->g.cero_retardo = 1;
        b.n->graficos->RedibujarTodo();
        const double pot = c.pot_max / des / des, par = c.par_max / des;
        const double verdad = t.verdad.peak_power_w / 1000;
        qInfo("type %d: truth %.2f kW at %.0f rpm, %.1f N m at %.0f rpm; causal %.2f kW at %.0f; "
              "zero-lag %.2f kW at %.0f, %.1f N m at %.0f",
              tipo, verdad, t.verdad.peak_power_rpm, t.verdad.peak_torque_nm, t.verdad.peak_torque_rpm, causal,
              x_causal, pot, double(c.x_pot_max), par, double(c.x_par_max));
        QVERIFY2(std::abs(pot / verdad - 1) < 0.01, qPrintable(QString::number(pot)));
        QVERIFY2(std::abs(c.x_pot_max / t.verdad.peak_power_rpm - 1) < tolerancia_rpm,
                 qPrintable(QString::number(c.x_pot_max)));
        // The torque peak too, and the causal evaluation stays as it was (the setting is off
        // by default, and live screens never use it).
        QVERIFY2(std::abs(par / t.verdad.peak_torque_nm - 1) < 0.01, qPrintable(QString::number(par)));
        QVERIFY2(std::abs(c.x_par_max / t.verdad.peak_torque_rpm - 1) < 0.01, qPrintable(QString::number(c.x_par_max)));
        b.n->g.cero_retardo = 0;
        b.n->graficos->RedibujarTodo();
        QCOMPARE(c.pot_max / des / des, causal);
    }


    void exactitud_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<double>("inercia");
        QTest::addColumn<double>("par");
        QTest::addColumn<bool>("ratio_medido");
        QTest::addColumn<bool>("con_motor");  // the engine's inertia counted (displacement compensation)
        QTest::addColumn<QString>("norma");   // atmospheric correction, empty for none
        const struct {
            const char *nombre;
            Pull p;
        } casos[] = {{"default bench", {4.6, 110}},
                     {"roller 2.5", {2.5, 110}},
                     {"roller 8", {8, 110}},
                     {"fast pull", {2.5, 200}},
                     {"slow pull", {8, 50}}};
        for (int tipo : {1, 3, 4})
            for (const auto &c : casos)
                for (bool medido : {false, true})
                    QTest::addRow("type %d, %s%s", tipo, c.nombre, medido ? ", ratio measured" : "")
                        << tipo << c.p.inercia << c.p.par << medido << false << QString();
        // What the program reads with both compensations on: the truth with the engine's
        // inertia on the roller, times the correction factor.
        QTest::newRow("type 4, engine inertia counted, SAE J1349 (2004)")
            << 4 << 4.6 << 110.0 << false << true << "sae-j1349-2004";
        QTest::newRow("type 1, engine inertia counted, ISO 1585") << 1 << 4.6 << 110.0 << true << true << "iso1585";
    }
    // The zero-lag evaluation of pulls of every device type, on benches from light to heavy and
    // at rates from fast to slow: every point of the power curve from 3500 rpm to 95 % of the
    // limiter within 0.5 % of the model's truth, the peaks and their engine speeds within
    // 0.5 %, and a ratio the histogram measures within 0.05 of the vehicle's.
    void exactitud()
    {
        QFETCH(int, tipo);
        QFETCH(double, inercia);
        QFETCH(double, par);
        QFETCH(bool, ratio_medido);
        QFETCH(bool, con_motor);
        QFETCH(QString, norma);
        // Long enough for the slow pull at 200 samples a second, on a bench of this inertia.
        QByteArray ajustes = qx4test::AjustesTirada().replace(
            "[main]\n", "[main]\nmaxensayo=20000\ninercia=" + QByteArray::number(inercia) + "\n");
        if (ratio_medido)
            ajustes.replace("ratio=40", "ratio=0");
        Banco b(ajustes);
        b.n->g.cero_retardo = 1;
        const qx4sim::VehicleParams vp = ParametrosDe({inercia, par});
        const qx4test::TiradaSimulada t = qx4test::GrabarTirada(b, tipo, 0, 1, vp);
        QVERIFY(t.grabada);
        const int fila = b.n->tabla->num_ensayos;
        QCOMPARE(Val(b.n->tabla->Celda(fila, col_inercia)), inercia);
        // Without a ratio the run shows speed; the curve is compared against engine rpm.
        b.n->g.optX = 2;
        QVERIFY(t.verdad.curve.size() > 100);
        if (con_motor) {
            b.n->tabla->Celda(fila, col_ieq) = QString::number(t.verdad.engine_inertia_at_roller);
            b.n->g.chkCilindrada = 1;
        }
        if (!norma.isEmpty()) {
            b.n->tabla->Celda(fila, col_temp) = QStringLiteral("31");
            b.n->tabla->Celda(fila, col_presion) = QStringLiteral("975");
            b.n->tabla->Celda(fila, col_humedad) = QStringLiteral("55");
            b.n->g.norma = norma;
            b.n->g.chkNorma = 1;
            QVERIFY(std::abs(CorreccionDeFila(*b.n, fila).factor - 1) > 0.02);
        }
        const Desvio d = DesvioDe(*b.n, fila, t.verdad, 3500, 0.95 * vp.limiter_rpm, con_motor);
        qInfo("type %d, %.1f kg m2, %.0f N m: curve %+.2f .. %+.2f %% (worst at %.0f rpm, %d points), torque "
              "%+.2f .. %+.2f %%; peak %+.2f %% at %+.2f %%, torque peak %+.2f %% at %+.2f %%; ratio %.3f",
              tipo, inercia, par, d.curva_min * 100, d.curva_max * 100, d.x_peor, d.puntos, d.par_min * 100,
              d.par_max * 100, d.pico * 100, d.x_pico * 100, d.pico_par * 100, d.x_pico_par * 100, d.ratio);
        QVERIFY(d.puntos > 100);
        auto dentro = [](double e) { return std::abs(e) <= 0.005; };
        QVERIFY2(dentro(d.curva_min) && dentro(d.curva_max),
                 qPrintable(QStringLiteral("power %1 % at %2 rpm").arg(std::max(-d.curva_min, d.curva_max) * 100).arg(d.x_peor)));
        QVERIFY2(dentro(d.par_min) && dentro(d.par_max), "torque along the curve");
        QVERIFY2(dentro(d.pico) && dentro(d.x_pico), "peak power and its engine speed");
        QVERIFY2(dentro(d.pico_par) && dentro(d.x_pico_par), "peak torque and its engine speed");
        QVERIFY2(std::abs(d.ratio - 40) <= 0.05, qPrintable(QString::number(d.ratio)));
    }

    void recarga_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("cc3");
        QTest::addColumn<double>("ieq");
        QTest::addColumn<bool>("vehiculo");
        QTest::addColumn<QString>("norma");
        QTest::addColumn<bool>("cero");
        QTest::newRow("displacement unknown") << 3 << -1 << 0.0 << true << "iso1585" << false;
        QTest::newRow("displacement, no engine inertia") << 3 << 600 << 0.0 << true << "iso1585" << false;
        QTest::newRow("displacement and engine inertia") << 4 << 600 << 0.25 << true << "iso1585" << false;
        QTest::newRow("type 1") << 1 << -1 << 0.0 << true << "iso1585" << false;
        QTest::newRow("engine test") << 3 << -1 << 0.0 << false << "iso1585" << false;
        QTest::newRow("SAE J1349, zero-lag") << 4 << -1 << 0.0 << true << "sae-j1349" << true;
        QTest::newRow("DIN 70020, type 1, zero-lag") << 1 << 250 << 0.0 << true << "din70020" << true;
    }
    // A run evaluates the same once saved and reloaded: every column of its row, with both
    // compensations on, by each standard and evaluation.
    void recarga()
    {
        QFETCH(int, tipo);
        QFETCH(int, cc3);
        QFETCH(double, ieq);
        QFETCH(bool, vehiculo);
        QFETCH(QString, norma);
        QFETCH(bool, cero);
        Banco b(qx4test::AjustesTirada());
        GlobalState &g = b.n->g;
        g.norma = norma;
        g.cero_retardo = cero ? 1 : 0;
        g.cc3 = int16_t(cc3);
        g.ieq = float(ieq);
        g.chkCilindrada = 1;
        g.chkNorma = 1;
        g.perdidas = -1;
        g.vehiculo = vehiculo ? 1 : 0;
        b.n->unidades->ActualizarUnidades();
        QVERIFY(qx4test::GrabarTirada(b, tipo).grabada);
        TablaEnsayos &t = *b.n->tabla;
        const int vivo = t.num_ensayos;
        const QString fichero = t.Celda(vivo, col_fichero);
        QVERIFY(b.n->ficheros->CargarEnsayo(fichero));
        const int leido = t.num_ensayos;
        QCOMPARE(leido, vivo + 1);
        b.n->graficos->RedibujarTodo();
        // A run leaves "des" empty and its file says "dis=", read back as 0: both mean the
        // default factor.
        auto des = [&](int r) { return Val(t.Celda(r, col_des)) == 0 ? double(g.des) : Val(t.Celda(r, col_des)); };
        QCOMPARE(des(leido), des(vivo));
        for (int c = 0; c < kNumColumnas; ++c)
            QVERIFY2(c == col_des || t.Celda(leido, c) == t.Celda(vivo, c),
                     qPrintable(QStringLiteral("%1: live \"%2\", reloaded \"%3\"")
                                    .arg(QLatin1String(kNombresColumnas[c]), t.Celda(vivo, c), t.Celda(leido, c))));
    }
};

QTEST_GUILESS_MAIN(tst_precision)
#include "tst_precision.moc"
