// The atmospheric correction standards: each formula against values worked out by hand at four
// atmospheres, the cases where a formula means nothing (factor 1), the names and setting texts,
// and the standard of the settings reaching the test's inertia.
#include "banco.h"

#include "compute/normas.h"

#include <QTest>
#include <cmath>
#include <iterator>

using namespace qx4;

Q_DECLARE_METATYPE(qx4::Norma)

class TstNormas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formulas_data();
    void formulas();
    void indefinidas_data();
    void indefinidas();
    void claves_data();
    void claves();
    void inerciaDelEnsayo_data();
    void inerciaDelEnsayo();
};

void TstNormas::formulas_data()
{
    QTest::addColumn<Norma>("norma");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("esperado"); // to four places
    // Dry air, by hand: ps = exp(T (0.07433 - 0.0003 T) + 1.526) mmHg, pd = (p - (ps + 0.548)
    // / 0.75 h / 100) / 10 kPa: 101.3 at 20 C 1013 mbar 0 %, 98.0 at 25 C 1000 mbar 60 %,
    // 90.36 at 35 C 950 mbar 80 %, 102.86 at -10 C 1030 mbar 40 %.
    struct Aire {
        const char *nombre;
        double t, p, h;
    };
    const Aire aires[] = {{"20C 1013mbar 0%", 20, 1013, 0},
                          {"25C 1000mbar 60%", 25, 1000, 60},
                          {"35C 950mbar 80%", 35, 950, 80},
                          {"-10C 1030mbar 40%", -10, 1030, 40}};
    // (99 / pd)^1.2 (T / 298)^0.6; 1.18 (99 / pd) (T / 298)^0.5 - 0.18; 1.176 (990 / pd hPa)
    // (T / 298)^0.5 - 0.176; (1013 / p) (T / 293)^0.5; (29.92 / (pd / 3.38638 inHg)) ((1.8 T +
    // 492) / 520)^0.5. The 2004 form at 20 C: 1.176 x 990 / 1013.0 = 1.14928, x (293 / 298)^0.5
    // = 0.99157 gives 1.13960, less 0.176 is 0.9636; at 25 C: 1.176 x 990 / 980.0 x 1 - 0.176 =
    // 1.0120; at 35 C: 1.176 x 990 / 903.6 x (308 / 298)^0.5 = 1.28843 x 1.01664, less 0.176 is
    // 1.1339; at -10 C: 1.176 x 990 / 1028.6 x (263 / 298)^0.5 = 1.13189 x 0.93945, less 0.176
    // is 0.8873.
    const double esperados[5][4] = {{0.9630, 1.0123, 1.1381, 0.8862},
                                    {0.9635, 1.0120, 1.1343, 0.8870},
                                    {0.9636, 1.0120, 1.1339, 0.8873},
                                    {1.0000, 1.0216, 1.0933, 0.9318},
                                    {1.0079, 1.0506, 1.1584, 0.9405}};
    static_assert(std::size(kNormas) == 5);
    for (int k = 0; k < 5; ++k)
        for (int a = 0; a < 4; ++a)
            QTest::addRow("%s, %s", qPrintable(NombreNorma(kNormas[k])), aires[a].nombre)
                << kNormas[k] << aires[a].t << aires[a].p << aires[a].h << esperados[k][a];
}

void TstNormas::formulas()
{
    QFETCH(Norma, norma);
    QFETCH(double, t);
    QFETCH(double, p);
    QFETCH(double, h);
    QFETCH(double, esperado);
    const double f = FactorNorma(norma, t, p, h);
    QVERIFY2(std::abs(f - esperado) < 5e-5, qPrintable(QString::number(f, 'f', 6)));
    if (norma == Norma::Iso1585)
        QCOMPARE(Computo::FactorCorreccion(t, p, h), f);
}

void TstNormas::indefinidas_data()
{
    QTest::addColumn<Norma>("norma");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("esperado");
    for (Norma k : kNormas) {
        const QByteArray n = NombreNorma(k).toLatin1();
        QTest::addRow("%s, absolute zero", n.constData()) << k << -273.5 << 1000.0 << 0.0 << 1.0;
        QTest::addRow("%s, far below absolute zero", n.constData()) << k << -400.0 << 1000.0 << 0.0 << 1.0;
        QTest::addRow("%s, not a number", n.constData()) << k << qQNaN() << 1000.0 << 0.0 << 1.0;
    }
    QTest::newRow("ISO 1585, no air") << Norma::Iso1585 << 20.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("SAE J1349, no air") << Norma::SaeJ1349 << 20.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("SAE J1349 (2004), no air") << Norma::SaeJ1349_2004 << 20.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("SAE J607, no air") << Norma::SaeJ607 << 20.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("DIN 70020, no air") << Norma::Din70020 << 20.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("DIN 70020, negative pressure") << Norma::Din70020 << 20.0 << -5.0 << 0.0 << 1.0;
    // More vapour than air: the dry air is taken as 50 kPa, as the classic correction does.
    QTest::newRow("SAE J1349, vapour beyond the pressure")
        << Norma::SaeJ1349 << 25.0 << 10.0 << 100.0 << 1.18 * 99 / 50 - 0.18;
    QTest::newRow("SAE J1349 (2004), vapour beyond the pressure")
        << Norma::SaeJ1349_2004 << 25.0 << 10.0 << 100.0 << 1.176 * 990 / 500 - 0.176;
    QTest::newRow("SAE J607, vapour beyond the pressure")
        << Norma::SaeJ607 << 15.5555555555555 << 10.0 << 100.0 << 29.92 / (500 / 33.8638);
    // DIN 70020 corrects by the total pressure: humidity does not count.
    QTest::newRow("DIN 70020, humid") << Norma::Din70020 << 20.0 << 1013.0 << 100.0 << 1.0;
}

void TstNormas::indefinidas()
{
    QFETCH(Norma, norma);
    QFETCH(double, t);
    QFETCH(double, p);
    QFETCH(double, h);
    QFETCH(double, esperado);
    const double f = FactorNorma(norma, t, p, h);
    QVERIFY2(std::abs(f - esperado) < 1e-6, qPrintable(QString::number(f, 'f', 8)));
}

void TstNormas::claves_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<Norma>("norma");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("iso1585") << "iso1585" << true << Norma::Iso1585 << "ISO 1585";
    QTest::newRow("sae-j1349") << "sae-j1349" << true << Norma::SaeJ1349 << "SAE J1349 (1990)";
    QTest::newRow("sae-j1349-2004") << "sae-j1349-2004" << true << Norma::SaeJ1349_2004 << "SAE J1349 (2004)";
    QTest::newRow("2004, any case") << "SAE-J1349-2004" << true << Norma::SaeJ1349_2004 << "SAE J1349 (2004)";
    QTest::newRow("din70020") << "din70020" << true << Norma::Din70020 << "DIN 70020";
    QTest::newRow("sae-j607") << "sae-j607" << true << Norma::SaeJ607 << "SAE J607";
    QTest::newRow("any case, blanks") << " DIN70020 " << true << Norma::Din70020 << "DIN 70020";
    // An unknown stored text keeps the classic correction.
    QTest::newRow("unknown") << "ece-r85" << false << Norma::Iso1585 << "ISO 1585";
    QTest::newRow("empty") << "" << false << Norma::Iso1585 << "ISO 1585";
}

void TstNormas::claves()
{
    QFETCH(QString, texto);
    QFETCH(bool, valida);
    QFETCH(Norma, norma);
    QFETCH(QString, nombre);
    Norma n = Norma::SaeJ607;
    QCOMPARE(NormaDeClave(texto, &n), valida);
    QCOMPARE(NormaDeAjuste(texto), norma);
    QCOMPARE(NombreNorma(NormaDeAjuste(texto)), nombre);
    if (valida)
        QCOMPARE(ClaveNorma(n), texto.trimmed().toLower());
}

void TstNormas::inerciaDelEnsayo_data()
{
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<bool>("compensacion");
    QTest::addColumn<double>("factor");
    QTest::newRow("off") << "sae-j1349" << false << 1.0;
    QTest::newRow("classic by default") << "" << true << 1.0123;
    QTest::newRow("SAE J1349") << "sae-j1349" << true << 1.0120;
    QTest::newRow("SAE J1349 (2004)") << "sae-j1349-2004" << true << 1.0120;
    QTest::newRow("DIN 70020") << "din70020" << true << 1.0216;
    QTest::newRow("SAE J607") << "sae-j607" << true << 1.0506;
}

// The computation multiplies the test's inertia by the factor of the chosen standard, and the
// row says which standard that was.
void TstNormas::inerciaDelEnsayo()
{
    QFETCH(QString, ajuste);
    QFETCH(bool, compensacion);
    QFETCH(double, factor);
    Banco b;
    const int r = b.Anadir(Tirada(50));
    auto &t = *b.n.tabla;
    t.Celda(r, col_temp) = QStringLiteral("25");
    t.Celda(r, col_presion) = QStringLiteral("1000");
    t.Celda(r, col_humedad) = QStringLiteral("60");
    b.n.g.norma = ajuste;
    b.n.g.chkNorma = compensacion ? 1 : 0;
    InicioProcesoFila(b.n);
    QVERIFY2(std::abs(b.n.computo->inercia - 4.6 * factor) < 4.6 * 5e-5, qPrintable(QString::number(b.n.computo->inercia)));
    const CorreccionAtmosferica c = CorreccionDeFila(b.n, r);
    QCOMPARE(c.activa, compensacion);
    QCOMPARE(c.norma, NormaDeAjuste(ajuste));
    QVERIFY(std::abs(c.factor - factor) < 5e-5);
}

QTEST_GUILESS_MAIN(TstNormas)
#include "tst_normas.moc"
