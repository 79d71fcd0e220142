// `qx4 compare A B` run as a user runs it, on test files written as the program writes them:
// a test against itself differs by nothing anywhere; two known runs differ by what their own
// evaluated curves (`qx4 export-csv`) say, at every X step of the table; the outputs.
#include "salida_proceso.h"
#include "../runs/simulacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

using qx4test::Salida;

struct Tabla {
    QStringList cabecera;
    std::vector<std::vector<double>> filas;
};

Tabla LeerCSV(const QString &texto)
{
    Tabla t;
    const QStringList lineas = texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lineas.isEmpty())
        return t;
    t.cabecera = lineas[0].split(u',');
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        std::vector<double> f;
        for (const QString &c : lineas[i].split(u','))
            f.push_back(c.toDouble());
        t.filas.push_back(f);
    }
    return t;
}

// A curve of the export: X column, value column; the value at X on the rising part (the last
// crossing before the largest X), linearly between the samples around it.
double En(const Tabla &t, int cx, int cv, double X)
{
    size_t fin = 0;
    for (size_t i = 0; i < t.filas.size(); ++i)
        if (t.filas[i][size_t(cx)] > t.filas[fin][size_t(cx)])
            fin = i;
    for (size_t i = fin; i-- > 0;) {
        const double x0 = t.filas[i][size_t(cx)], x1 = t.filas[i + 1][size_t(cx)];
        if ((x0 <= X && X <= x1) || (x1 <= X && X <= x0)) {
            const double y0 = t.filas[i][size_t(cv)], y1 = t.filas[i + 1][size_t(cv)];
            return x1 == x0 ? y1 : y0 + (y1 - y0) * (X - x0) / (x1 - x0);
        }
    }
    return std::nan("");
}

} // namespace

class tst_qx4_compare : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString ini_, a_, b_;

    Salida Ejecutar(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        return qx4test::CorrerProceso(p, QStringLiteral(QX4_BIN_DIR "/qx4"),
                                      QStringList{QStringLiteral("--data"), QStringLiteral(QX4_DATA_DIR),
                                                  QStringLiteral("--settings"), ini_} + args,
                                      60000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        ini_ = dir_.filePath(QStringLiteral("settings.ini"));
        QFile f(ini_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(simulacion::Ajustes());
        f.close();
        a_ = dir_.filePath(QStringLiteral("A.qx4"));
        b_ = dir_.filePath(QStringLiteral("B.qx4"));
        simulacion::Marcha a, b;
        // B: the same engine with more torque high up (a freer exhaust), and a later peak.
        b.par_pico = 88;
        b.rpm_pico = 7000;
        QVERIFY(a.Escribir(a_, QStringLiteral("stock")));
        QVERIFY(b.Escribir(b_, QStringLiteral("exhaust")));
    }

    void consigoMismo_data()
    {
        QTest::addColumn<QString>("x");
        QTest::newRow("seconds") << "seconds";
        QTest::newRow("speed") << "speed";
        QTest::newRow("rpm") << "rpm";
    }
    void consigoMismo()
    {
        QFETCH(QString, x);
        const Salida s = Ejecutar({QStringLiteral("compare"), QStringLiteral("--x"), x, a_, a_});
        QCOMPARE(s.codigo, 0);
        const Tabla t = LeerCSV(s.out);
        QCOMPARE(t.cabecera.size(), 7);
        QVERIFY(t.filas.size() > 5);
        for (const auto &f : t.filas) {
            QCOMPARE(f.size(), size_t(7));
            QCOMPARE(f[3], 0.0);
            QCOMPARE(f[6], 0.0);
            QCOMPARE(f[1], f[2]);
            QCOMPARE(f[4], f[5]);
        }
    }

    // Each row's values are the two tests' evaluated curves at that X, and the differences
    // theirs; the steps are the printed table's (250 rpm by default).
    void dosEnsayos_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<int>("columna_x"); // of the CSV export
        QTest::newRow("rpm") << "rpm" << 2;
        QTest::newRow("speed") << "speed" << 1;
        QTest::newRow("seconds") << "seconds" << 0;
    }
    void dosEnsayos()
    {
        QFETCH(QString, x);
        QFETCH(int, columna_x);
        const Salida s = Ejecutar({QStringLiteral("compare"), QStringLiteral("--x"), x, b_, a_});
        QCOMPARE(s.codigo, 0);
        const Tabla t = LeerCSV(s.out);
        QVERIFY(t.filas.size() > 5);
        const QString ca = dir_.filePath(QStringLiteral("a.csv")), cb = dir_.filePath(QStringLiteral("b.csv"));
        QCOMPARE(Ejecutar({QStringLiteral("export-csv"), QStringLiteral("--x"), x, a_, QStringLiteral("-o"), ca}).codigo, 0);
        QCOMPARE(Ejecutar({QStringLiteral("export-csv"), QStringLiteral("--x"), x, b_, QStringLiteral("-o"), cb}).codigo, 0);
        QFile fa(ca), fb(cb);
        QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
        const Tabla ea = LeerCSV(QString::fromUtf8(fa.readAll())), eb = LeerCSV(QString::fromUtf8(fb.readAll()));
        // CSV export: time, speed, engine speed, power, torque.
        double suma_dpot = 0;
        for (const auto &f : t.filas) {
            const double X = f[0];
            const double pb = En(eb, columna_x, 3, X), pa = En(ea, columna_x, 3, X);
            const double tb = En(eb, columna_x, 4, X), ta = En(ea, columna_x, 4, X);
            const QByteArray donde = QByteArray::number(X);
            auto cerca = [](double u, double v) { return std::abs(u - v) <= 1e-3 * std::max(1.0, std::abs(v)); };
            QVERIFY2(cerca(f[1], pb), donde);
            QVERIFY2(cerca(f[2], pa), donde);
            QVERIFY2(cerca(f[3], pb - pa), donde);
            QVERIFY2(cerca(f[4], tb), donde);
            QVERIFY2(cerca(f[5], ta), donde);
            QVERIFY2(cerca(f[6], tb - ta), donde);
            suma_dpot += f[3];
        }
        QVERIFY(suma_dpot > 0); // more torque: more power over the pull
        if (x == u"rpm")
            for (size_t i = 1; i < t.filas.size(); ++i)
                QCOMPARE(t.filas[i][0] - t.filas[i - 1][0], 250.0);
    }

    void salidas_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("inicio");
        QTest::newRow("csv") << "d.csv" << QByteArray("X (");
        QTest::newRow("pdf") << "d.pdf" << QByteArray("%PDF");
        QTest::newRow("png") << "d.png" << QByteArray("\x89PNG");
    }
    void salidas()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, inicio);
        const QString o = dir_.filePath(nombre);
        const Salida s = Ejecutar({QStringLiteral("compare"), QStringLiteral("--x"), QStringLiteral("rpm"), b_, a_,
                                   QStringLiteral("-o"), o});
        QVERIFY2(s.codigo == 0, qPrintable(s.err));
        QFile f(o);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(inicio.size()) == inicio);
    }

    void mal_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::newRow("one file") << QStringList{"compare", "A.qx4"} << 2;
        QTest::newRow("three files") << QStringList{"compare", "A.qx4", "B.qx4", "A.qx4"} << 2;
        QTest::newRow("other output") << QStringList{"compare", "A.qx4", "B.qx4", "-o", "x.txt"} << 2;
        QTest::newRow("output is an input") << QStringList{"compare", "A.qx4", "B.qx4", "-o", "B.qx4"} << 2;
        QTest::newRow("missing file") << QStringList{"compare", "A.qx4", "none.qx4"} << 1;
    }
    void mal()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        const QByteArray antes = [&] {
            QFile f(b_);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const Salida s = Ejecutar(args);
        QCOMPARE(s.codigo, codigo);
        QVERIFY(!s.err.isEmpty());
        QFile f(b_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
    }
};

QTEST_GUILESS_MAIN(tst_qx4_compare)
#include "tst_qx4_compare.moc"
