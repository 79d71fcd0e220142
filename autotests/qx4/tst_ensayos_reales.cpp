// Three runs recorded on a real chassis dynamometer (fixtures/real): `qx4 results` gives what
// the evaluation gives when it is worked out by hand from the same samples, and the samples
// stored in a test are the ones read back after a load, a save and a cut.
#include "runs/banco.h"
#include "salida_proceso.h"

#include "base/numbers.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace qx4;

namespace {

const QString kReales = QStringLiteral(QX4_FIXTURES "/real/");

// Vehicle, kW and N m, no compensations, the filters at their defaults.
const QByteArray kAjustes = "[main]\nvehiculo=1\nescalapot=1\nfiltro=7\nfiltrov=2\ncero_retardo=0\n"
                            "[menu]\nnormas=0\ncilindrada=0\nperdidas=0\ncelula=0\n";

struct Fichero {
    QMap<QString, QString> claves;
    std::vector<float> rodillo; // channel 0, as stored
};

Fichero LeerFichero(const QString &ruta)
{
    Fichero f;
    const QByteArray b = banco::Leer(ruta);
    const qsizetype fin = b.indexOf('#');
    for (const QByteArray &l : b.left(fin).split('\n')) {
        const qsizetype igual = l.indexOf('=');
        if (igual > 0)
            f.claves.insert(QString::fromLatin1(l.left(igual)), QString::fromLatin1(l.mid(igual + 1)).trimmed());
    }
    const int n = f.claves.value(QStringLiteral("lenght")).toInt();
    for (int i = 0; i < n && fin + 1 + 4 * (i + 1) <= b.size(); ++i) {
        float v;
        std::memcpy(&v, b.constData() + fin + 1 + 4 * i, 4);
        f.rodillo.push_back(v);
    }
    return f;
}

// The evaluation of a listed test as the curves are drawn, step by step: samples 4 .. n-2, the
// first of them only starting the speed; the speed filtered with weight 2; the acceleration its
// difference quotient through 7 halving stages, copied through them until the first point of
// the curve is placed (the first sample drawn, sample 8); torque the inertia times it, power
// torque times speed; peaks against time, the first sample reaching one keeping it.
struct Evaluacion {
    double pot = 0, x_pot = 0, par = 0, x_par = 0, vel_max = 0;
};

Evaluacion Evaluar(const std::vector<float> &m, double ratio, double inercia, bool parmotor)
{
    constexpr double kRad = 0.104719755119, fs = 50, fv = 2;
    const double v = 790.0 / 1000 * 3.1415926535 / 60 * 3.6;
    const double factor_rpm = ratio * v;
    Evaluacion e;
    std::array<float, 8> etapa{};
    double omega = 0, anterior = 0, t = 0;
    bool primera = true, primer_punto = true;
    for (size_t i = 4; i + 2 <= m.size(); ++i) {
        const double rod = m[i];
        if (primera) {
            primera = false;
            omega = anterior = rod * kRad;
            continue;
        }
        t += 1 / fs;
        omega = (fv * omega + rod * kRad) / (fv + 1);
        etapa[0] = float((omega - anterior) * fs);
        anterior = omega;
        for (size_t k = 1; k < etapa.size(); ++k)
            etapa[k] = primer_punto ? etapa[0] : (etapa[k] + etapa[k - 1]) / 2;
        const double par_nm = inercia * etapa[7];
        const double pot = par_nm * omega / 1000;
        const double par = parmotor ? par_nm / factor_rpm : par_nm;
        e.vel_max = std::max(e.vel_max, rod * v);
        if (par > e.par)
            e.par = par, e.x_par = t;
        if (pot > e.pot)
            e.pot = pot, e.x_pot = t;
        if (i >= 8)
            primer_punto = false;
    }
    return e;
}

// "value / x" of a peak cell.
std::pair<double, double> Pico(const QString &celda)
{
    const QStringList p = celda.split(QStringLiteral(" / "));
    return {Val(p.value(0)), Val(p.value(1))};
}

// A copy of a real run in dir with header key clave set to valor; sin_datos drops its samples.
QString Variante(const QTemporaryDir &dir, const QString &fichero, const QByteArray &clave, const QByteArray &valor,
                 const QString &nombre, bool sin_datos = false)
{
    QByteArray b = banco::Leer(kReales + fichero);
    const qsizetype fin = b.indexOf('#');
    QByteArray cabecera = b.left(fin), datos = b.mid(fin);
    const qsizetype i = cabecera.indexOf("\n" + clave + '=');
    const qsizetype j = cabecera.indexOf('\r', i + 1);
    cabecera = cabecera.left(i + 1) + clave + '=' + valor + cabecera.mid(j);
    const QString ruta = dir.filePath(nombre);
    banco::Escribir(ruta, cabecera + (sin_datos ? QByteArray("#") : datos));
    return ruta;
}

qx4test::Salida Qx4(const QTemporaryDir &dir, const QByteArray &ajustes, const QStringList &args)
{
    const QString fichero = dir.filePath(QStringLiteral("ajustes.ini"));
    banco::Escribir(fichero, ajustes);
    QProcess p;
    p.setWorkingDirectory(dir.path());
    return qx4test::CorrerQx4(p, QStringList{QStringLiteral("--settings"), fichero} + args, 30000);
}

QJsonArray Filas(const qx4test::Salida &s) { return QJsonDocument::fromJson(s.out.toUtf8()).array(); }

} // namespace

class tst_ensayos_reales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void resultados_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<bool>("parmotor");
        for (const char *f : {"E36_1.qx4", "E36_2.qx4", "PAJERO.qx4"})
            for (const bool pm : {false, true})
                QTest::addRow("%s, torque %s", f, pm ? "at the engine" : "at the roller") << QString::fromLatin1(f) << pm;
    }

    void resultados()
    {
        QFETCH(QString, fichero);
        QFETCH(bool, parmotor);
        QTemporaryDir dir;
        const QString ajustes = dir.filePath(QStringLiteral("ajustes.ini"));
        banco::Escribir(ajustes, kAjustes + "[main]\nparmotor=" + (parmotor ? "1" : "0") + "\n");
        QProcess p;
        p.setWorkingDirectory(dir.path());
        const qx4test::Salida s = qx4test::CorrerQx4(
            p,
            {QStringLiteral("--settings"), ajustes, QStringLiteral("results"), QStringLiteral("--json"),
             QStringLiteral("--x"), QStringLiteral("seconds"), kReales + fichero},
            30000);
        QCOMPARE(s.codigo, 0);
        QCOMPARE(s.err, QString());
        const QJsonObject fila = QJsonDocument::fromJson(s.out.toUtf8()).array().at(0).toObject()[u"row"].toObject();

        const Fichero f = LeerFichero(kReales + fichero);
        const Evaluacion e = Evaluar(f.rodillo, Val(f.claves.value(QStringLiteral("ratio"))),
                                     Val(f.claves.value(QStringLiteral("inertia"))), parmotor);
        const auto [pot, x_pot] = Pico(fila[u"col_pot_max"].toString());
        const auto [par, x_par] = Pico(fila[u"col_par_max"].toString());
        qInfo("%s: %.1f kW at %.1f s (by hand %.3f at %.2f), torque %.1f at %.1f s (by hand %.3f at %.2f)",
              qPrintable(fichero), pot, x_pot, e.pot, e.x_pot, par, x_par, e.par, e.x_par);
        // The cells hold one decimal (power, torque and x alike).
        QVERIFY(std::abs(pot - e.pot) <= 0.05 + 1e-5 * e.pot);
        QVERIFY(std::abs(x_pot - e.x_pot) <= 0.05 + 1e-9);
        QVERIFY(std::abs(par - e.par) <= 0.05 + 1e-5 * e.par);
        QVERIFY(std::abs(x_par - e.x_par) <= 0.05 + 1e-9);
        QCOMPARE(Val(fila[u"col_max_vel"].toString()), std::floor(e.vel_max));
    }

    // A test without samples shows as empty and leaves the test after it as it is alone.
    void vacioAntes_data()
    {
        QTest::addColumn<QByteArray>("lenght");
        QTest::newRow("0") << QByteArray("0");
        QTest::newRow("-5") << QByteArray("-5");
        QTest::newRow("abc") << QByteArray("abc");
    }

    void vacioAntes()
    {
        QFETCH(QByteArray, lenght);
        QTemporaryDir dir;
        const QString vacio = Variante(dir, QStringLiteral("E36_1.qx4"), "lenght", lenght, QStringLiteral("VACIO.qx4"), true);
        const QStringList opciones = {QStringLiteral("results"), QStringLiteral("--json"), QStringLiteral("--x"),
                                      QStringLiteral("speed")};
        const qx4test::Salida solo = Qx4(dir, kAjustes, opciones + QStringList{kReales + QStringLiteral("E36_1.qx4")});
        const qx4test::Salida tras = Qx4(dir, kAjustes, opciones + QStringList{vacio, kReales + QStringLiteral("E36_1.qx4")});
        QCOMPARE(solo.codigo, 0);
        QCOMPARE(tras.codigo, 0);
        const QJsonObject a = Filas(solo).at(0).toObject()[u"row"].toObject();
        const QJsonObject v = Filas(tras).at(0).toObject()[u"row"].toObject();
        const QJsonObject b = Filas(tras).at(1).toObject()[u"row"].toObject();
        QCOMPARE(v[u"col_muestras"].toString(), QStringLiteral("0"));
        QCOMPARE(v[u"col_pot_max"].toString(), QString());
        for (const char *col : {"col_pot_max", "col_par_max", "col_max_vel", "col_max_rpm_motor"})
            QCOMPARE(b[QLatin1String(col)].toString(), a[QLatin1String(col)].toString());
    }

    // Without a ratio there is no engine speed: the values on the engine side say so.
    void sinRelacion()
    {
        QTemporaryDir dir;
        const QString f = Variante(dir, QStringLiteral("E36_1.qx4"), "ratio", "0", QStringLiteral("SIN_RATIO.qx4"));
        const qx4test::Salida s = Qx4(dir, kAjustes + "[main]\nparmotor=1\n",
                                      {QStringLiteral("results"), QStringLiteral("--json"), QStringLiteral("--x"),
                                       QStringLiteral("rpm"), f});
        QCOMPARE(s.codigo, 0);
        const QJsonObject fila = Filas(s).at(0).toObject()[u"row"].toObject();
        QCOMPARE(fila[u"col_par_max"].toString(), QStringLiteral("n/a: no ratio"));
        QVERIFY2(fila[u"col_pot_max"].toString().endsWith(QStringLiteral(" / n/a: no ratio")),
                 qPrintable(fila[u"col_pot_max"].toString()));
        // The power at the roller does not need the ratio.
        QVERIFY(Val(fila[u"col_pot_max"].toString()) > 100);
        QVERIFY2(s.err.contains(QStringLiteral("no ratio")), qPrintable(s.err));
    }

    // What a file or a setting does to the numbers is said, whichever command evaluates.
    void avisos_data()
    {
        QTest::addColumn<QString>("comando");
        for (const char *c : {"results", "plot", "report"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    void avisos()
    {
        QFETCH(QString, comando);
        QTemporaryDir dir;
        const QString largo = Variante(dir, QStringLiteral("PAJERO.qx4"), "lenght", "400", QStringLiteral("LARGO.qx4"));
        QStringList args{comando, largo};
        if (comando != u"results")
            args << QStringLiteral("-o") << dir.filePath(comando == u"plot" ? QStringLiteral("a.png") : QStringLiteral("a.pdf"));
        const qx4test::Salida s = Qx4(dir, kAjustes + "[main]\nfiltrov=1e30\n", args);
        QCOMPARE(s.codigo, 0);
        QVERIFY2(s.err.contains(QStringLiteral("the header gives 400 samples")), qPrintable(s.err));
        QVERIFY2(s.err.contains(QStringLiteral("main/filtrov=")), qPrintable(s.err));
    }

    // Values no roller gives are named by info, and left in the file.
    void info()
    {
        QTemporaryDir dir;
        QByteArray b = banco::Leer(kReales + QStringLiteral("PAJERO.qx4"));
        const qsizetype datos = b.indexOf('#') + 1;
        const float nan = std::nanf(""), absurdo = 3e38f;
        std::memcpy(b.data() + datos + 4 * 100, &nan, 4);
        std::memcpy(b.data() + datos + 4 * 200, &absurdo, 4);
        const QString f = dir.filePath(QStringLiteral("DANADO.qx4"));
        banco::Escribir(f, b);
        const qx4test::Salida s = Qx4(dir, kAjustes, {QStringLiteral("info"), f});
        QCOMPARE(s.codigo, 0);
        QVERIFY2(s.out.contains(QStringLiteral("left out of the evaluation: 2 roller samples")), qPrintable(s.out));
        QCOMPARE(banco::Leer(f), b);
    }

    // A relative path to a device that is not there: said as that path, with no port number.
    void puertoRelativo()
    {
        QTemporaryDir dir;
        const qx4test::Salida s = Qx4(dir, kAjustes,
                                      {QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("rel/path"),
                                       QStringLiteral("--dir"), dir.path()});
        QVERIFY(s.codigo != 0);
        QVERIFY2(s.err.contains(QStringLiteral("rel/path")), qPrintable(s.err));
        QVERIFY2(!s.err.contains(QStringLiteral("COM")), qPrintable(s.err));
    }

    // What the file holds is what the matrix holds, after a load, a save and a cut.
    void muestrasIntactas_data()
    {
        QTest::addColumn<QString>("fichero");
        for (const char *f : {"E36_1.qx4", "E36_2.qx4", "PAJERO.qx4"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }

    void muestrasIntactas()
    {
        QFETCH(QString, fichero);
        banco::Banco b(kAjustes);
        const Fichero original = LeerFichero(kReales + fichero);
        QVERIFY2(original.rodillo.size() > 300, qPrintable(QString::number(original.rodillo.size())));
        auto igual = [](const std::vector<float> &a, const std::vector<float> &b, size_t n) {
            if (a.size() < n || b.size() < n)
                return false;
            return std::memcmp(a.data(), b.data(), n * sizeof(float)) == 0;
        };

        // A copy: a loaded test is saved in its own folder.
        const QString copia = b.dir.filePath(fichero);
        QVERIFY(QFile::copy(kReales + fichero, copia));
        QVERIFY(b.n->ficheros->CargarEnsayo(copia));
        QVERIFY(b.t().CargarMuestras(1));
        std::vector<float> cargadas;
        for (size_t i = 0; i < original.rodillo.size(); ++i)
            cargadas.push_back(b.n->muestras(int64_t(i), 0));
        QVERIFY(igual(cargadas, original.rodillo, original.rodillo.size()));
        QCOMPARE(b.t().filas[1].rodillo_fuera, int64_t(0));

        b.n->tabla->ensayo_actual = 1;
        QVERIFY(b.n->ficheros->GuardarEnsayo());
        const QString guardado = b.Celda(1, col_fichero);
        const Fichero tras_guardar = LeerFichero(guardado);
        QCOMPARE(tras_guardar.rodillo.size(), original.rodillo.size());
        QVERIFY(igual(tras_guardar.rodillo, original.rodillo, original.rodillo.size()));

        // Cut at the middle of the run: the samples kept are the first ones, untouched, and the
        // maxima in the header are those of what is kept.
        b.n->g.optX = 0;
        b.n->graficos->RedibujarTodo();
        const double vel_antes = Val(b.Celda(1, col_max_vel));
        const double segundos = double(original.rodillo.size()) / 50 / 2;
        b.n->graficos->modo_corte = true;
        QVERIFY(b.n->ficheros->CortarEnsayo(segundos));
        const Fichero cortado = LeerFichero(b.Celda(1, col_fichero));
        const size_t quedan = size_t(std::floor(segundos * 50));
        QCOMPARE(cortado.rodillo.size(), quedan);
        QVERIFY(igual(cortado.rodillo, original.rodillo, quedan));
        const Evaluacion e = Evaluar(cortado.rodillo, 0, 100, false);
        const double vel_cortado = Val(cortado.claves.value(QStringLiteral("max_kmh")));
        QCOMPARE(vel_cortado, std::floor(e.vel_max));
        QVERIFY(vel_cortado < vel_antes);
    }
};

QTEST_GUILESS_MAIN(tst_ensayos_reales)
#include "tst_ensayos_reales.moc"
