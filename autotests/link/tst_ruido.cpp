// Line noise must not end or void a run: a "#" is the unit's button only while the receiver is
// in step; stored roller values that no roller gives are left out of the evaluation, counted,
// and kept as they are.
#include "link_fixture.h"

#include "base/numbers.h"
#include "compute/units.h"
#include "compute/plausibilidad.h"
#include "link/frame_decoder.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QFile>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstring>

using namespace qx4;
using qx4test::Banco;

class tst_ruido : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void boton_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("pulsado");
        QTest::newRow("the button on a quiet line") << QByteArray("#") << true;
        QTest::newRow("after frames in step") << QByteArray("0\x10\x00" "1\x20\x00" "#", 7) << true;
        QTest::newRow("right after a stray byte") << QByteArray("2#") << false;
        QTest::newRow("right after a frame beyond channel 40") << QByteArray("z\x01\x02#", 4) << false;
        QTest::newRow("after a broken message") << QByteArray("%Q\x01#", 4) << false;
        QTest::newRow("garbage, then three frames in step")
            << QByteArray("2" "0\x10\x00" "1\x20\x00" "0\x11\x00" "#", 11) << true;
        QTest::newRow("garbage, then only two frames") << QByteArray("2" "0\x10\x00" "1\x20\x00" "#", 8) << false;
    }

    void boton()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, pulsado);
        Banco b;
        b.Abrir(2);
        b.Llega(bytes);
        QCOMPARE(b.ventanas->llamadas.contains(QStringLiteral("gauge")), pulsado);
        QCOMPARE(b.n->enlace->botones_descartados, pulsado ? int64_t(0) : int64_t(1));
    }

    // Stored roller values no roller gives are counted, and the matrix keeps every value.
    void imposibles_data()
    {
        QTest::addColumn<QList<float>>("entrada");
        QTest::addColumn<int>("fuera");
        const float inf = INFINITY;
        const QList<float> rampa = {1000, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1100, 1110};
        QTest::newRow("a smooth pull") << rampa << 0;
        QList<float> pico = rampa;
        pico[5] = 3e38f;
        QTest::newRow("beyond the channel's maximum") << pico << 1;
        QList<float> infinito = rampa;
        infinito[5] = inf;
        infinito[7] = -inf;
        QTest::newRow("infinities") << infinito << 2;
        QList<float> nan = rampa;
        nan[3] = std::nanf("");
        QTest::newRow("not a number") << nan << 1;
        QList<float> salto = rampa;
        salto[6] = 1500;
        QTest::newRow("a jump is a value a roller gives") << salto << 0;
        const QList<float> extremos = {0, 0, 6000, 6000, 0, 5999.5f};
        QTest::newRow("standing, and at the maximum") << extremos << 0;
        const QList<float> fin = {1000, 1010, 1020, 1030, -1, -1};
        QTest::newRow("negative values") << fin << 2;
    }

    void imposibles()
    {
        QFETCH(QList<float>, entrada);
        QFETCH(int, fuera);
        Muestras m;
        QVERIFY(m.Redimensionar(entrada.size(), 2));
        for (qsizetype i = 0; i < entrada.size(); ++i)
            m(i, 0) = entrada[i];
        QCOMPARE(ContarImposibles(m, entrada.size(), 6000), int64_t(fuera));
        for (qsizetype i = 0; i < entrada.size(); ++i) {
            const float a = m(i, 0), e = entrada[i];
            QVERIFY(std::memcmp(&a, &e, sizeof a) == 0);
        }
    }

    // A type or version message in the middle of a run is for the next run.
    void tipoEnMitad_data()
    {
        QTest::addColumn<QByteArray>("mensaje");
        QTest::addColumn<int>("tipo_despues");
        QTest::addColumn<int>("mps_despues");
        QTest::newRow("version 4") << QByteArray("%V-04\r") << 4 << 200;
        QTest::newRow("identification of type 3") << QByteArray("%QX-3\r") << 3 << 50;
    }

    void tipoEnMitad()
    {
        QFETCH(QByteArray, mensaje);
        QFETCH(int, tipo_despues);
        QFETCH(int, mps_despues);
        Banco b;
        b.Abrir(2);
        b.Pulsar();
        b.Pulsar();
        QVERIFY(b.n->g.grabando);
        for (int k = 0; k < 100; ++k) {
            b.Trama(0, 600 + 20 * k);
            b.Trama(1, 1000 + 50 * k);
            if (k == 50) {
                b.n->decodificador->estado().equipo_responde = false; // a whole poll interval since the last answer
                b.Llega(mensaje);
                QCOMPARE(int(b.n->vivo().tipo_equipo), 2);
                QCOMPARE(int(b.n->g.muestras_por_segundo), 50);
                QVERIFY2(b.n->estado[3].contains(QStringLiteral("next")), qPrintable(b.n->estado[3]));
            }
        }
        // The run kept its type: every roller frame made a sample at 50 per second.
        QCOMPARE(b.n->vivo().muestra_rodillo, 100);
        QCOMPARE(b.n->canal.factor_canal[0], 0.5f);
        b.Pulsar();
        QVERIFY(!b.n->g.grabando);
        QCOMPARE(Val(b.n->tabla->Celda(1, col_muestras)), 100.0);
        QCOMPARE(int(b.n->vivo().tipo_equipo), tipo_despues);
        QCOMPARE(int(b.n->g.muestras_por_segundo), mps_despues);
        QVERIFY(b.n->estado[3].contains(QString::number(tipo_despues)));
    }

    // A type 4 unit samples at 200/s whichever of its messages the line let through.
    void tasaTipo4_data()
    {
        QTest::addColumn<QByteArray>("mensajes");
        QTest::addColumn<int>("mps");
        QTest::newRow("identification, then version") << QByteArray("%QX-4\r%V-04\r") << 200;
        QTest::newRow("version, then identification") << QByteArray("%V-04\r%QX-4\r") << 200;
        QTest::newRow("only the identification") << QByteArray("%QX-4\r") << 200;
        QTest::newRow("the version swallowed by a broken \"&\"") << QByteArray("&\x07=z%QX-4\r&%V-04\r") << 200;
        QTest::newRow("only the version") << QByteArray("%V-04\r") << 200;
        QTest::newRow("a type 3 unit") << QByteArray("%QX-3\r%V-03\r") << 50;
    }

    void tasaTipo4()
    {
        QFETCH(QByteArray, mensajes);
        QFETCH(int, mps);
        Banco b;
        b.Abrir();
        b.Llega(mensajes);
        QCOMPARE(int(b.n->g.muestras_por_segundo), mps);
        QCOMPARE(b.n->g.frecuencia_reloj, mps == 200 ? 3686400.0 : 921600.0);
        QVERIFY(b.n->enlace->TasaDeAcuerdo());
    }

    // A type 4 unit that identified itself only once a run was recording: the run went on at
    // 50/s, and it is not passed as a sound test.
    void tasaEnDesacuerdo()
    {
        Banco b;
        b.Abrir(2);
        b.Pulsar();
        b.Pulsar();
        for (int k = 0; k < 200; ++k) {
            b.Trama(0, 600 + 20 * k);
            b.Trama(1, 1000 + 50 * k);
            if (k == 10) {
                b.n->decodificador->estado().equipo_responde = false; // a whole poll interval since the last answer
                b.Llega("%QX-4\r");
            }
        }
        b.Pulsar();
        QVERIFY(!b.n->g.grabando);
        QVERIFY(b.n->control->tasa_dudosa);
        QVERIFY(b.n->avisos_por_defecto.registro.join(u' ').contains(QStringLiteral("type 4")));
        // The next run has the type's rate.
        QCOMPARE(int(b.n->g.muestras_por_segundo), 200);
    }

    // On a noisy line, during a run: what a garbage byte can do to the frames behind it.
    void ruidoEnTirada()
    {
        Banco b;
        b.Abrir(2);
        b.Pulsar();
        b.Pulsar();
        QVERIFY(b.n->g.grabando);
        auto frames = [&](int k0, int cuantas) {
            // Up to the roller channel's maximum, 6000 rpm (raw 12000), and held there.
            for (int k = k0; k < k0 + cuantas; ++k) {
                b.Trama(0, std::min(11000 + 4 * k, 12000));
                b.Trama(1, 3000 + 10 * k);
            }
        };
        frames(0, 30);
        // A stray byte, then an engine frame whose high byte is "#": not the button.
        b.Llega(QByteArray("2" "1\x10#", 4));
        frames(30, 30);
        QVERIFY(b.n->g.grabando);
        QVERIFY(b.n->enlace->LineaRuidosa());
        // A stray "0" before an engine frame makes no roller sample: one roller sample per
        // roller frame sent.
        const int32_t antes = b.n->vivo().muestra_rodillo;
        b.Llega(QByteArray("0"));
        frames(60, 10);
        QCOMPARE(b.n->vivo().muestra_rodillo - antes, 10);
        // After a while of clean frames the line is no longer taken as noisy; a roller at the
        // channel's maximum is a real value all the while.
        frames(70, 2100);
        QCOMPARE(b.n->muestras(b.n->vivo().muestra_rodillo - 1, 0), 6000.0f);
        QVERIFY(!b.n->enlace->LineaRuidosa());
        b.Pulsar();
        QVERIFY(!b.n->g.grabando);
    }

    // Type 1 on a noisy line: a cycle that lost its four engine frames leaves every roller row
    // as it was received (the roller has its own row; the sample row is behind it).
    void tipo1SinTramasMotor()
    {
        Banco b;
        b.Abrir(1);
        b.Pulsar();
        b.Pulsar();
        QVERIFY(b.n->g.grabando);
        b.Llega(QByteArray("2")); // the line is noisy from here on
        const double c = b.n->unidades->constanteRPM;
        for (int ciclo = 0; ciclo < 200; ++ciclo) {
            // The unit sends the period; the roller speeds up by 5 rpm a row.
            b.Trama(0, int(std::lround(c / (400 + 5 * ciclo))));
            if (ciclo % 50 == 25)
                continue; // four engine frames lost
            for (int k = 0; k < 4; ++k)
                b.Trama(1, 300 + ciclo);
        }
        const int32_t cuenta = b.n->vivo().muestra_rodillo;
        QVERIFY(cuenta >= 190);
        for (int32_t i = 1; i < cuenta; ++i)
            QVERIFY2(b.n->muestras(i, 0) > b.n->muestras(i - 1, 0),
                     qPrintable(QStringLiteral("row %1: %2 after %3").arg(i).arg(b.n->muestras(i, 0)).arg(b.n->muestras(i - 1, 0))));
        b.Pulsar();
    }

    // One sample of 3e38 in a stored test made every power value 1e36.
    void muestraAbsurdaEnFichero()
    {
        Banco b;
        b.Abrir(2);
        b.Pulsar();
        b.Pulsar();
        const double v = b.n->g.diametro / 1000 * 3.1415926535 / 60 * 3.6;
        for (int k = 0; k < 300; ++k) {
            const double rpm = 300 + 9.0 * k;
            b.Trama(0, int(std::lround(rpm * 2)));
            b.Trama(1, int(std::lround(40 * v * rpm)));
        }
        b.Pulsar();
        QVERIFY(b.n->control->ensayo_guardado);
        const QString fichero = b.n->control->fichero_guardado;
        const double limpio = Val(b.n->tabla->Celda(1, col_pot_max));
        QVERIFY(limpio > 0);

        const CabeceraFichero c = LeerCabecera(fichero);
        QVERIFY(c.ok);
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(c.inicio_datos + 150 * 4));
        const float absurdo = 3e38f;
        quint32 u;
        std::memcpy(&u, &absurdo, 4);
        char bytes[4];
        qToLittleEndian(u, bytes);
        f.write(bytes, 4);
        f.close();

        b.n->tabla->QuitarTodos();
        QVERIFY(b.n->ficheros->CargarEnsayo(fichero));
        const double leido = Val(b.n->tabla->Celda(1, col_pot_max));
        QVERIFY2(qAbs(leido / limpio - 1) < 0.01, qPrintable(QStringLiteral("%1 against %2").arg(leido).arg(limpio)));
        // Left out of the evaluation, counted, and kept as stored.
        QCOMPARE(b.n->tabla->filas[1].rodillo_fuera, int64_t(1));
        QVERIFY(b.n->tabla->CargarMuestras(1));
        QCOMPARE(b.n->muestras(150, 0), absurdo);
        QVERIFY(NotaMuestras(*b.n, 1).contains(QStringLiteral("1 roller samples")));
    }

    // Type 3 on a noisy line, the roller at a steady speed (4 pulses in 22 ms a measurement):
    // a period start or closing frame made up by garbage, or a half lost, makes no measurement
    // of its own, and the run keeps its time. Every roller sample holds the measured speed, and
    // as many come as from the same measurements on a clean line.
    void periodoRuidoso_data()
    {
        QTest::addColumn<QByteArray>("antes"); // before the period start of measurement 20
        QTest::addColumn<QByteArray>("entre"); // between its two halves
        QTest::addColumn<bool>("sin_inicio");  // its period start lost
        QTest::addColumn<bool>("sin_cierre");  // its closing frame lost
        QTest::newRow("a made-up period start before the real one")
            << QByteArray("&G\x12\x34", 4) << QByteArray() << false << false;
        QTest::newRow("a made-up period start between the halves")
            << QByteArray() << QByteArray("&G\x12\x34", 4) << false << false;
        QTest::newRow("a made-up closing frame") << QByteArray() << QByteArray("H\x99\xc7", 3) << false << false;
        QTest::newRow("a made-up closing frame after an idle one")
            << QByteArray() << QByteArray("H\x00\x00", 3) << false << false;
        QTest::newRow("the period start lost") << QByteArray() << QByteArray() << true << false;
        QTest::newRow("the closing frame lost") << QByteArray() << QByteArray() << false << true;
        QTest::newRow("the period start lost after a made-up one")
            << QByteArray("&G\x12\x34", 4) << QByteArray() << true << false;
        // 3 % short: a roller gives it, but not at the speed the run is at.
        QTest::newRow("the period start lost after a made-up one near it")
            << QByteArray("&G\xd3\x4c", 4) << QByteArray() << true << false;
    }

    void periodoRuidoso()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QByteArray, entre);
        QFETCH(bool, sin_inicio);
        QFETCH(bool, sin_cierre);
        constexpr int kCuenta = 20275; // 22 ms at 921600 Hz
        constexpr int kMedidas = 60;
        auto tirada = [&](bool ruido) {
            auto b = std::make_unique<Banco>();
            b->Abrir(3);
            b->Pulsar();
            b->Pulsar();
            if (ruido)
                b->Llega(QByteArray("2")); // the line is noisy from here on
            for (int k = 0; k < kMedidas; ++k) {
                b->Trama(1, 3000);
                if (ruido && k == 20) {
                    b->Llega(antes);
                    if (!sin_inicio)
                        b->Trama(10, kCuenta);
                    b->Llega(entre);
                    if (!sin_cierre)
                        b->Trama(11, 4 << 8);
                    continue;
                }
                b->Trama(10, kCuenta);
                b->Trama(11, 4 << 8);
            }
            // On a noisy line a selector waits for the frames behind it.
            for (int k = 0; k < 4; ++k)
                b->Trama(1, 3000);
            return b;
        };
        const auto limpia = tirada(false);
        const auto b = tirada(true);
        QVERIFY(b->n->enlace->LineaRuidosa());
        const float v = float(4 / (kCuenta / 921600.0) / (110.0 / 16) * 60);
        QCOMPARE(b->n->vivo().muestra_rodillo, limpia->n->vivo().muestra_rodillo);
        // The first measurement rises from standing.
        for (int32_t i = 2; i < b->n->vivo().muestra_rodillo; ++i)
            QVERIFY2(std::fabs(b->n->muestras(i, 0) - v) < 0.01f,
                     qPrintable(QStringLiteral("row %1: %2 rpm, measured %3").arg(i).arg(b->n->muestras(i, 0)).arg(v)));
        QCOMPARE(b->n->enlace->medidas_repuestas, int64_t(sin_inicio || sin_cierre));
    }

    // On a noisy line a real step in the roller speed that the pulses keep (the same four, a
    // tenth faster) is a new level after a few measurements, not a run of lost ones for good.
    void pasoRuidoso()
    {
        Banco b;
        b.Abrir(3);
        b.Pulsar();
        b.Pulsar();
        b.Llega(QByteArray("2"));
        for (int k = 0; k < 60; ++k) {
            b.Trama(1, 3000);
            b.Trama(10, k < 30 ? 20275 : 18248);
            b.Trama(11, 4 << 8);
        }
        for (int k = 0; k < 4; ++k)
            b.Trama(1, 3000);
        QVERIFY(b.n->enlace->LineaRuidosa());
        const float v = float(4 / (18248 / 921600.0) / (110.0 / 16) * 60);
        const float ultima = b.n->muestras(b.n->vivo().muestra_rodillo - 1, 0);
        QVERIFY2(std::fabs(ultima - v) < 0.01f, qPrintable(QStringLiteral("%1 rpm, measured %2").arg(ultima).arg(v)));
    }

    // On a noisy line the button right after a whole frame, with one stray byte between it and
    // frames that line up, stops the run.
    void botonTrasByteSuelto()
    {
        Banco b;
        b.Abrir(3);
        b.Pulsar();
        b.Pulsar();
        QVERIFY(b.n->g.grabando);
        b.Llega(QByteArray("2"));
        b.Trama(1, 3000);
        b.Trama(10, 20275);
        b.ahora += 1;
        b.Llega(QByteArray("#>", 2));
        for (int k = 0; k < 4; ++k)
            b.Trama(1, 3000);
        QVERIFY(!b.n->g.grabando);
        QCOMPARE(b.n->enlace->botones_descartados, int64_t(0));
    }
};

QTEST_GUILESS_MAIN(tst_ruido)
#include "tst_ruido.moc"
