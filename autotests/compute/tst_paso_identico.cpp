// The whole-number conversions give exactly what the library rounding gives, and a stretch of
// stored samples through the step gives exactly what single steps give.
#include "banco.h"

#include "base/channel_table.h"
#include "base/numbers.h"
#include "app/core.h"
#include "runs/resumen_fila.h"
#include "plot/qt_canvas.h"
#include "plot/recording_canvas.h"

#include <QCryptographicHash>
#include <QImage>
#include <QtTest>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

using namespace qx4;

namespace {

// The reference for CInt, built on the library's nearbyint. In the default rounding mode halves go
// to the even neighbour, so 2.5 gives 2 and 1.5 gives 2; results outside 16 bits stick at the
// nearest limit, so 32767.5 rounds to 32768 and comes back as 32767.
int16_t CIntLibreria(double v)
{
    // NaN has to leave here: both range comparisons below are false for it, and converting it to
    // an integer is undefined.
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    // The range is tested on the rounded double, before the cast, because casting an out-of-range
    // double is undefined. -32768.5 rounds to the even -32768 and still fits.
    return r > 32767 ? int16_t(32767) : r < -32768 ? int16_t(-32768) : int16_t(r);
}

int32_t CLngLibreria(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    // The lower limit is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    return r > 2147483647.0 ? 2147483647 : r < -2147483648.0 ? -2147483647 - 1 : int32_t(r);
}

// Everything the step leaves behind, compared bit for bit.
void MismoEstado(const Nucleo &a, const Nucleo &b)
{
    // A failed QCOMPARE or QVERIFY returns from this helper only, not from the test that called
    // it; a caller that must stop has to ask QTest::currentTestFailed().
    const Computo &x = *a.computo, &y = *b.computo;
    QCOMPARE(x.primera_muestra, y.primera_muestra);
    QCOMPARE(x.primer_punto, y.primer_punto);
    // The byte comparison tells 0.0 from -0.0, which == would not. NaN never equals itself, so two
    // NaNs of whatever payload are accepted as the same.
    auto igual = [](double u, double v) { return std::memcmp(&u, &v, sizeof u) == 0 || (u != u && v != v); };
    // Widening a single to double is exact, so fields of both widths can share one array. The
    // order must match bx entry for entry, and the failure message gives only the index: "state 5"
    // is energia.
    const double ax[] = {x.tiempo, x.dt_acumulado, x.omega, x.omega_anterior, x.alfa, x.energia, x.vel_min,
                         x.vel_max, x.rpm_min, x.rpm_max, x.rpm_motor_max, x.pot_max, x.x_pot_max, x.par_max,
                         x.x_par_max, x.pot_perdidas, x.par_perdidas, x.x_actual, x.rpm_actual,
                         x.potencia_actual, x.par_actual, a.vivo().valor_rodillo, a.vivo().valor_rpm};
    const double bx[] = {y.tiempo, y.dt_acumulado, y.omega, y.omega_anterior, y.alfa, y.energia, y.vel_min,
                         y.vel_max, y.rpm_min, y.rpm_max, y.rpm_motor_max, y.pot_max, y.x_pot_max, y.par_max,
                         y.x_par_max, y.pot_perdidas, y.par_perdidas, y.x_actual, y.rpm_actual,
                         y.potencia_actual, y.par_actual, b.vivo().valor_rodillo, b.vivo().valor_rpm};
    for (size_t k = 0; k < std::size(ax); ++k)
        if (!igual(ax[k], bx[k]))
            QFAIL(qPrintable(QStringLiteral("state %1: %2 vs %3").arg(k).arg(ax[k], 0, 'g', 17).arg(bx[k], 0, 'g', 17)));
    for (size_t k = 0; k < x.etapas_alfa.size(); ++k)
        QVERIFY(igual(x.etapas_alfa[k], y.etapas_alfa[k]));
    QCOMPARE(a.vivo().muestra_actual, b.vivo().muestra_actual);
    for (size_t k = 0; k < a.canal.valor_canal.size(); ++k)
        QVERIFY(igual(a.canal.valor_canal[k], b.canal.valor_canal[k]));
    QCOMPARE(a.graficos->x_previo, b.graficos->x_previo);
    QCOMPARE(a.graficos->y_previo, b.graficos->y_previo);
}

// The same segments in each colour, in the same order (a pass gathers each curve into one
// polyline where single steps draw segment by segment).
void MismasLineas(const LienzoGrabador &a, const LienzoGrabador &b)
{
    // Grouping by colour drops how the curves were interleaved and keeps the order within each
    // curve.
    std::map<int32_t, std::vector<std::array<double, 4>>> sa, sb;
    for (const auto &c : a.Segmentos())
        sa[c.color].push_back({c.x1, c.y1, c.x2, c.y2});
    for (const auto &c : b.Segmentos())
        sb[c.color].push_back({c.x1, c.y1, c.x2, c.y2});
    // Equal numbers of colours, plus each colour of a being found in b, prove that both drew in
    // the same set of colours.
    QCOMPARE(sa.size(), sb.size());
    for (const auto &[color, segmentos] : sa) {
        QVERIFY(sb.count(color));
        QCOMPARE(segmentos.size(), sb[color].size());
        // Coordinates are compared with ==, without tolerance. The count() check above keeps
        // sb[color] from inserting an empty entry.
        QVERIFY(segmentos == sb[color]);
    }
}

// A run with every kind of sample the step has to cope with: a pull, absurd and missing
// values, and (when pedido) a roller reading below 0 that ends the redraw.
Muestras Muestrario(bool negativo)
{
    // The bad values are placed by fractions of the row count, so they stay inside the run if its
    // length is changed.
    Muestras m = Tirada(200, 6, 3, 20000, 4.6, 4);
    const int f = m.filas();
    m(f / 3, 0) = NAN;
    m(f / 3 + 5, 0) = INFINITY;
    m(f / 3 + 9, 1) = -INFINITY;
    // 3e38 is finite but close to the largest single, about 3.4e38, so scaling it in single
    // precision can overflow. The next sample has the opposite sign, which makes the jump between
    // the two about as large as a single allows.
    m(f / 3 + 11, 0) = 3e38f;
    m(f / 3 + 12, 0) = -3e38f;
    m(f / 2, 2) = NAN;
    for (int i = f / 2 + 20; i < f / 2 + 40; ++i)
        m(i, 0) = 1e-40f; // denormal
    if (negativo)
        m(f - 50, 0) = -1;
    return m;
}

// The settings that vary between cases. The defaults equal the "seconds" row of Casos, and -1 is
// how these settings say true.
struct Caso {
    int optX = 0, parmotor = 0, vehiculo = -1, imperial = 0;
    float filtro = 7, filtrov = 2;
};

// Fills one bench; calling it twice with the same Caso must give two equal benches. The bench
// keeps only the address of rec, so the recorder has to be alive whenever something is drawn.
void Preparar(Banco &b, const Caso &k, LienzoGrabador &rec)
{
    auto &g = b.n.g;
    g.optX = k.optX;
    g.parmotor = k.parmotor;
    g.vehiculo = k.vehiculo;
    g.imperial = k.imperial;
    g.filtro = k.filtro;
    g.filtrov = k.filtrov;
    g.chkPotencia = g.chkPar = g.chkRPM = g.chkTermopar = g.chkLambda = 1;
    // Three rows, numbered from 1 as the loops below expect: one read to its end, one with the
    // negative reading, and one at 50 per second whose channel list has neither A nor J.
    b.Anadir(Muestrario(false), QStringLiteral("01AJ"), 200);
    b.Anadir(Muestrario(true), QStringLiteral("01AJ"), 200);
    b.Anadir(Tirada(50, 8, 6, 15000, 4.6, 2), QStringLiteral("01"), 50);
    b.n.graficos->curva = &rec;
    b.n.graficos->Geometria();
    b.n.graficos->CalcularEscalas();
}

} // namespace

class TstPasoIdentico : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enterosComoLaLibreria();
    void tramoComoPasosSueltos_data();
    void tramoComoPasosSueltos();
    void pasadaComoPasosSueltos_data();
    void pasadaComoPasosSueltos();
    void lineasDirectasPixelAPixel();
};

namespace {
// One table for both comparisons, so a stretch and a whole pass face the same settings. Column
// names and types must agree with DeDatos.
void Casos()
{
    QTest::addColumn<int>("optX");
    QTest::addColumn<int>("parmotor");
    QTest::addColumn<int>("vehiculo");
    QTest::addColumn<int>("imperial");
    QTest::addColumn<float>("filtro");
    QTest::addColumn<float>("filtrov");
    QTest::newRow("seconds") << 0 << 0 << -1 << 0 << 7.0f << 2.0f;
    QTest::newRow("road speed, imperial") << 1 << 0 << -1 << -1 << 7.0f << 2.0f;
    QTest::newRow("engine rpm, engine torque") << 2 << -1 << -1 << 0 << 7.0f << 2.0f;
    QTest::newRow("roller rpm, no stages") << 1 << 0 << 0 << 0 << 0.0f << 0.0f;
    QTest::newRow("all stages") << 0 << -1 << 0 << 0 << 50.0f << 5.0f;
    // 12.6 is no whole number of stages and rounds to 13, next to the plain twelve of the
    // following row.
    QTest::newRow("odd stages") << 2 << 0 << -1 << 0 << 12.6f << 3.0f;
    QTest::newRow("twelve stages") << 1 << 0 << -1 << 0 << 12.0f << 2.0f;
    QTest::newRow("one stage") << 0 << 0 << -1 << 0 << 1.0f << 2.0f;
}
// Reads the current data row into a Caso. qData is what QFETCH uses underneath; calling it
// directly lets the value go into a field instead of a new local variable.
Caso DeDatos()
{
    Caso k;
    k.optX = *static_cast<int *>(QTest::qData("optX", qMetaTypeId<int>()));
    k.parmotor = *static_cast<int *>(QTest::qData("parmotor", qMetaTypeId<int>()));
    k.vehiculo = *static_cast<int *>(QTest::qData("vehiculo", qMetaTypeId<int>()));
    k.imperial = *static_cast<int *>(QTest::qData("imperial", qMetaTypeId<int>()));
    k.filtro = *static_cast<float *>(QTest::qData("filtro", qMetaTypeId<float>()));
    k.filtrov = *static_cast<float *>(QTest::qData("filtrov", qMetaTypeId<float>()));
    return k;
}
} // namespace

void TstPasoIdentico::tramoComoPasosSueltos_data() { Casos(); }

// Each sample through a stretch of one row and through Proceso: the same state after every one.
void TstPasoIdentico::tramoComoPasosSueltos()
{
    const Caso k = DeDatos();
    Banco a, b;
    LienzoGrabador ra, rb;
    Preparar(a, k, ra);
    Preparar(b, k, rb);
    for (int r = 1; r <= 3; ++r) {
        // Both benches choose the row, load its samples and start it in the same order, so any
        // later difference comes from the step itself.
        for (Banco *x : {&a, &b}) {
            x->n.tabla->ensayo_actual = r;
            x->n.tabla->CargarMuestras(r);
            InicioProcesoFila(x->n);
        }
        const Muestras &m = b.n.muestras;
        for (int64_t i = 0; i < m.filas(); ++i) {
            Computo::Tramo t;
            t.m = &a.n.muestras;
            // Both ends are inclusive, so equal ends make a stretch of one sample.
            t.desde = t.hasta = i;
            // Must agree with the i <= 7 given to Proceso below: samples 0 to 7 carry the flag,
            // sample 8 is the first without it.
            t.sin_dibujo_hasta = 7;
            t.col_rpm = 1;
            // Read after InicioProcesoFila, which maps the channels of the row; taken earlier they
            // would belong to the previous test.
            t.linea_A = a.n.canal.linea_canalA;
            t.col_A = a.n.canal.columna_canalA;
            t.linea_J = a.n.canal.linea_canalJ;
            t.col_J = a.n.canal.columna_canalJ;
            const PuntoCurva pa = a.n.computo->ProcesoTramo(t);
            const PuntoCurva pb = b.n.computo->Proceso(MuestraDe(m, i, 1, &b.n.canal), i <= 7);
            MismoEstado(a.n, b.n);
            // The point of the row, as the curves and tables take it.
            QCOMPARE(pa.fila, pb.fila);
            const double qa[] = {pa.tiempo, pa.x, pa.potencia, pa.par, pa.rpm, pa.rpm_motor, pa.canal_A, pa.canal_J};
            const double qb[] = {pb.tiempo, pb.x, pb.potencia, pb.par, pb.rpm, pb.rpm_motor, pb.canal_A, pb.canal_J};
            for (size_t j = 0; j < std::size(qa); ++j)
                QVERIFY2(std::memcmp(&qa[j], &qb[j], sizeof qa[j]) == 0 || (qa[j] != qa[j] && qb[j] != qb[j]),
                         qPrintable(QStringLiteral("point %1").arg(j)));
            QCOMPARE(pa.primero, pb.primero);
            // Stops at the first sample that differs inside MismoEstado; since state carries over,
            // the later ones would only repeat the failure.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("test %1, sample %2").arg(r).arg(i)));
        }
    }
    MismasLineas(ra, rb);
}

void TstPasoIdentico::pasadaComoPasosSueltos_data() { Casos(); }

// A whole redraw pass against the same pass made of single steps: the same lines, state and
// results.
void TstPasoIdentico::pasadaComoPasosSueltos()
{
    const Caso k = DeDatos();
    Banco a, b;
    LienzoGrabador ra, rb;
    Preparar(a, k, ra);
    Preparar(b, k, rb);
    a.n.graficos->RedibujarGraficas();
    PasadaUnoAUno(b.n);
    // Two empty recordings would compare equal, so there must be something drawn.
    QVERIFY(!ra.llamadas.empty());
    MismasLineas(ra, rb);
    MismoEstado(a.n, b.n);
    // MismoEstado sees only what the last test left; the cells hold the results of all three.
    for (int r = 1; r <= 3; ++r)
        for (int col = 0; col < kNumColumnas; ++col)
            QCOMPARE(a.n.tabla->Celda(r, col), b.n.tabla->Celda(r, col));
    QCOMPARE(a.n.muestras, b.n.muestras);
    // The scale limits live in the settings, which MismoEstado does not look at.
    QCOMPARE(a.n.g.MAX_POT, b.n.g.MAX_POT);
    QCOMPARE(a.n.g.MAX_PAR, b.n.g.MAX_PAR);
    QCOMPARE(a.n.g.MAX_SEC, b.n.g.MAX_SEC);
    QCOMPARE(a.n.g.MAX_RPM1, b.n.g.MAX_RPM1);
    QCOMPARE(a.n.g.MIN_RPM1, b.n.g.MIN_RPM1);
    QCOMPARE(a.n.g.MAX_RPM2, b.n.g.MAX_RPM2);
    QCOMPARE(a.n.g.MIN_RPM2, b.n.g.MIN_RPM2);
    QCOMPARE(a.n.g.MAX_RPM_MOTOR, b.n.g.MAX_RPM_MOTOR);
}

void TstPasoIdentico::enterosComoLaLibreria()
{
    // The awkward values: 0.49999999999999994 is the double just below 0.5, which adding 0.5 and
    // truncating would turn into 1. From 4503599627370496 (2^52) on, doubles have no fraction
    // left.
    std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                             32766.5, 32767.5, -32768.5, -32769.5, 2147483646.5, 2147483647.5, -2147483648.5,
                             -2147483649.5, 4503599627370495.5, -4503599627370495.5, 4503599627370496.0,
                             4503599627370497.0, 9007199254740993.0, 1e300, -1e300, DBL_MAX, -DBL_MAX,
                             DBL_MIN, -DBL_MIN, 5e-324, INFINITY, -INFINITY, NAN};
    for (int k = -40000; k <= 40000; ++k) {
        v.push_back(k * 0.5);
        v.push_back(k * 0.5 + 1e-9);
        v.push_back(k * 0.5 - 1e-9);
        v.push_back(std::nextafter(k * 0.5, 1e9));
        v.push_back(std::nextafter(k * 0.5, -1e9));
    }
    // A fixed seed repeats the values on each run. The near range crosses the 16-bit limits; about
    // four in five of the far values lie beyond 32 bits.
    std::mt19937_64 azar(7);
    std::uniform_real_distribution<double> cerca(-1e5, 1e5), lejos(-1e10, 1e10);
    for (int k = 0; k < 200000; ++k) {
        v.push_back(cerca(azar));
        v.push_back(lejos(azar));
        // Values that passed through a single: above 65536 these lie 1/128 apart, so some fall on
        // exact halves.
        v.push_back(double(float(cerca(azar))));
    }
    for (double x : v) {
        if (CInt(x) != CIntLibreria(x) || CLng(x) != CLngLibreria(x))
            QFAIL(qPrintable(QStringLiteral("differs at %1").arg(x, 0, 'g', 17)));
    }
}

// Thousands of short and long segments of every width the fast line path takes, in and across
// the edges, give the very pixels they always gave (the digest was taken from them).
void TstPasoIdentico::lineasDirectasPixelAPixel()
{
    QImage im(640, 360, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, which would make the digest differ from run to run.
    im.fill(0);
    {
        // 15 canvas units per pixel. The inner block ends the canvas before the pixels are read.
        QtLienzo l(&im, 640 * 15, 360 * 15);
        std::mt19937 azar(11);
        std::uniform_real_distribution<double> x(-2000, 640 * 15 + 2000), y(-2000, 360 * 15 + 2000), d(-400, 400);
        for (int k = 0; k < 8000; ++k) {
            // Widths repeat every 4 segments and lengths every 3, so within 12 segments each width
            // is drawn both short and long.
            l.AnchoLinea(1 + k % 4);
            // Each variable is initialised in turn, so x is drawn before y. The digest depends on
            // this order, as it does on the seed and the count: two draws inside one argument list
            // could be evaluated either way round.
            const double x1 = x(azar), y1 = y(azar);
            const bool corta = k % 3 != 0;
            const double x2 = corta ? x1 + d(azar) : x(azar), y2 = corta ? y1 + d(azar) : y(azar);
            l.Linea(x1, y1, x2, y2, int32_t(azar() & 0xFFFFFF));
        }
    }
    const QByteArray h = QCryptographicHash::hash(QByteArrayView(im.constBits(), im.sizeInBytes()),
                                                  QCryptographicHash::Sha256).toHex();
    // One different pixel changes the digest, but it cannot tell which one.
    QCOMPARE(h, QByteArray("58f753e12c88f08683007e6ff67be3d95b527cd356170fefba87f0c03711bc1e"));
}

QTEST_MAIN(TstPasoIdentico)
#include "tst_paso_identico.moc"
