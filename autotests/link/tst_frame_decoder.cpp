// Frame decoding: the period measurement resampled to roller samples, the roller, engine and
// further channels, limits, the automatic stop, sample rows and storing.
#include "link_fixture.h"

#include "compute/proceso.h"
#include "compute/units.h"
#include "link/frame_decoder.h"
#include "runs/test_table.h"

#include <QSignalSpy>
#include <QTest>

using namespace qx4;
using qx4test::Banco;

// Sends channel frames through the link into the decoder and compares the live state, the sample
// matrix and the carried timing with values worked out in the data rows. A slot that sends frames
// builds its own Banco, so nothing carries over between slots or rows. Abrir comes first, to
// identify the unit type that selects the decoding; settings and preset state follow, then the
// frames. Grabando adds the row and resets the sample counters that the recording checks read, and
// Periodo packs a type 3 measurement into two frames.
class tst_frame_decoder : public QObject {
    Q_OBJECT
private:
    // A run being recorded into a fresh row, as the run start leaves it.
    static void Grabando(Banco &b, const QString &canales = QStringLiteral("0"))
    {
        b.n->g.canales = canales;
        MapaCanales(b.n->canal, canales);
        b.n->tabla->AnadirEnsayo(QDir(b.n->g.path).filePath(QStringLiteral("T.qx4")));
        MapaCanales(b.n->canal, canales);
        // Flags such as this one use -1 for on and 0 for off.
        b.n->g.grabando = -1;
        b.n->decodificador->estado().muestra_actual = 0;
        b.n->decodificador->estado().muestra_rodillo = 0;
        // Cleared so that the first measurement already yields samples; periodoTrasInicio sets it
        // again to test the other case.
        b.n->decodificador->estado().saltar_interpolacion = false;
    }
    // Splits a 24-bit count over two frames: the low 16 bits on channel 10, the high 8 bits in the
    // low byte of channel 11, with the pulses in its high byte. A count of 92160 (0x016800) with
    // 12 pulses gives 0x6800 and then 0x0C01.
    static void Periodo(Banco &b, uint32_t cuenta, int pulsos)
    {
        b.Trama(10, int(cuenta & 0xffff));
        b.Trama(11, (pulsos << 8) | int((cuenta >> 16) & 0xff));
    }

private Q_SLOTS:
    // Keeps the standard paths apart from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void periodo_data()
    {
        // The duration is cuenta / reloj seconds, and the speed is pulses per second, divided by
        // dientes / prescalar (110 / 16 = 6.875), times 60. In the first row 55 pulses in 1 s give
        // 55 / 6.875 * 60 = 480.
        QTest::addColumn<double>("reloj");
        QTest::addColumn<uint>("cuenta");
        QTest::addColumn<int>("dientes");
        QTest::addColumn<int>("prescalar");
        QTest::addColumn<int>("pulsos");
        QTest::addColumn<int>("mps");
        // Zero or negative: its size is the time from the last speed centre to the next sample
        // due.
        QTest::addColumn<double>("resto");
        QTest::addColumn<double>("vel_antes");
        QTest::addColumn<double>("dur_antes"); // s, the previous measurement's length
        QTest::addColumn<int>("muestras");
        QTest::addColumn<double>("velocidad");   // the measurement's speed
        QTest::addColumn<double>("resto_despues");

        // Each measurement's mean speed is placed at its time centre: after one of the same length
        // the samples span one measurement, after a shorter one they span the mean of both.
        QTest::newRow("one second at 480 rpm gives 200 samples")
            << 3686400.0 << 3686400u << 110 << 16 << 55 << 200 << 0.0 << 0.0 << 1.0 << 200 << 480.0 << 0.0;
        // The measurement lasts 0.0125 s and samples are 5 ms apart. Starting 2 ms after the old
        // centre they fall at 2, 7 and 12 ms; the next, at 17 ms, is 4.5 ms past the new centre,
        // so -0.0045 is carried on.
        QTest::newRow("offset carried into the next measurement")
            << 921600.0 << 11520u << 110 << 16 << 10 << 200 << -0.002 << 6000.0 << 0.0125 << 3
            << 10 / 0.0125 / 6.875 * 60 << -0.002 + 0.0125 - 0.015;
        QTest::newRow("50 per second, 0.1 s") << 921600.0 << 92160u << 110 << 16 << 12 << 50 << 0.0 << 0.0
                                              << 0.1 << 5 << 12 / 0.1 / 6.875 * 60 << 0.0;
        // The centres lie (0.06 + 0.1) / 2 = 0.08 s apart, which holds four samples of 20 ms and
        // leaves nothing over.
        QTest::newRow("after a shorter measurement, from its centre")
            << 921600.0 << 92160u << 110 << 16 << 12 << 50 << 0.0 << 100.0 << 0.06 << 4
            << 12 / 0.1 / 6.875 * 60 << 0.08 - 0.08;
        // With a previous length of 0 the span is 0.05 s. Samples fall at 5, 25 and 45 ms, and the
        // next, at 65 ms, leaves -0.015.
        QTest::newRow("first since a zero frame: half a measurement")
            << 921600.0 << 92160u << 110 << 16 << 12 << 50 << -0.005 << 100.0 << 0.0 << 3
            << 12 / 0.1 / 6.875 * 60 << -0.005 + 0.05 - 0.06;
        // 1843200 / 921600 is exactly 2 s, the first length refused. A refused measurement leaves
        // the previous speed and the offset as they were, as the two rows below also check.
        QTest::newRow("two seconds or more: nothing")
            << 921600.0 << 1843200u << 110 << 16 << 10 << 50 << -0.01 << 100.0 << 0.1 << 0 << 100.0 << -0.01;
        QTest::newRow("no pulses: nothing") << 921600.0 << 9216u << 110 << 16 << 0 << 50 << 0.0 << 100.0
                                            << 0.1 << 0 << 100.0 << 0.0;
        QTest::newRow("zero count: nothing") << 921600.0 << 0u << 110 << 16 << 10 << 50 << 0.0 << 100.0
                                             << 0.1 << 0 << 100.0 << 0.0;
    }

    void periodo()
    {
        QFETCH(double, reloj);
        QFETCH(uint, cuenta);
        QFETCH(int, dientes);
        QFETCH(int, prescalar);
        QFETCH(int, pulsos);
        QFETCH(int, mps);
        QFETCH(double, resto);
        QFETCH(double, vel_antes);
        QFETCH(double, dur_antes);
        QFETCH(int, muestras);
        QFETCH(double, velocidad);
        QFETCH(double, resto_despues);
        Banco b;
        b.Abrir(3);
        // The overrides come after Abrir, so whatever identification sets cannot replace them.
        b.n->g.frecuencia_reloj = reloj;
        b.n->g.dientes = int16_t(dientes);
        b.n->g.prescalar = int16_t(prescalar);
        b.n->g.muestras_por_segundo = int16_t(mps);
        Grabando(b);
        Trama &t = b.n->enlace->trama;
        // Presets what an earlier measurement would have left, so a single call to Periodo tests
        // the carry-over.
        t.resto_tiempo = resto;
        t.velocidad_anterior = vel_antes;
        t.duracion_anterior = dur_antes;
        Periodo(b, cuenta, pulsos);
        // Grabando set this index to 0, so it equals the number of samples produced.
        QCOMPARE(b.n->vivo().muestra_rodillo, muestras);
        QCOMPARE(int(b.n->vivo().tipo_equipo), 3);
        QVERIFY(qAbs(t.velocidad_anterior - velocidad) < 1e-6);
        QVERIFY2(qAbs(t.resto_tiempo - resto_despues) < 1e-9, qPrintable(QString::number(t.resto_tiempo)));
        // A positive offset would mean that a sample already due was not written; the margin only
        // absorbs rounding.
        QVERIFY(t.resto_tiempo <= 1e-12);
        if (muestras > 0) {
            // Linear from the previous speed at the previous centre to this one at this centre,
            // shifted by the carried offset.
            const double tramo = (dur_antes + cuenta / reloj) / 2;
            const double pendiente = (velocidad - vel_antes) / tramo;
            for (int k = 0; k < muestras; ++k) {
                // In the second row the slope is 981.8 / 0.0125, about 78545 per second, so sample
                // 0, 2 ms after the old centre, is about 6000 + 157.
                const double esperado = (double(k) / mps - resto) * pendiente + vel_antes;
                // The tolerance is relative, with a floor of 1e-4 for values near zero such as the
                // first sample of the first row.
                QVERIFY2(qAbs(b.n->muestras(k, 0) - esperado) < 1e-4 * std::max(1.0, std::abs(esperado)),
                         qPrintable(QStringLiteral("sample %1").arg(k)));
            }
        }
    }

    void periodoTrasInicio()
    {
        // The first measurement of a run only sets the starting speed.
        Banco b;
        b.Abrir(3);
        Grabando(b);
        b.n->decodificador->estado().saltar_interpolacion = true;
        Periodo(b, 92160, 2); // 0.1 s: five samples at 50/s
        QCOMPARE(b.n->vivo().muestra_rodillo, 0);
        QVERIFY(!b.n->vivo().saltar_interpolacion);
        // The same length again, so the centres are 0.1 s apart and five samples are due.
        Periodo(b, 92160, 2);
        QCOMPARE(b.n->vivo().muestra_rodillo, 5);
    }

    void periodoSoloTipo3()
    {
        Banco b;
        b.Abrir(1);
        Grabando(b);
        // For type 1 the same two frames are not a period measurement, so no roller sample
        // appears.
        Periodo(b, 9216, 2);
        QCOMPARE(b.n->vivo().muestra_rodillo, 0);
        QCOMPARE(int(b.n->vivo().tipo_equipo), 1);
    }

    void rodillo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("raw");
        QTest::addColumn<float>("valor");
        // An integer on purpose: k / raw must truncate as the decoder does. 1000000 / 65530 gives
        // 15, not 15.26, so that row expects 2 * 15 * 0.5 = 15.
        const int32_t k = 1000000;
        QTest::newRow("type 1: period turned into speed") << 1 << 1000 << float(2 * (k / 1000) * 0.5);
        QTest::newRow("type 1: 65530 is still a period") << 1 << 65530 << float(2 * (k / 65530) * 0.5);
        QTest::newRow("type 1: 65531 is standstill") << 1 << 65531 << 0.f;
        // Unlimited, this would be 2 * 100000 * 0.5 = 100000; the channel's maximum cuts it to
        // 6000.
        QTest::newRow("type 1: limited to the channel's maximum") << 1 << 10 << 6000.f;
        QTest::newRow("type 2: the raw value scaled") << 2 << 1234 << 1234 * 0.5f;
        QTest::newRow("type 3: channel 0 carries no speed") << 3 << 1234 << 0.f;
    }

    void rodillo()
    {
        QFETCH(int, tipo);
        QFETCH(int, raw);
        QFETCH(float, valor);
        Banco b;
        b.Abrir(tipo);
        // Must equal k in the data rows, or the type 1 expectations no longer hold.
        b.n->unidades->constanteRPM = 1000000;
        b.Trama(0, raw);
        QCOMPARE(b.n->vivo().valor_rodillo, valor);
        QVERIFY(b.n->vivo().equipo_responde);
    }

    void rodilloCeroSincroniza()
    {
        Banco b;
        b.Abrir(3);
        Grabando(b);
        for (int i = 0; i < 5; ++i)
            b.Trama(1, 1000);
        // Five engine frames have opened five rows; the roller index is put behind them, at 2, to
        // show that a zero frame brings it up to row 5 and leaves 6 as the next.
        b.n->decodificador->estado().muestra_rodillo = 2;
        b.n->enlace->trama.resto_tiempo = -0.003;
        b.Trama(0, 0);
        // The zero sample goes into the current row, and the next one follows it.
        QCOMPARE(b.n->vivo().muestra_rodillo, 6);
        // Sampling starts afresh at the zero, so the old offset must not shift the next
        // measurement.
        QCOMPARE(b.n->enlace->trama.resto_tiempo, 0.0);
    }

    void motor_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<float>("mulrpm");
        QTest::addColumn<int>("raw");
        QTest::addColumn<bool>("simular");
        QTest::addColumn<float>("valor");
        QTest::newRow("type 1 counts tens") << 1 << 1.f << 600 << false << 6000.f;
        QTest::newRow("type 3 counts rpm") << 3 << 1.f << 600 << false << 600.f;
        // 5 * 0.5 = 2.5 rounds to 2, and in the next row 7 * 0.5 = 3.5 rounds to 4: ties go to the
        // even number.
        QTest::newRow("multiplier, half to even down") << 3 << 0.5f << 5 << false << 2.f;
        QTest::newRow("multiplier, half to even up") << 3 << 0.5f << 7 << false << 4.f;
        QTest::newRow("limited to the channel's maximum") << 1 << 1.f << 3000 << false << 20000.f;
        // The raw 600 is ignored: 2.5 * 1001 = 2502.5, and the tie rounds to the even 2502.
        QTest::newRow("simulated from the roller") << 3 << 1.f << 600 << true << 2502.f;
    }

    void motor()
    {
        QFETCH(int, tipo);
        QFETCH(float, mulrpm);
        QFETCH(int, raw);
        QFETCH(bool, simular);
        QFETCH(float, valor);
        Banco b;
        b.Abrir(tipo);
        b.n->g.mulrpm = mulrpm;
        b.n->g.simular = simular ? -1 : 0;
        b.n->computo->factorRPM = 2.5f;
        b.n->canal.valor_canal[0] = 1001;
        b.n->decodificador->estado().valor_rodillo = 1001;
        b.Trama(1, raw);
        QCOMPARE(b.n->vivo().valor_rpm, valor);
        // The speed derived from the roller is kept unrounded, 2502.5, and is updated whether or
        // not simulation is on.
        QCOMPARE(b.n->vivo().rpm_por_relacion, 2.5f * 1001);
    }

    void temperatura_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<float>("antes");
        QTest::addColumn<float>("despues");
        // The new value moves a sixth of the difference: 19 + (25 - 19) / 6 = 20.
        QTest::newRow("a sixth of the way to 25 C") << 596 << 19.f << 20.f;
        QTest::newRow("never below 0") << 0 << 10.f << 0.f;
    }

    void temperatura()
    {
        QFETCH(int, raw);
        QFETCH(float, antes);
        QFETCH(float, despues);
        Banco b;
        b.Abrir(1);
        b.n->decodificador->estado().temperatura_equipo = antes;
        b.Trama(40, raw);
        QCOMPARE(b.n->vivo().temperatura_equipo, despues);
    }

    void extras_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("canal");
        QTest::addColumn<float>("factor");
        QTest::addColumn<float>("antes");
        QTest::addColumn<int>("raw");
        QTest::addColumn<float>("valor");
        // Raw 30 reads as 300 degrees above the unit's own temperature, which the test sets to 20.
        QTest::newRow("type 1 thermocouple on channel 2") << 1 << 2 << 1.f << 0.f << 30 << 320.f;
        QTest::newRow("channel 2 on type 3 is plain") << 3 << 2 << 1.f << 0.f << 30 << 30.f;
        // A tenth of the step is taken: 100 + (200 - 100) / 10 = 110.
        QTest::newRow("A is smoothed") << 3 << 4 << 1.f << 100.f << 200 << 110.f;
        QTest::newRow("the channel after A too") << 3 << 5 << 1.f << 100.f << 200 << 110.f;
        QTest::newRow("others take the value") << 3 << 7 << 1.f << 100.f << 150 << 150.f;
        QTest::newRow("limited to the maximum") << 3 << 6 << 1.f << 0.f << 500 << 150.f;
        // A factor of 0 would blank the channel, so 0.1 stands in for it: 150 * 0.1 = 15.
        QTest::newRow("factor 0 reads as 0.1") << 3 << 7 << 0.f << 0.f << 150 << 15.f;
    }

    void extras()
    {
        QFETCH(int, tipo);
        QFETCH(int, canal);
        QFETCH(float, factor);
        QFETCH(float, antes);
        QFETCH(int, raw);
        QFETCH(float, valor);
        Banco b;
        b.Abrir(tipo);
        b.n->decodificador->estado().temperatura_equipo = 20;
        b.n->canal.factor_canal[size_t(canal)] = factor;
        // The previous value matters only to the smoothed channels; the others overwrite it.
        b.n->canal.valor_canal[size_t(canal)] = antes;
        // Channels 2 and 3 have no selector on the wire; the decoder still scales them.
        if (canal == 2)
            b.n->decodificador->DecodificarTrama(canal, uint8_t(raw & 0xff), uint8_t(raw >> 8));
        else
            b.Trama(canal, raw);
        QVERIFY(qAbs(b.n->canal.valor_canal[size_t(canal)] - valor) < 1e-4);
    }

    void canalesNoValidos()
    {
        Banco b;
        b.Abrir(2);
        Decodificador &d = *b.n->decodificador;
        d.DecodificarTrama(41, 1, 2);
        d.DecodificarTrama(-1, 1, 2);
        d.DecodificarTrama(1000, 1, 2);
        // Out-of-range channels are dropped before the frame counter, so it stays at 0.
        QCOMPARE(d.tramas, int64_t(0));
        // Channel 40 lies beyond the ordinary channels and is not scaled.
        d.DecodificarTrama(40, 1, 2);
        QCOMPARE(b.n->canal.valor_canal[40], 0.f);
    }

    void paradaAutomatica_data()
    {
        QTest::addColumn<QList<int>>("rpm");
        QTest::addColumn<bool>("para");
        // With auto_rpm 4000 the stop is armed above 6000. 6500 arms it, 5000 is still too fast,
        // and 3900 stops the run.
        QTest::newRow("past 1.5 times and back below") << QList<int>{3000, 6500, 5000, 3900} << true;
        QTest::newRow("never past 1.5 times") << QList<int>{3000, 5900, 3000} << false;
        QTest::newRow("past, but not back below") << QList<int>{3000, 6500, 4100} << false;
    }

    void paradaAutomatica()
    {
        QFETCH(QList<int>, rpm);
        QFETCH(bool, para);
        Banco b;
        b.Abrir(2);
        // The usual maximum of 6000 would cut 6500 down to the arming threshold itself, and the
        // stop would not be armed.
        b.n->canal.vmax_canal[0] = 1e9f;
        b.n->canal.factor_canal[0] = 1;
        b.n->g.auto_rpm = 4000;
        b.n->g.parada = -1;
        Grabando(b);
        // Makes the engine speed derived from the roller equal to the roller speed, so the rows
        // can be read as rpm; the engine frame's constant 100 does not decide the outcome.
        b.n->computo->factorRPM = 1;
        for (int r : rpm) {
            b.ahora += 1;
            b.Trama(0, r);
            b.Trama(1, 100);
        }
        QCOMPARE(!b.n->g.grabando, para);
    }

    void refrescoPantalla_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("tramas");
        QTest::addColumn<int>("refrescos");
        // 22 frames hold two full groups of eleven; the ten frames of the next row stop one short
        // of a refresh.
        QTest::newRow("type 1, every eleventh frame") << 1 << 22 << 2;
        QTest::newRow("type 1, ten frames") << 1 << 10 << 0;
        QTest::newRow("type 3, every third frame") << 3 << 9 << 3;
    }

    void refrescoPantalla()
    {
        QFETCH(int, tipo);
        QFETCH(int, tramas);
        QFETCH(int, refrescos);
        Banco b;
        b.Abrir(tipo);
        b.n->g.pantalla_gauge = -1;
        for (int i = 0; i < tramas; ++i)
            b.Trama(7, 1);
        QCOMPARE(b.ventanas->refrescos, refrescos);
    }

    void filas_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("tramas");
        QTest::addColumn<int>("filas");
        // Frames 1, 5 and 9 each open a row, so nine frames give three.
        QTest::newRow("type 1, one row per four engine frames") << 1 << 9 << 3;
        QTest::newRow("type 1, the first frame opens a row") << 1 << 1 << 1;
        QTest::newRow("type 3, a row per engine frame") << 3 << 9 << 9;
    }

    void filas()
    {
        QFETCH(int, tipo);
        QFETCH(int, tramas);
        QFETCH(int, filas);
        Banco b;
        b.Abrir(tipo);
        Grabando(b);
        for (int i = 0; i < tramas; ++i)
            b.Trama(1, 500);
        QCOMPARE(b.n->vivo().muestra_actual, filas);
    }

    void guardaCanales()
    {
        Banco b;
        b.Abrir(3);
        // A channel's column is its position in this string: 0, 1 and C (channel 6) go to columns
        // 0, 1 and 2.
        Grabando(b, QStringLiteral("01C"));
        // The engine frame opens row 1, and the channel 6 frame after it lands in that same row.
        b.Trama(1, 700);
        b.Trama(6, 90);
        QCOMPARE(b.n->muestras(1, 1), 700.f);
        QCOMPARE(b.n->muestras(1, 2), 90.f);
        // A channel that is not recorded is not stored anywhere.
        b.Trama(7, 55);
        for (int c = 0; c < b.n->muestras.columnas(); ++c)
            QVERIFY(b.n->muestras(1, c) != 55.f);
    }

    void maxEnsayo()
    {
        Banco b;
        b.Abrir(3);
        b.n->g.maxensayo = 5;
        Grabando(b);
        QSignalSpy parado(b.n->control.get(), &ControlEnsayo::EnsayoParado);
        for (int i = 0; i < 5; ++i)
            b.Trama(1, 500);
        // Five rows are allowed and still leave the run going; the sixth engine frame stops it,
        // and the signal must come once only.
        QVERIFY(b.n->g.grabando);
        b.Trama(1, 500);
        QVERIFY(!b.n->g.grabando);
        QCOMPARE(parado.count(), 1);
    }

    void matrizLlenaDeRodillo()
    {
        // Roller samples running ahead of the rows stop the run when the matrix is full.
        Banco b;
        b.Abrir(3);
        b.n->g.maxensayo = 50;
        Grabando(b);
        // No engine frame is sent, so only the roller index advances. Twenty measurements are more
        // than enough for 50 samples, and the bound ends the loop even if the run does not stop.
        for (int i = 0; i < 20 && b.n->g.grabando; ++i)
            Periodo(b, 92160, 12); // 0.1 s: 5 samples each at 50/s
        QVERIFY(!b.n->g.grabando);
        QCOMPARE(b.n->num_muestras, b.n->muestras.filas());
    }

    void sinEnsayoActual()
    {
        Banco b;
        b.Abrir(3);
        b.n->g.grabando = -1;
        // Row 0 means no current test, so the next engine frame must end the recording without
        // opening a row.
        b.n->tabla->ensayo_actual = 0;
        b.Trama(1, 500);
        QVERIFY(!b.n->g.grabando);
        QCOMPARE(b.n->vivo().muestra_actual, 0);
    }
};

QTEST_GUILESS_MAIN(tst_frame_decoder)
#include "tst_frame_decoder.moc"
