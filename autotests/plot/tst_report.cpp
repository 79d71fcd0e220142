// The printed report page, recorded on a canvas that keeps every call: the text block, the table
// of values (thresholds, steps, peak rows, the stop at 0.9 of the page), report columns 4 and 5,
// the X modes and units, the chart's box and the logo.
#include "../compute/banco.h"

#include "base/channel_table.h"
#include "base/numbers.h"
#include "compute/normas.h"
#include "plot/box_canvas.h"
#include "plot/recording_canvas.h"
#include "plot/report.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace qx4;

namespace {

struct Texto {
    double x = 0, y = 0;
    QString s;
    int32_t color = 0;
    bool negrita = false;
};

// Every text with the boldness in effect when it was drawn.
std::vector<Texto> Textos(const LienzoGrabador &l)
{
    std::vector<Texto> r;
    bool negrita = false;
    for (const auto &c : l.llamadas) {
        if (c.tipo == LlamadaLienzo::Fuente)
            negrita = c.relleno;
        else if (c.tipo == LlamadaLienzo::Texto)
            r.push_back({c.x1, c.y1, c.texto, c.color, negrita});
    }
    return r;
}

struct Fila {
    double y = 0;
    std::vector<Texto> celdas; // by x
    const Texto *En(double x) const
    {
        for (const Texto &t : celdas)
            if (std::abs(t.x - x) < 1)
                return &t;
        return nullptr;
    }
    QString Celda(double x) const
    {
        const Texto *t = En(x);
        return t ? t->s : QString();
    }
    double X() const { return Val(Celda(celdas.front().x)); }
    bool PicoPotencia() const { return celdas.size() > 1 && celdas[1].color == kRojo; }
    bool PicoPar() const { return celdas.size() > 2 && celdas[2].color == kRojo; }
    bool Normal() const { return celdas.front().color != kRojo; }
};

// The text block's lines from x0 on, grouped by their top.
std::vector<Fila> Lineas(const LienzoGrabador &l, double x0)
{
    std::vector<Fila> r;
    for (const Texto &t : Textos(l)) {
        if (t.x < x0 - 1)
            continue;
        auto f = std::find_if(r.begin(), r.end(), [&](const Fila &f) { return std::abs(f.y - t.y) < 1; });
        if (f == r.end()) {
            r.push_back({t.y, {}});
            f = r.end() - 1;
        }
        f->celdas.push_back(t);
    }
    std::stable_sort(r.begin(), r.end(), [](const Fila &a, const Fila &b) { return a.y < b.y; });
    for (Fila &f : r)
        std::sort(f.celdas.begin(), f.celdas.end(), [](const Texto &a, const Texto &b) { return a.x < b.x; });
    return r;
}

struct Tabla {
    std::vector<Fila> cabecera; // the heading line(s)
    std::vector<Fila> filas;    // rows of values
};

// The table: the heading lines after the "Values of test" line, then every line whose first cell
// stands at x0 and is a number, up to the losses.
Tabla LeerTabla(const LienzoGrabador &l, double x0, const QString &texto_valores)
{
    Tabla t;
    const std::vector<Fila> lineas = Lineas(l, x0);
    size_t i = 0;
    while (i < lineas.size() && lineas[i].Celda(x0) != texto_valores)
        ++i;
    ++i;
    for (; i < lineas.size(); ++i) {
        const QString c = lineas[i].Celda(x0);
        bool num = false;
        c.toDouble(&num);
        if (num && !c.isEmpty()) {
            t.filas.push_back(lineas[i]);
        } else if (t.filas.empty()) {
            t.cabecera.push_back(lineas[i]);
        } else {
            break;
        }
    }
    return t;
}

// The X values of the normal rows.
std::vector<double> XsNormales(const Tabla &t)
{
    std::vector<double> xs;
    for (const Fila &f : t.filas)
        if (f.Normal())
            xs.push_back(f.X());
    return xs;
}

// Normal rows at primera, primera + paso, ...
void EnPasos(const Tabla &t, double primera, double paso)
{
    const std::vector<double> xs = XsNormales(t);
    QVERIFY(xs.size() > 4);
    for (size_t i = 0; i < xs.size(); ++i)
        QCOMPARE(xs[i], primera + paso * double(i));
}

} // namespace

class TstReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void pasoEnSegundos_data();
    void pasoEnSegundos();
    void picosUnaVezEntreSusFilas_data();
    void picosUnaVezEntreSusFilas();
    void umbralEnRpm_data();
    void umbralEnRpm();
    void umbralEnVelocidad_data();
    void umbralEnVelocidad();
    void picoEnSuMuestra_data();
    void picoEnSuMuestra();
    void sinLaUltimaMuestra_data();
    void sinLaUltimaMuestra();
    void paradaAl90PorCiento();
    void columnas4y5_data();
    void columnas4y5();
    void condiciones_data();
    void condiciones();
    void normaDeCorreccion_data();
    void normaDeCorreccion();
    void unidadesImperiales();
    void ensayosSeleccionados();
    void perdidas();
    void graficoEnSuRecuadro();
    void logo_data();
    void logo();
    void recuadroRecorta();
    void recuadroRecortaPolilinea();
    void papel_data();
    void papel();
    void sinEnsayos();
    void celulaDeCarga();

private:
    // A listed test: a pull of `tirada` s and a run-down of `bajada` s after 1 s at w0.
    int Ensayo(double tirada, double bajada, const QString &canales = QStringLiteral("01"), int columnas = 2,
               double w0 = 20);
    void Pagina(double alto = 16800);
    double X0() const { return 0.6 * b->n.g.ancho_pagina; }
    QString Valores() const { return b->n.T(167); }

    std::unique_ptr<Banco> b;
    std::unique_ptr<LienzoGrabador> pantalla, papel_;
};

void TstReport::init()
{
    b = std::make_unique<Banco>();
    pantalla = std::make_unique<LienzoGrabador>(12000, 6000);
    b->n.graficos->curva = pantalla.get();
    b->n.g.logo = 0;
    b->n.g.perdidas = 0;
    b->n.g.loadcell = 0;
    b->n.g.columnas[4] = QStringLiteral("A");
    b->n.g.columnas[5] = QStringLiteral(" ");
}

int TstReport::Ensayo(double tirada, double bajada, const QString &canales, int columnas, double w0)
{
    const int r = b->Anadir(Tirada(50, tirada, bajada, 20000, 4.6, columnas, w0), canales);
    b->n.tabla->filas[size_t(r)].seleccionado = true;
    b->n.tabla->fila_actual = r;
    return r;
}

// The screen pass that gathers the scales, then the page.
void TstReport::Pagina(double alto)
{
    b->n.graficos->RedibujarTodo();
    b->n.g.ancho_pagina = 11900;
    b->n.g.alto_pagina = int32_t(alto);
    papel_ = std::make_unique<LienzoGrabador>(11900, alto);
    ImprimirInforme(b->n, *papel_);
}

void TstReport::pasoEnSegundos_data()
{
    QTest::addColumn<double>("tirada");
    QTest::addColumn<double>("bajada");
    QTest::addColumn<double>("paso");
    // Length = 1 s at the start + pull + run-down.
    QTest::newRow("2 s") << 0.6 << 0.4 << 0.1;
    QTest::newRow("2.6 s") << 0.8 << 0.8 << 0.1;
    QTest::newRow("2.62 s") << 0.8 << 0.82 << 0.2;
    QTest::newRow("5 s") << 2.0 << 2.0 << 0.2;
    QTest::newRow("10 s") << 5.0 << 4.0 << 0.2;
    QTest::newRow("10.02 s") << 5.0 << 4.02 << 0.5;
    QTest::newRow("12 s") << 6.0 << 5.0 << 0.5;
    QTest::newRow("13 s") << 6.0 << 6.0 << 0.5;
    QTest::newRow("20 s") << 10.0 << 9.0 << 1.0;
    QTest::newRow("26 s") << 13.0 << 12.0 << 1.0;
    QTest::newRow("30 s") << 15.0 << 14.0 << 2.0;
}

void TstReport::pasoEnSegundos()
{
    QFETCH(double, tirada);
    QFETCH(double, bajada);
    QFETCH(double, paso);
    b->n.g.optX = 0;
    Ensayo(tirada, bajada);
    Pagina();
    const Tabla t = LeerTabla(*papel_, X0(), Valores());
    QVERIFY(t.filas.size() > 3);
    QCOMPARE(t.cabecera.front().Celda(X0()), QStringLiteral("T"));
    // The first row comes with the first sample past 0 s; each next one a step later, at the
    // first sample beyond the threshold (samples are 0.02 s apart).
    const std::vector<double> xs = XsNormales(t);
    QVERIFY(xs.front() > 0 && xs.front() <= 0.02 + 1e-9);
    for (size_t i = 1; i < xs.size(); ++i) {
        const double umbral = paso * double(i);
        QVERIFY2(xs[i] > umbral - 1e-6 && xs[i] <= umbral + 0.02 + 1e-6,
                 qPrintable(QStringLiteral("row %1 at %2, threshold %3").arg(i).arg(xs[i]).arg(umbral)));
    }
    // Seconds are printed with two decimals.
    QVERIFY(t.filas.front().Celda(X0()).contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$"))));
}

void TstReport::picosUnaVezEntreSusFilas_data()
{
    QTest::addColumn<int>("optX");
    QTest::newRow("seconds") << 0;
    QTest::newRow("speed") << 1;
    QTest::newRow("engine rpm") << 2;
}

void TstReport::picosUnaVezEntreSusFilas()
{
    QFETCH(int, optX);
    b->n.g.optX = optX;
    Ensayo(8, 6);
    Pagina();
    const Tabla t = LeerTabla(*papel_, X0(), Valores());
    int potencia = -1, par = -1, picos_p = 0, picos_q = 0;
    for (int i = 0; i < int(t.filas.size()); ++i) {
        if (t.filas[size_t(i)].PicoPotencia())
            potencia = i, ++picos_p;
        if (t.filas[size_t(i)].PicoPar())
            par = i, ++picos_q;
    }
    QCOMPARE(picos_p, 1);
    QCOMPARE(picos_q, 1);
    auto entre = [&](int k) {
        const Fila &pico = t.filas[size_t(k)];
        QVERIFY(pico.celdas.front().negrita);
        QCOMPARE(pico.celdas.front().color, kRojo);
        // The normal rows just before and after bracket the peak's X.
        int antes = k - 1, despues = k + 1;
        while (antes >= 0 && !t.filas[size_t(antes)].Normal())
            --antes;
        while (despues < int(t.filas.size()) && !t.filas[size_t(despues)].Normal())
            ++despues;
        QVERIFY(antes >= 0);
        QVERIFY(t.filas[size_t(antes)].X() <= pico.X());
        if (despues < int(t.filas.size()))
            QVERIFY(pico.X() <= t.filas[size_t(despues)].X());
    };
    entre(potencia);
    entre(par);
    // The peak power printed is the test's peak; the torque on that row is the sample's.
    const Fila &fp = t.filas[size_t(potencia)];
    const int d_pot = b->n.canal.Decimales(b->n.canal.linea_canal2);
    double mayor = 0;
    for (const Fila &f : t.filas)
        mayor = std::max(mayor, Val(f.Celda(X0() + 900)));
    QCOMPARE(fp.Celda(X0() + 900), FormatoDecimal(mayor, d_pot));
    QCOMPARE(fp.celdas[2].color, kNegro);
}

void TstReport::umbralEnRpm_data()
{
    QTest::addColumn<int>("rpm_step");
    QTest::addColumn<double>("primera");
    QTest::addColumn<double>("paso");
    QTest::newRow("250") << 0 << 2500.0 << 250.0;
    QTest::newRow("500") << 1 << 2500.0 << 500.0;
    QTest::newRow("1000") << 2 << 2000.0 << 1000.0;
}

void TstReport::umbralEnRpm()
{
    QFETCH(int, rpm_step);
    QFETCH(double, primera);
    QFETCH(double, paso);
    auto &g = b->n.g;
    g.optX = 2;
    g.rpm_step = int16_t(rpm_step);
    // 2380 engine rpm at the start: 40 rpm per km/h on a 325 mm roller.
    const double factor = 40 * 325.0 / 1000 * 3.1415926535 / 60 * 3.6;
    Ensayo(8, 4, QStringLiteral("01"), 2, 2380 / factor * 1.01 * 0.104719755119);
    Pagina();
    const Tabla t = LeerTabla(*papel_, X0(), Valores());
    QCOMPARE(t.cabecera.front().Celda(X0()), QStringLiteral("RPM"));
    EnPasos(t, primera, paso);
    // Whole rpm on every row, and the time in column 4 of a test without its channel ("T").
    QCOMPARE(t.filas.front().Celda(X0()), QString::number(int(primera)));
    for (const Fila &f : t.filas)
        QVERIFY2(f.Celda(X0()).contains(QRegularExpression(QStringLiteral("^\\d+$"))), qPrintable(f.Celda(X0())));
    QVERIFY(t.filas.front().Celda(X0() + 2700).contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$"))));
}

void TstReport::umbralEnVelocidad_data()
{
    QTest::addColumn<int>("vehiculo");
    QTest::addColumn<double>("x4");      // sample 4's X: km/h on a vehicle bench, roller rpm on an engine bench
    QTest::addColumn<double>("primera"); // the first row's X
    QTest::addColumn<QString>("forma");  // of the X column
    const QString decima = QStringLiteral("^\\d+\\.\\d$"), entero = QStringLiteral("^\\d+$");
    QTest::newRow("46 km/h rounds up to 50") << -1 << 46.0 << 50.0 << decima;
    QTest::newRow("38 km/h rounds up to 40") << -1 << 38.0 << 40.0 << decima;
    QTest::newRow("43 km/h rounds down to 40") << -1 << 43.0 << 40.0 << decima;
    QTest::newRow("engine bench, 746 rpm: 750, whole") << 0 << 746.0 << 750.0 << entero;
}

void TstReport::umbralEnVelocidad()
{
    QFETCH(int, vehiculo);
    QFETCH(double, x4);
    QFETCH(double, primera);
    QFETCH(QString, forma);
    b->n.g.optX = 1;
    b->n.g.vehiculo = Flag(vehiculo);
    // km/h per roller rpm on the 325 mm roller.
    const double kmh_por_rpm = 0.325 * 3.14159265358979 / 60 * 3.6;
    const double rpm_rodillo = vehiculo ? x4 / kmh_por_rpm : x4;
    Ensayo(8, 4, QStringLiteral("01"), 2, rpm_rodillo * 1.01 * 0.104719755119);
    Pagina();
    const double v4 = double(b->n.tabla->MuestrasEnsayos[0](4, 0)) * b->n.computo->factorVelocidad;
    QVERIFY2(std::abs(v4 - x4) < 0.01, qPrintable(QString::number(v4)));
    const Tabla t = LeerTabla(*papel_, X0(), Valores());
    QCOMPARE(t.cabecera.front().Celda(X0()), b->n.unidades->unidad_velocidad);
    // The step is half the X grid step.
    EnPasos(t, primera, b->n.graficos->paso_x / 2.0);
    for (const Fila &f : t.filas)
        QVERIFY2(f.Celda(X0()).contains(QRegularExpression(forma)), qPrintable(f.Celda(X0())));
}

void TstReport::picoEnSuMuestra_data()
{
    QTest::addColumn<int>("optX");
    QTest::newRow("seconds") << 0;
    QTest::newRow("speed") << 1;
    QTest::newRow("engine rpm") << 2;
}

// The peak rows stand at the peaks the evaluation found: in seconds mode at the peak's own
// sample (its time), otherwise at the peak's X.
void TstReport::picoEnSuMuestra()
{
    QFETCH(int, optX);
    auto &g = b->n.g;
    g.optX = optX;
    g.vehiculo = -1;
    const int r = Ensayo(8, 6);
    Pagina();
    QVERIFY(b->n.tabla->filas[size_t(r)].evaluado);
    const ResumenEnsayo &picos = b->n.tabla->filas[size_t(r)].resumen;
    QVERIFY(picos.x_pot_max > 0 && picos.x_par_max > 0);
    const int dec = optX == 0 ? 2 : optX == 1 ? 1 : 0;
    const Tabla t = LeerTabla(*papel_, X0(), Valores());
    const auto pot = std::find_if(t.filas.begin(), t.filas.end(), [](const Fila &f) { return f.PicoPotencia(); });
    const auto par = std::find_if(t.filas.begin(), t.filas.end(), [](const Fila &f) { return f.PicoPar(); });
    QVERIFY(pot != t.filas.end() && par != t.filas.end());
    QCOMPARE(pot->Celda(X0()), FormatoDecimal(picos.x_pot_max, dec));
    QCOMPARE(par->Celda(X0()), FormatoDecimal(picos.x_par_max, dec));
    QCOMPARE(pot->Celda(X0() + 900), FormatoDecimal(picos.pot_max, b->n.canal.Decimales(b->n.canal.linea_canal2)));
    QCOMPARE(par->Celda(X0() + 1800), FormatoDecimal(picos.par_max, b->n.canal.Decimales(b->n.canal.linea_canal3)));
}

void TstReport::sinLaUltimaMuestra_data()
{
    QTest::addColumn<int>("optX");
    QTest::newRow("seconds") << 0;
    QTest::newRow("speed") << 1;
    QTest::newRow("engine rpm") << 2;
}

// The table's pass ends one sample before the test's last: whatever that sample holds, the
// table is the same.
void TstReport::sinLaUltimaMuestra()
{
    QFETCH(int, optX);
    b->n.g.optX = optX;
    auto tabla = [&](float ultima) {
        init();
        b->n.g.optX = optX;
        Muestras m = Tirada(50, 8, 6, 20000, 4.6, 2, 20);
        const int f = m.filas();
        m(f - 1, 0) = ultima < 0 ? m(f - 1, 0) : ultima;
        m(f - 1, 1) = ultima < 0 ? m(f - 1, 1) : 20 * ultima;
        b->n.tabla->filas[size_t(b->Anadir(m))].seleccionado = true;
        b->n.tabla->fila_actual = 1;
        Pagina();
        QStringList l;
        for (const Fila &x : LeerTabla(*papel_, X0(), Valores()).filas) {
            QStringList c;
            for (const Texto &k : x.celdas)
                c << k.s + u'@' + QString::number(k.color);
            l << c.join(u' ');
        }
        return l;
    };
    const QStringList tal_cual = tabla(-1);
    QVERIFY(tal_cual.size() > 10);
    QCOMPARE(tabla(9000), tal_cual);
    QCOMPARE(tabla(0), tal_cual);
}

void TstReport::paradaAl90PorCiento()
{
    b->n.g.optX = 0;
    Ensayo(15, 14); // rows every 2 s... and many more at 0.1 s on a short page
    const double alto = 7000;
    Pagina(alto);
    const Tabla t = LeerTabla(*papel_, X0(), Valores());
    QVERIFY(!t.filas.empty());
    for (const Fila &f : t.filas)
        if (f.Normal())
            QVERIFY2(f.y <= 0.9 * alto, qPrintable(QString::number(f.y)));
    // It stopped for the page, not for the test: the test lasts 30 s.
    QVERIFY(t.filas.back().X() < 29);
    QVERIFY(t.filas.back().y + papel_->alto_linea > 0.9 * alto);
}

void TstReport::columnas4y5_data()
{
    QTest::addColumn<int>("optX");
    QTest::addColumn<QString>("canales");
    QTest::addColumn<QString>("col5");
    QTest::addColumn<QString>("cabecera4"); // empty: none
    QTest::addColumn<QString>("cabecera5");
    QTest::addColumn<QString>("forma4"); // pattern of the column's values, empty: no values
    QTest::addColumn<QString>("forma5");
    const QString tiempo = QStringLiteral("^\\d+\\.\\d\\d$"), entero = QStringLiteral("^\\d+$");
    QTest::newRow("channel there") << 1 << "01AJ" << "J" << "Exhaust temp. 1" << "Lambda" << entero << tiempo;
    QTest::newRow("no column 5") << 1 << "01A" << "J" << "Exhaust temp. 1" << "" << entero << "";
    QTest::newRow("channel missing: T") << 1 << "01" << " " << "T" << "" << tiempo << "";
    QTest::newRow("missing in seconds") << 0 << "01" << " " << "" << "" << "" << "";
}

void TstReport::columnas4y5()
{
    QFETCH(int, optX);
    QFETCH(QString, canales);
    QFETCH(QString, col5);
    QFETCH(QString, cabecera4);
    QFETCH(QString, cabecera5);
    QFETCH(QString, forma4);
    QFETCH(QString, forma5);
    b->n.g.optX = optX;
    b->n.g.columnas[5] = col5;
    // Columns: roller, engine rpm, then the thermocouple (A) and lambda (J) when listed.
    Ensayo(8, 4, canales, int(canales.size()), 20);
    Pagina();
    const Tabla t = LeerTabla(*papel_, X0(), Valores());
    const double x0 = X0();
    QCOMPARE(t.cabecera.front().Celda(x0 + 2700), cabecera4);
    QCOMPARE(t.cabecera.front().Celda(x0 + 3600), cabecera5);
    QVERIFY(!t.filas.empty());
    for (const Fila &f : t.filas) {
        if (forma4.isEmpty())
            QVERIFY(!f.En(x0 + 2700));
        else
            QVERIFY2(f.Celda(x0 + 2700).contains(QRegularExpression(forma4)), qPrintable(f.Celda(x0 + 2700)));
        if (forma5.isEmpty())
            QVERIFY(!f.En(x0 + 3600));
        else
            QVERIFY2(f.Celda(x0 + 3600).contains(QRegularExpression(forma5)), qPrintable(f.Celda(x0 + 3600)));
    }
    if (canales.contains(u'A')) {
        // The thermocouple's value of the row's sample (300 .. 800 over the test).
        const double v = Val(t.filas[2].Celda(x0 + 2700));
        QVERIFY(v >= 300 && v <= 800);
    }
    // Power and torque headings with their units.
    const QString todo = QStringList([&] {
                             QStringList s;
                             for (const Fila &f : t.cabecera)
                                 for (const Texto &c : f.celdas)
                                     s << c.s;
                             return s;
                         }())
                             .join(u' ');
    QVERIFY2(todo.contains(b->n.T(168)) && todo.contains(b->n.unidades->unidad_pot), qPrintable(todo));
    QVERIFY(todo.contains(b->n.T(169)) && todo.contains(b->n.unidades->unidad_par));
}

void TstReport::condiciones_data()
{
    QTest::addColumn<int>("cilindrada");
    QTest::addColumn<int>("norma");
    QTest::addColumn<int>("celula");
    QTest::addColumn<int>("parmotor");
    QTest::addColumn<int>("cero");
    QTest::addColumn<QList<int>>("textos");
    // The evaluation is always named: 249 the causal one, 248 the zero-lag one.
    QTest::newRow("none, torque at the roller") << 0 << 0 << 0 << 0 << 0 << QList<int>{163, 249};
    QTest::newRow("none, torque at the engine") << 0 << 0 << 0 << -1 << 0 << QList<int>{249};
    QTest::newRow("all") << 1 << 1 << 1 << 0 << 0 << QList<int>{159, 160, 161, 163, 249};
    QTest::newRow("correction only") << 0 << 1 << 0 << -1 << 0 << QList<int>{160, 249};
    QTest::newRow("zero-lag") << 0 << 0 << 0 << -1 << 1 << QList<int>{248};
}

void TstReport::condiciones()
{
    QFETCH(int, cilindrada);
    QFETCH(int, norma);
    QFETCH(int, celula);
    QFETCH(int, parmotor);
    QFETCH(int, cero);
    QFETCH(QList<int>, textos);
    auto &g = b->n.g;
    g.cero_retardo = int16_t(cero);
    g.chkCilindrada = int16_t(cilindrada);
    g.chkNorma = int16_t(norma);
    g.loadcell = int16_t(celula);
    g.parmotor = int16_t(parmotor);
    Ensayo(6, 3);
    Pagina();
    const std::vector<Fila> lineas = Lineas(*papel_, X0());
    // Bench, inertia, an empty line, then the conditions up to the peaks' heading.
    QCOMPARE(lineas[0].Celda(X0()), b->n.T(157));
    QCOMPARE(lineas[0].celdas[1].s, g.banco);
    QVERIFY(lineas[0].celdas[0].negrita && !lineas[0].celdas[1].negrita);
    QCOMPARE(lineas[1].Celda(X0()), b->n.T(158));
    QCOMPARE(lineas[1].celdas[1].s, QStringLiteral("4.6"));
    QStringList hay;
    for (size_t i = 2; i < lineas.size() && lineas[i].Celda(X0()) != b->n.T(164); ++i)
        hay << lineas[i].Celda(X0());
    QStringList esperado;
    for (int k : textos)
        esperado << (k == 160 ? NombreNormaCorreccion(b->n) : b->n.T(k));
    QCOMPARE(hay, esperado);
}

void TstReport::normaDeCorreccion_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("ISO 1585") << "iso1585" << "ISO 1585";
    QTest::newRow("SAE J1349") << "sae-j1349" << "SAE J1349 (1990)";
    QTest::newRow("SAE J1349 (2004)") << "sae-j1349-2004" << "SAE J1349 (2004)";
    QTest::newRow("DIN 70020") << "din70020" << "DIN 70020";
    QTest::newRow("SAE J607") << "sae-j607" << "SAE J607";
}

void TstReport::normaDeCorreccion()
{
    // The conditions name the standard that corrected the selected test, with its factor.
    QFETCH(QString, clave);
    QFETCH(QString, nombre);
    auto &g = b->n.g;
    g.chkNorma = -1;
    g.norma = clave;
    const int r = Ensayo(6, 3);
    b->n.tabla->Celda(r, col_temp) = QStringLiteral("30");
    b->n.tabla->Celda(r, col_presion) = QStringLiteral("980");
    b->n.tabla->Celda(r, col_humedad) = QStringLiteral("50");
    Pagina();
    Norma norma = Norma::Iso1585;
    QVERIFY(NormaDeClave(clave, &norma));
    const QString factor = QString::number(FactorNorma(norma, 30, 980, 50), 'f', 4);
    QVERIFY(factor != QStringLiteral("1.0000"));
    QStringList hay;
    for (const Fila &f : Lineas(*papel_, X0()))
        hay << f.Celda(X0());
    const QString esperada = QStringLiteral("%1 (%2)").arg(nombre, factor);
    QVERIFY2(std::any_of(hay.begin(), hay.end(), [&](const QString &l) { return l.endsWith(esperada); }),
             qPrintable(hay.join(u'/')));
}

void TstReport::unidadesImperiales()
{
    auto &g = b->n.g;
    g.imperial = -1;
    g.optX = 1;
    b->n.unidades->ActualizarUnidades();
    const int r = Ensayo(8, 4);
    b->n.tabla->Celda(r, col_temp) = QStringLiteral("25");
    b->n.tabla->Celda(r, col_presion) = QStringLiteral("1000");
    b->n.tabla->Celda(r, col_humedad) = QStringLiteral("60");
    Pagina();
    const std::vector<Fila> lineas = Lineas(*papel_, X0());
    auto i = std::find_if(lineas.begin(), lineas.end(), [](const Fila &f) { return f.celdas.front().s == u"TEMP"; });
    QVERIFY(i != lineas.end());
    const Fila &f = *(i + 1);
    QCOMPARE(f.Celda(X0()), QStringLiteral("77 \u00baF"));
    QCOMPARE(f.Celda(X0() + 1000), QStringLiteral("60 %"));
    QCOMPARE(f.Celda(X0() + 2100), QStringLiteral("29.5 inHg"));
    const Tabla t = LeerTabla(*papel_, X0(), Valores());
    QCOMPARE(t.cabecera.front().Celda(X0()), QStringLiteral("MPH"));
}

void TstReport::ensayosSeleccionados()
{
    const int a = Ensayo(6, 3), c = Ensayo(7, 3), d = Ensayo(8, 3);
    auto &t = *b->n.tabla;
    t.filas[size_t(c)].seleccionado = false;
    t.ensayo_actual = t.fila_actual = a;
    b->n.g.colores_impresora = -1;
    Pagina();
    const std::vector<Fila> lineas = Lineas(*papel_, X0());
    auto cab = std::find_if(lineas.begin(), lineas.end(), [&](const Fila &f) { return f.celdas.front().s == b->n.T(164); });
    QVERIFY(cab != lineas.end());
    QCOMPARE((cab + 1)->Celda(X0()), t.Celda(a, col_nombre));
    QCOMPARE((cab + 2)->Celda(X0()), t.Celda(d, col_nombre));
    QCOMPARE((cab + 1)->Celda(X0() + 2000), t.Celda(a, col_pot_max));
    QCOMPARE((cab + 2)->Celda(X0() + 3400), t.Celda(d, col_par_max));
    // In colour: the name and power in the test's power colour, the torque in its torque colour,
    // both of the paper's colour set (the screen's light colours do not read on white).
    QCOMPARE((cab + 2)->En(X0())->color, ColorEnsayo(b->n.colores_papel, d, 0));
    QCOMPARE((cab + 2)->En(X0() + 3400)->color, ColorEnsayo(b->n.colores_papel, d, 1));
    // The table is the current test's.
    auto val = std::find_if(lineas.begin(), lineas.end(), [&](const Fila &f) { return f.celdas.front().s == Valores(); });
    QVERIFY(val != lineas.end());
    QCOMPARE(val->celdas[1].s, t.Celda(a, col_nombre));
    QCOMPARE(t.ensayo_actual, a);
}

void TstReport::perdidas()
{
    b->n.g.perdidas = -1;
    b->n.g.optX = 0;
    Ensayo(8, 6);
    Pagina();
    const std::vector<Fila> lineas = Lineas(*papel_, X0());
    auto i = std::find_if(lineas.begin(), lineas.end(), [&](const Fila &f) { return f.celdas.front().s == b->n.T(170); });
    QVERIFY(i != lineas.end());
    QVERIFY((i - 1)->y < i->y - papel_->alto_linea - 1); // after an empty line
    const QString pot = i->Celda(X0() + 1500), par = i->Celda(X0() + 2500);
    QVERIFY2(pot.endsWith(u' ' + b->n.unidades->unidad_pot), qPrintable(pot));
    QVERIFY(Val(pot) < 0); // the run-down's drag
    QVERIFY(par.endsWith(u' ' + b->n.unidades->unidad_par));
    const Fila &con = *(i + 1);
    QCOMPARE(con.Celda(X0()), b->n.T(171));
    // Peak minus the loss: above the peak.
    const Tabla t = LeerTabla(*papel_, X0(), Valores());
    double pico = 0;
    for (const Fila &f : t.filas)
        if (f.PicoPotencia())
            pico = Val(f.Celda(X0() + 900));
    QVERIFY(pico > 0);
    QVERIFY(std::abs(Val(con.Celda(X0() + 1500)) - (pico - Val(pot))) < 0.11);
}

void TstReport::graficoEnSuRecuadro()
{
    Ensayo(8, 4);
    Ensayo(7, 4);
    Pagina();
    const double W = 11900, H = 16800;
    int curvas = 0;
    for (const auto &c : papel_->Segmentos()) {
        for (double x : {c.x1, c.x2})
            QVERIFY(x >= 0.05 * W - 1e-6 && x <= 0.55 * W + 1e-6);
        for (double y : {c.y1, c.y2})
            QVERIFY(y >= 0.12 * H - 1e-6 && y <= 0.82 * H + 1e-6);
        curvas += c.ancho == 2;
    }
    QVERIFY(curvas > 20);
    // On paper: the grid in its printed colour, white background, the target given back.
    QVERIFY(!papel_->Lineas(Graficos::kColorRejillaImpresa).empty());
    QVERIFY(b->n.graficos->lienzo == pantalla.get() || b->n.graficos->lienzo == nullptr);
    QCOMPARE(b->n.g.imprimiendo, Flag(0));
    // The power unit label of the chart stands in the box too.
    bool unidad = false;
    for (const Texto &t : Textos(*papel_))
        unidad |= t.s == b->n.unidades->unidad_pot && t.x < 0.55 * W;
    QVERIFY(unidad);
}

void TstReport::logo_data()
{
    QTest::addColumn<QByteArray>("contenido"); // empty: no file
    QTest::addColumn<bool>("pintado");
    QFile f(QStringLiteral(QX4_DATA_DIR "/logo.gif"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTest::newRow("shipped logo") << f.readAll() << true;
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a picture") << QByteArray("GIF89a this is not a picture") << false;
}

void TstReport::logo()
{
    QFETCH(QByteArray, contenido);
    QFETCH(bool, pintado);
    QTemporaryDir carpeta;
    if (!contenido.isEmpty()) {
        QFile f(carpeta.filePath(QStringLiteral("logo.gif")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    b->n.carpeta_programa = carpeta.path();
    b->n.g.logo = -1;
    b->n.g.ancho_pagina = 11900;
    b->n.g.alto_pagina = 16800;
    LienzoGrabador papel(11900, 16800);
    b->n.avisos->registro.clear();
    PrepararPagina(b->n, papel);
    int imagenes = 0;
    for (const auto &c : papel.llamadas)
        if (c.tipo == LlamadaLienzo::Imagen) {
            ++imagenes;
            QCOMPARE(c.x1, 0.0);
            QCOMPARE(c.y1, 0.0);
            QCOMPARE(c.x2, 0.6 * 11900);
            QCOMPARE(c.y2, 0.1 * 16800);
        }
    QCOMPARE(imagenes, pintado ? 1 : 0);
    QCOMPARE(b->n.avisos->registro.size(), pintado ? 0 : 1);
    if (!pintado)
        QVERIFY2(b->n.avisos->registro.front().contains(QStringLiteral("logo.gif")),
                 qPrintable(b->n.avisos->registro.front()));
    // The logo option off: nothing, no warning.
    b->n.g.logo = 0;
    b->n.avisos->registro.clear();
    LienzoGrabador otro(11900, 16800);
    PrepararPagina(b->n, otro);
    QVERIFY(otro.llamadas.empty());
    QVERIFY(b->n.avisos->registro.isEmpty());
}

void TstReport::recuadroRecorta()
{
    LienzoGrabador d(10000, 10000);
    LienzoRecuadro r(d, 1000, 2000, 500, 1000, 100, 100);
    QCOMPARE(r.Ancho(), 100.0);
    r.Linea(-50, 50, 150, 50, 7); // across: cut at both edges
    r.Linea(200, 0, 300, 100, 7); // wholly outside
    r.Texto(150, 10, QStringLiteral("far"));
    r.Texto(10, 10, QStringLiteral("in"));
    const auto l = d.Lineas(7);
    QCOMPARE(l.size(), size_t(1));
    QCOMPARE(l[0].x1, 1000.0);
    QCOMPARE(l[0].x2, 1500.0);
    QCOMPARE(l[0].y1, 2500.0);
    QCOMPARE(d.Textos(), QStringList{QStringLiteral("in")});
    // Text widths are the page's, in the box's units.
    QCOMPARE(r.AnchoTexto(QStringLiteral("ab")), 2 * d.ancho_caracter / 5);
}

void TstReport::recuadroRecortaPolilinea()
{
    LienzoGrabador d(10000, 10000);
    LienzoRecuadro r(d, 1000, 2000, 500, 1000, 100, 100);
    // In from the left, out to the right, around outside, back in from the right.
    const std::vector<QPointF> p = {{-50, 50}, {50, 50}, {50, 80}, {150, 80}, {200, 90}, {150, 50}, {90, 20}};
    r.Polilinea(p.data(), int(p.size()), 7);
    std::vector<std::vector<QPointF>> tramos;
    for (const auto &c : d.llamadas) {
        QCOMPARE(c.tipo, LlamadaLienzo::Polilinea);
        QCOMPARE(c.color, 7);
        tramos.push_back(c.puntos);
    }
    QCOMPARE(int(tramos.size()), 2);
    QCOMPARE(tramos[0], (std::vector<QPointF>{{1000, 2500}, {1250, 2500}, {1250, 2800}, {1500, 2800}}));
    QCOMPARE(tramos[1], (std::vector<QPointF>{{1500, 2250}, {1450, 2200}}));
    // Wholly outside: nothing.
    d.Borrar();
    const std::vector<QPointF> fuera = {{150, 0}, {300, 50}, {120, 99}};
    r.Polilinea(fuera.data(), int(fuera.size()), 7);
    QVERIFY(d.llamadas.empty());
}

void TstReport::papel_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("apaisado");
    QTest::addColumn<double>("ancho");
    QTest::addColumn<double>("alto");
    QTest::newRow("a4") << "a4" << false << 11906.0 << 16838.0;
    QTest::newRow("a4 landscape") << "A4" << true << 16838.0 << 11906.0;
    QTest::newRow("letter") << "letter" << false << 12240.0 << 15840.0;
    QTest::newRow("unknown") << "a3" << false << 0.0 << 0.0;
}

void TstReport::papel()
{
    QFETCH(QString, nombre);
    QFETCH(bool, apaisado);
    QFETCH(double, ancho);
    QFETCH(double, alto);
    const TamanoPapel p = Papel(nombre, apaisado);
    QCOMPARE(p.ancho, ancho);
    QCOMPARE(p.alto, alto);
}

void TstReport::sinEnsayos()
{
    // Nothing listed: the bench and the headings, an empty chart, no table.
    Pagina();
    const QStringList t = papel_->Textos();
    QVERIFY(t.contains(b->n.T(157)));
    QVERIFY(t.contains(QStringLiteral("TEMP")));
    QVERIFY(!t.contains(Valores()));
    QVERIFY(!papel_->Lineas(Graficos::kColorRejillaImpresa).empty());
}

void TstReport::celulaDeCarga()
{
    // With the load cell the table reads the current test through the working matrix; the
    // matrix the chart pass left there (the last test's) is there again afterwards.
    b->n.g.loadcell = -1;
    const int a = Ensayo(8, 4, QStringLiteral("01I"), 3);
    const int d = Ensayo(6, 4, QStringLiteral("01I"), 3);
    b->n.tabla->ensayo_actual = b->n.tabla->fila_actual = a;
    Pagina();
    QVERIFY(b->n.muestras == b->n.tabla->MuestrasEnsayos[size_t(d) - 1]);
    QVERIFY(LeerTabla(*papel_, X0(), Valores()).filas.size() > 5);
    QVERIFY(papel_->Textos().contains(b->n.T(161)));
}

QTEST_GUILESS_MAIN(TstReport)
#include "tst_report.moc"
