// The serial link: receiver framing, the unit's text messages, the poll cycle, opening ports,
// the menus and the programming command, on a fake port.
#include "link_fixture.h"

#include "compute/proceso.h"
#include "link/frame_decoder.h"

#include <QSignalSpy>
#include <QTest>

using namespace qx4;
using qx4test::Banco;

// Feeds bytes to a serial link through a fake port and checks the decoded state, the bytes sent
// back, the notices recorded and the signals emitted. Tests that need a link build their own
// Banco, so no link state passes from one to the next. Slots ending in _data fill the table that
// the slot of the same name runs through, one row at a time. The poll and the programming steps
// are called by hand instead of waiting for their timers; only the lost-port test waits for real
// time to pass.
class tst_serial_link : public QObject {
    Q_OBJECT
private:
    // A decoder that shows raw values unchanged: type 2, factor 1, no limits, no smoothing.
    static void Transparente(Banco &b)
    {
        b.Abrir();
        b.n->decodificador->estado().tipo_equipo = 2;
        // A raw word is at most 65535, far below the 1e9 limit, and a factor of 1 leaves it as it
        // is. The receiver rows can therefore compare channel values exactly, for example 4660 for
        // the bytes 0x34 0x12.
        for (int i = 0; i < kMaxCanales; ++i) {
            b.n->canal.factor_canal[size_t(i)] = 1;
            b.n->canal.vmax_canal[size_t(i)] = 1e9f;
        }
        b.n->canal.linea_canalA = -1;
    }

private Q_SLOTS:
    // Runs once before the other slots. Qt's test mode moves the standard locations to separate
    // test folders, which keeps a run away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void receptor_data()
    {
        // A data frame is one selector byte and two data bytes, low byte first. The columns give
        // the input, the frames accepted, the frames dropped, one channel with its value, and the
        // unit type afterwards. A channel of -1 means that no value is checked.
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<int>("tramas");
        QTest::addColumn<int>("descartadas");
        QTest::addColumn<int>("canal");
        QTest::addColumn<float>("valor");
        QTest::addColumn<int>("tipo");

        QTest::newRow("letter selector") << QByteArray("A\x10\x00", 3) << 1 << 0 << 4 << 16.f << 2;
        // Low byte 0x34 is 52 and high byte 0x12 is 18, so the value is 18 * 256 + 52 = 4660.
        QTest::newRow("roller, high byte counts 256") << QByteArray("0\x34\x12", 3) << 1 << 0 << 0 << 4660.f << 2;
        QTest::newRow("engine") << QByteArray("1\xe8\x03", 3) << 1 << 0 << 1 << 1000.f << 2;
        // A letter's channel is its character code minus 61: A is 65 and gives 4, G is 71 and
        // gives 10, H is 72 and gives 11.
        QTest::newRow("G and H are 10 and 11")
            << QByteArray("G\x05\x00" "H\x06\x00", 6) << 2 << 0 << 10 << 5.f << 2;
        // By the letter rule z would be channel 61. Its two data bytes must be consumed with it,
        // or they would be taken as selectors. The literal is split because B is a hex digit and
        // would otherwise join the \x02 escape.
        QTest::newRow("selector beyond channel 40 is read and dropped")
            << QByteArray("z\x01\x02" "B\x07\x00", 6) << 1 << 1 << 5 << 7.f << 2;
        // Where char is signed this byte is -1. The one expected drop shows that it still counts
        // as a selector and takes its two data bytes with it, instead of being skipped like a
        // stray digit.
        QTest::newRow("byte 255 as selector") << QByteArray("\xff\x01\x02", 3) << 0 << 1 << -1 << 0.f << 2;
        QTest::newRow("digits, CR and LF between frames are ignored")
            << QByteArray("2\n\r9B\x05\x00", 7) << 1 << 0 << 5 << 5.f << 2;
        // 0x23 is # and 0x24 is $, which start a button press and a channel list when they stand
        // between frames. Inside a frame they are plain data: 0x24 * 256 + 0x23 = 9251.
        QTest::newRow("selector bytes inside the data")
            << QByteArray("A#$", 3) << 1 << 0 << 4 << float(0x2423) << 2;
        QTest::newRow("identification then a frame")
            << QByteArray("%QX-2\rC\x07\x00", 9) << 1 << 0 << 6 << 7.f << 2;
        // A, B and C belong to the message, although each of them would be a valid selector. D is
        // the first free byte, so channel 7 gets 9.
        QTest::newRow("the & message takes three bytes after it")
            << QByteArray("&ABCD\x09\x00", 7) << 1 << 0 << 7 << 9.f << 2;
        QTest::newRow("channel list then a frame")
            << QByteArray("$1AB\rE\x01\x00", 8) << 1 << 0 << 8 << 1.f << 2;
        // The % inside the unfinished list starts a new message. The type is still 2 at the end
        // because receptor() marks the unit as answering, which protects a type already known.
        QTest::newRow("a stray $ gives way to the real message")
            << QByteArray("$x%QX-3\r") << 0 << 0 << -1 << 0.f << 2;
        // The text takes the $ and 255 of the z bytes, 256 in all. The other 45 are read as 15
        // frames with an invalid selector, which leaves F at the start of a frame. A different
        // bound would change the count of 15 or put F out of step.
        QTest::newRow("a text without CR is dropped at its bound")
            << QByteArray("$") + QByteArray(300, 'z') + QByteArray("F\x03\x00", 3) << 1 << 15 << 9 << 3.f << 2;
        // The byte 0x01 cannot belong to a text, so the message ends there without effect and the
        // type stays 2. B then starts a normal frame, and nothing is counted as a dropped frame.
        QTest::newRow("a cut message that runs into binary is dropped")
            << QByteArray("%V-0\x01" "B\x07\x00", 8) << 1 << 0 << 5 << 7.f << 2;
        QTest::newRow("unknown text is ignored")
            << QByteArray("%HELLO\rD\x02\x00", 10) << 1 << 0 << 7 << 2.f << 2;
    }

    // The same bytes give the same frames whatever the reads cut them into.
    void receptor()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(int, tramas);
        QFETCH(int, descartadas);
        QFETCH(int, canal);
        QFETCH(float, valor);
        QFETCH(int, tipo);
        // 0 stands for one read that takes everything. Reads of 1 byte part each selector from its
        // data, while 2 and 5 cut frames and texts at shifting places, so the receiver has to keep
        // its state between reads.
        for (int trozo : {0, 1, 2, 5}) {
            Banco b;
            Transparente(b);
            b.n->decodificador->estado().equipo_responde = true; // an identification keeps the known type
            b.puerto->max_lectura = trozo > 0 ? trozo : (1 << 20);
            b.puerto->Llega(entrada);
            QVERIFY2(b.puerto->entrada.isEmpty(), "every byte read");
            QCOMPARE(b.n->decodificador->tramas, int64_t(tramas));
            QCOMPARE(b.n->enlace->tramas_descartadas, int64_t(descartadas));
            if (canal >= 0)
                QCOMPARE(b.n->canal.valor_canal[size_t(canal)], valor);
            QCOMPARE(int(b.n->vivo().tipo_equipo), tipo);
        }
    }

    void textoPartidoEnLecturas()
    {
        Banco b;
        b.Abrir();
        b.puerto->Llega("%QX");
        // Nothing may be applied from a partial text. The type is still 0 here and becomes 3 only
        // after the later reads have brought the digit and the closing CR.
        QCOMPARE(int(b.n->vivo().tipo_equipo), 0);
        b.puerto->Llega("-3");
        b.puerto->Llega("\r");
        QCOMPARE(int(b.n->vivo().tipo_equipo), 3);
    }

    void canal40()
    {
        // "!", 0x2C, 0x01 is channel 40 with raw 300: on type 1 the unit's temperature moves
        // one sixth of the way towards 300 / 2 - 273.
        Banco b;
        b.Abrir(1);
        b.n->decodificador->estado().temperatura_equipo = 60;
        b.Llega(QByteArray("!\x2c\x01", 3));
        // Worked out: 300 / 2 - 273 = -123, and (60 * 5 - 123) / 6 = 29.5.
        QCOMPARE(b.n->vivo().temperatura_equipo, float((60 * 5 + (150 - 273)) / 6.0));
    }

    void botonConVentanaModal()
    {
        // The rest of the read waits for the next receive event.
        Banco b;
        Transparente(b);
        b.n->g.ventana_modal = -1;
        // The # stops the read at once, so the A frame behind it stays unread and the frame count
        // is still 0. The press itself does not open the live screen.
        b.Llega(QByteArray("#A\x05\x00", 4));
        QCOMPARE(b.n->decodificador->tramas, int64_t(0));
        QVERIFY(!b.n->g.pantalla_gauge);
        b.n->g.ventana_modal = 0;
        // The three bytes left over are read ahead of the new ones. Both frames are counted, and
        // channel 4 gets its 5 from the frame that had been waiting.
        b.Llega(QByteArray("B\x01\x00", 3));
        QCOMPARE(b.n->decodificador->tramas, int64_t(2));
        QCOMPARE(b.n->canal.valor_canal[4], 5.f);
    }

    void botonEnPruebaRelacion()
    {
        Banco b;
        b.Abrir(1);
        // With this flag set the button is handed on as a signal, and the live screen must stay
        // closed. botonAbrePantalla covers the same press without the flag.
        b.n->g.prueba_relacion = -1;
        QSignalSpy s(b.n->enlace.get(), &Enlace::BotonEnPruebaRelacion);
        b.ahora += 1;
        b.Llega("#");
        QCOMPARE(s.count(), 1);
        QVERIFY(!b.n->g.pantalla_gauge);
    }

    void botonAbrePantalla()
    {
        Banco b;
        b.Abrir(1);
        b.ahora += 1;
        b.Llega("#");
        QVERIFY(b.n->g.pantalla_gauge);
        // R is also what the poll sends while the live screen is open, so the first request goes
        // out with the button press and does not wait for the next tick.
        QCOMPARE(b.puerto->Tomar(), QByteArray("R"));
    }

    void nadaConPuertoCerrado()
    {
        Banco b;
        // The type is preset to 2 so that a wrongly accepted identification, which carries a 3,
        // would show. Abrir is not called, so both the text and the frame must be ignored.
        b.n->decodificador->estado().tipo_equipo = 2;
        b.Llega(QByteArray("%QX-3\rA\x05\x00", 10));
        QCOMPARE(int(b.n->vivo().tipo_equipo), 2);
        QCOMPARE(b.n->decodificador->tramas, int64_t(0));
    }

    void identificacion_data()
    {
        // respondia and tipo_antes are the state before the message arrives; the last three
        // columns are the type, the samples per second and the clock frequency expected after it.
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<bool>("respondia");
        QTest::addColumn<int>("tipo_antes");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("mps");
        QTest::addColumn<double>("reloj");

        QTest::newRow("digit 0 gives type 1") << QByteArray("%QX-0\r") << false << 0 << 1 << 50 << 921600.0;
        QTest::newRow("no digit gives type 1") << QByteArray("%QX-\r") << false << 0 << 1 << 50 << 921600.0;
        QTest::newRow("digit 2 after a silent tick") << QByteArray("%QX-2\r") << false << 5 << 2 << 50 << 921600.0;
        // The old type is kept only when the unit was answering and the type was not 0. The row
        // above fails the first condition and the row below the second, and both take the new
        // digit.
        QTest::newRow("known type kept while answering") << QByteArray("%QX-2\r") << true << 5 << 5 << 50 << 921600.0;
        QTest::newRow("unknown type taken while answering") << QByteArray("%QX-2\r") << true << 0 << 2 << 50 << 921600.0;
        // A %V- message is not held back by a known type: 1 becomes 4 although the unit is
        // answering. Of the two version rows, this is the one where the rates move away from 50
        // and 921600.
        QTest::newRow("version 4: 200 samples/s, 3686400 Hz") << QByteArray("%V-04\r") << true << 1 << 4 << 200 << 3686400.0;
        QTest::newRow("version 3 leaves the rates") << QByteArray("%V-03\r") << true << 1 << 3 << 50 << 921600.0;
    }

    void identificacion()
    {
        QFETCH(QByteArray, texto);
        QFETCH(bool, respondia);
        QFETCH(int, tipo_antes);
        QFETCH(int, tipo);
        QFETCH(int, mps);
        QFETCH(double, reloj);
        Banco b;
        b.Abrir();
        b.n->decodificador->estado().equipo_responde = respondia;
        b.n->decodificador->estado().tipo_equipo = int16_t(tipo_antes);
        // The text goes straight to its handler, past the receiver, so it has to include the CR
        // that the receiver would pass on.
        b.n->enlace->MensajeTexto(texto);
        QCOMPARE(int(b.n->vivo().tipo_equipo), tipo);
        QCOMPARE(int(b.n->g.muestras_por_segundo), mps);
        QCOMPARE(b.n->g.frecuencia_reloj, reloj);
        // These checks do not apply to the %V- rows. An identification must mark the unit as
        // answering and the link as connected, and give the roller channel a factor of 0.5 with
        // types 1, 2 and 5 alike.
        if (texto.startsWith("%QX-")) {
            QVERIFY(b.n->vivo().equipo_responde);
            QCOMPARE(b.n->canal.factor_canal[0], 0.5f);
            QVERIFY(b.n->enlace->conectado);
            QCOMPARE(b.n->estado[4], b.n->T(172));
        }
    }

    void listaCanales_data()
    {
        // Matrix columns are handed out in channel order without gaps, and -1 marks a channel that
        // has none. The roller keeps column 0 even when the unit does not name it.
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("canales");
        QTest::addColumn<QList<int>>("columnas"); // column of channels 0, 1, 4 (A), 5 (B), 6 (C)

        QTest::newRow("1, A and B") << QByteArray("$1AB\r") << "01AB" << QList<int>{0, 1, 2, 3, -1};
        QTest::newRow("order of the list does not matter") << QByteArray("$BA1\r") << "01AB" << QList<int>{0, 1, 2, 3, -1};
        QTest::newRow("undefined code ignored") << QByteArray("$1A?~\r") << "01A" << QList<int>{0, 1, 2, -1, -1};
        QTest::newRow("empty list keeps the roller") << QByteArray("$\r") << "0" << QList<int>{0, -1, -1, -1, -1};
        // With the engine, A and B absent, C moves up to column 1. A column number therefore
        // depends on the whole list and not on the channel alone.
        QTest::newRow("without the engine") << QByteArray("$C\r") << "0C" << QList<int>{0, -1, -1, -1, 1};
        // Repeated codes add nothing, and e to z and ! stay out of the list. What remains runs
        // from 0 to d in channel order.
        QTest::newRow("every code, twice over")
            << QByteArray("$01ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz!!01ABCDEFGHIJKLMNOPQRSTUVWXYZ\r")
            << "01ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcd" << QList<int>{0, 1, 2, 3, 4};
    }

    void listaCanales()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QString, canales);
        QFETCH(QList<int>, columnas);
        Banco b;
        b.Abrir(1);
        // Items of an earlier list are replaced.
        b.Llega("$1ABCDEF\r");
        // The earlier list may have left notices of its own. Clearing them lets the size check
        // below count only what the second list produces.
        b.n->avisos_por_defecto.registro.clear();
        b.Llega(texto);
        QCOMPARE(b.n->g.canales, canales);
        const int chans[] = {0, 1, 4, 5, 6};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(int(b.n->canal.columna_canal[size_t(chans[k])]), columnas[k]);
        // Starts at 1 because the roller is in the list whatever the unit sends. For the other
        // channels the menu item must exist and be checked exactly when the code is listed.
        for (int i = 1; i < b.n->canal.num_canales; ++i) {
            const bool en = canales.contains(b.n->canal.codigo_canal[size_t(i)]);
            QCOMPARE(b.n->g.mnCanal[size_t(i)].existe, en);
            QCOMPARE(b.n->g.mnCanal[size_t(i)].checked, en);
        }
        // The busy flag has to be released after the list is processed, since channel menu clicks
        // are ignored while it is set.
        QVERIFY(!b.n->g.ocupado);
        QVERIFY(b.n->enlace->lista_canales_recibida);
        // Not the first list since the link came up: it is shown.
        QCOMPARE(b.n->avisos_por_defecto.registro.size(), 1);
        QVERIFY(b.n->avisos_por_defecto.registro[0].startsWith(b.n->T(180)));
    }

    void primeraListaNoSeMuestra()
    {
        Banco b;
        b.Abrir(1);
        b.Llega("$1A\r");
        // The first list after opening is taken in silently, without a notice. listaCanales checks
        // the opposite for a later one.
        QVERIFY(b.n->avisos_por_defecto.registro.isEmpty());
        QCOMPARE(b.n->g.mnCanal[1].caption, QStringLiteral("1-") + b.n->canal.nombre_canal[1]);
    }

    void menuCanales()
    {
        Banco b;
        b.Abrir(1);
        b.Llega("$1AB\r");
        b.n->avisos_por_defecto.registro.clear();
        b.n->enlace->mnCanal_Click(0); // the roller cannot be switched off
        QCOMPARE(b.n->avisos_por_defecto.registro.size(), 1);
        QCOMPARE(b.n->g.canales, QStringLiteral("01AB"));
        // The index is the channel number, not the position in the menu: 4 is A. With A gone the
        // columns close up, and B moves from 3 to 2.
        b.n->enlace->mnCanal_Click(4);
        QCOMPARE(b.n->g.canales, QStringLiteral("01B"));
        QCOMPARE(int(b.n->canal.columna_canal[5]), 2);
        // While busy the click must do nothing. Otherwise this second click on A would put it back
        // and give 01AB.
        b.n->g.ocupado = -1;
        b.n->enlace->mnCanal_Click(4);
        QCOMPARE(b.n->g.canales, QStringLiteral("01B"));
        b.n->g.ocupado = 0;
        // A refresh falls back to the roller alone and sends C, the request for the channel list,
        // so the other channels return only with the unit's answer.
        b.n->enlace->mnActualizar_Click();
        QCOMPARE(b.n->g.canales, QStringLiteral("0"));
        QCOMPARE(b.puerto->Tomar(), QByteArray("C"));
    }

    void tickRun_data()
    {
        // The first five columns set the state before the tick; the last three are the bytes sent
        // and the two link flags expected after it.
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<bool>("responde");
        QTest::addColumn<bool>("lista");
        QTest::addColumn<bool>("pantalla");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QByteArray>("enviado");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<bool>("lista_despues");

        QTest::newRow("idle, answering") << true << true << true << false << false << QByteArray("E") << true << true;
        // C is sent only when the unit has answered and no list has arrived. It goes ahead of the
        // normal E poll, and the flag stays false until the list itself comes in.
        QTest::newRow("idle, answering, no list yet") << true << true << false << false << false << QByteArray("CE") << true << false;
        QTest::newRow("idle, silent") << true << false << true << false << false << QByteArray("E") << false << true;
        QTest::newRow("live screen, answering") << true << true << true << true << false << QByteArray("R") << true << true;
        // Silence on the live screen also forgets the list, so it is requested again once the unit
        // answers. The idle row above keeps its list in the same silence.
        QTest::newRow("live screen, silent") << true << false << true << true << false << QByteArray("R") << false << false;
        QTest::newRow("modal window") << true << true << true << false << true << QByteArray("R") << true << true;
        QTest::newRow("port closed") << false << true << true << false << false << QByteArray() << true << true;
    }

    void tickRun()
    {
        QFETCH(bool, abierto);
        QFETCH(bool, responde);
        QFETCH(bool, lista);
        QFETCH(bool, pantalla);
        QFETCH(bool, modal);
        QFETCH(QByteArray, enviado);
        QFETCH(bool, conectado);
        QFETCH(bool, lista_despues);
        Banco b;
        b.Abrir(1);
        Enlace &e = *b.n->enlace;
        e.lista_canales_recibida = lista;
        b.n->decodificador->estado().equipo_responde = responde;
        b.n->g.pantalla_gauge = pantalla ? -1 : 0;
        b.n->g.ventana_modal = modal ? -1 : 0;
        // Values other than zero, so that a reset by the tick can be told from values left alone.
        b.n->decodificador->estado().valor_rodillo = 123;
        b.n->canal.valor_canal[5] = 7;
        e.mostrar_canales = true;
        // Only the program's flag is cleared. The fake port stays as it was, so a tick that
        // ignored the flag would be caught by the bytes it sends.
        if (!abierto)
            b.n->g.puerto_abierto = 0;
        e.TickRun();
        QCOMPARE(b.puerto->Tomar(), enviado);
        QCOMPARE(e.conectado, conectado);
        QCOMPARE(e.lista_canales_recibida, lista_despues);
        // Each tick with the port open clears the answering flag. The unit has to answer again
        // before the next tick, or that tick treats it as silent.
        if (abierto)
            QVERIFY(!b.n->vivo().equipo_responde);
        // Asking for the list again means the answer is not shown.
        QCOMPARE(e.mostrar_canales, !enviado.startsWith('C'));
        // Readings are zeroed only when the live screen is open and the unit was silent. In the
        // other rows 123 and 7 must survive.
        const bool borrado = abierto && pantalla && !responde;
        QCOMPARE(b.n->vivo().valor_rodillo, borrado ? 0.f : 123.f);
        QCOMPARE(b.n->canal.valor_canal[5], borrado ? 0.f : 7.f);
    }

    void abrirPuerto()
    {
        Banco b;
        b.n->g.commport = 2;
        b.n->enlace->AbrirPuerto(3);
        QVERIFY(b.n->g.puerto_abierto);
        QCOMPARE(int(b.n->g.commport), 3);
        QCOMPARE(b.puerto->dispositivo, QStringLiteral("/dev/fake"));
        // Opening polls the unit at once with E, without waiting for the first tick.
        QCOMPARE(b.puerto->Tomar(), QByteArray("E"));
        QVERIFY(b.n->enlace->puertos[3].marcado && b.n->enlace->puertos[3].disponible);
        QVERIFY(!b.n->enlace->puertos[2].marcado);
        // An open port is not yet a connected unit: this status is text 173, and text 172 replaces
        // it when an identification arrives.
        QCOMPARE(b.n->estado[4], b.n->T(173));
        // Port 0 means no port. The call closes the device, clears the open flag and leaves 0 as
        // the stored number.
        b.n->enlace->AbrirPuerto(0);
        QVERIFY(!b.n->g.puerto_abierto);
        QVERIFY(!b.puerto->abierto);
        QCOMPARE(int(b.n->g.commport), 0);
    }

    void puertoQueNoAbre()
    {
        Banco b;
        b.puerto->abrir_ok = false;
        b.n->enlace->AbrirPuerto(4);
        QVERIFY(!b.n->g.puerto_abierto);
        QCOMPARE(b.n->avisos_por_defecto.registro, QStringList{QStringLiteral("COM4: ") + b.n->T(192)});
        QVERIFY(!b.n->enlace->puertos[4].disponible);
        // Not tried again until the program restarts.
        b.puerto->abrir_ok = true;
        b.n->enlace->AbrirPuerto(4);
        // A failed attempt counts as an opening too. The count staying at 1 shows that the second
        // call never reached the device, even though it would now have opened.
        QCOMPARE(b.puerto->aperturas, 1);
        QVERIFY(!b.n->g.puerto_abierto);
    }

    void menuCom()
    {
        Banco b;
        b.n->enlace->mnCom_Click(5);
        QCOMPARE(int(b.n->g.commport), 5);
        QVERIFY(b.n->g.puerto_abierto);
        // Clicking the checked item drops the link and stores no port.
        b.n->enlace->mnCom_Click(5);
        QCOMPARE(int(b.n->g.commport), 0);
        QVERIFY(!b.n->g.puerto_abierto);
        for (int i = 1; i <= 9; ++i)
            QVERIFY(!b.n->enlace->puertos[size_t(i)].marcado);
    }

    void puertosDesdeAjustes()
    {
        Banco b;
        b.n->enlace->puertos[4].presente = true;
        b.n->enlace->puertos[4].disponible = false; // a port that failed earlier stays disabled
        b.n->g.commport = 2;
        b.n->enlace->PuertosDesdeAjustes();
        // All nine items are shown whether or not a device exists behind them, and only the stored
        // port, 2, is checked.
        for (size_t i = 1; i <= 9; ++i) {
            QVERIFY(b.n->enlace->puertos[i].presente);
            QCOMPARE(b.n->enlace->puertos[i].nombre, QStringLiteral("COM%1").arg(i));
            QCOMPARE(b.n->enlace->puertos[i].marcado, i == 2);
        }
        QVERIFY(!b.n->enlace->puertos[4].disponible);
    }

    void dispositivos()
    {
        Banco b;
        Enlace &e = *b.n->enlace;
        QCOMPARE(e.DispositivoDe(7), QStringLiteral("/dev/fake"));
        // While a device is set explicitly it answers for any valid port number, as 7 shows above.
        // Once it is cleared, the number decides.
        e.EstablecerDispositivo(QString());
#ifdef Q_OS_WIN
        QCOMPARE(e.DispositivoDe(2), QStringLiteral("COM2"));
#else
        b.ajustes->SaveSetting(QStringLiteral("ports"), QStringLiteral("com2"), QStringLiteral("/dev/ttyUSB7"));
        QCOMPARE(e.DispositivoDe(2), QStringLiteral("/dev/ttyUSB7"));
        const QStringList lista = DispositivosSerie();
        // A port with no device stored in the settings takes the first serial device found.
        // value(0) gives an empty string when the list is empty, so this also holds on a machine
        // without serial ports.
        QCOMPARE(e.DispositivoDe(1), lista.value(0));
#endif
        // Valid port numbers run from 1 to 9; the values just outside give an empty device name.
        QCOMPARE(e.DispositivoDe(0), QString());
        QCOMPARE(e.DispositivoDe(10), QString());
    }

    void opcionPuerto_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("dispositivo");
        QTest::addColumn<QStringList>("resto");
        QTest::addColumn<bool>("error");
        QTest::newRow("none") << QStringList{"a.qx4"} << QString() << QStringList{"a.qx4"} << false;
        QTest::newRow("separate") << QStringList{"--port", "/dev/pts/3", "a"} << "/dev/pts/3" << QStringList{"a"} << false;
        QTest::newRow("joined") << QStringList{"--port=COM3"} << "COM3" << QStringList{} << false;
        // The option is removed from the arguments even when its value is missing, so it cannot be
        // mistaken for a file name later. Only the error flag reports the problem.
        QTest::newRow("missing value") << QStringList{"x", "--port"} << QString() << QStringList{"x"} << true;
    }

    void opcionPuerto()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, dispositivo);
        QFETCH(QStringList, resto);
        QFETCH(bool, error);
        bool e = false;
        // The call edits args in place, so it must come before the comparison with resto.
        QCOMPARE(ExtraerOpcionPuerto(args, &e), dispositivo);
        QCOMPARE(args, resto);
        QCOMPARE(e, error);
    }

    void puertoPerdidoYRecuperado()
    {
        Banco b;
        b.Abrir(1);
        QSignalSpy perdido(b.n->enlace.get(), &Enlace::PuertoPerdido);
        QSignalSpy reabierto(b.n->enlace.get(), &Enlace::PuertoReabierto);
        // Set before the loss so that the first attempts to reopen fail. Otherwise the port could
        // come back without the repeated attempts being tested.
        b.puerto->abrir_ok = false;
        b.puerto->Perder();
        QCOMPARE(perdido.count(), 1);
        QVERIFY(!b.n->g.puerto_abierto);
        QVERIFY(!b.n->enlace->conectado);
        // The device is back after a while; the link takes it up again.
        const int antes = b.puerto->aperturas;
        // Waits until at least one attempt has been made and refused before the device is allowed
        // to open again.
        QTRY_VERIFY_WITH_TIMEOUT(b.puerto->aperturas > antes, 10000);
        b.puerto->abrir_ok = true;
        QVERIFY(reabierto.wait(10000));
        QVERIFY(b.n->g.puerto_abierto);
        // E is the same poll that a normal opening sends; after a loss an S goes ahead of it.
        QVERIFY(b.puerto->Tomar().startsWith("SE"));
        // The port number outlives the loss, unlike a deliberate close, which sets it to 0.
        QCOMPARE(int(b.n->g.commport), 1);
    }

    void programacion_data()
    {
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<int>("dientes");
        QTest::addColumn<int>("prescalar");
        QTest::addColumn<bool>("si");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("mensaje"); // language text of the last message, 0 none, -1 a fixed text

        using R = ProgramacionEquipo::Resultado;
        // The command is X (0x58), the teeth, the prescaler and a final 1. Here 110 is 0x6e and 16
        // is 0x10.
        QTest::newRow("110 teeth, prescaler 16") << true << 110 << 16 << true << int(R::Enviando)
                                                 << QByteArray("\x58\x6e\x10\x01", 4) << 193;
        QTest::newRow("255 teeth, prescaler 1") << true << 255 << 1 << true << int(R::Enviando)
                                                << QByteArray("X\xff\x01\x01", 4) << 193;
        QTest::newRow("answer No") << true << 110 << 16 << false << int(R::Cancelado) << QByteArray() << 0;
        QTest::newRow("no port") << false << 110 << 16 << true << int(R::SinPuerto) << QByteArray() << 192;
        // The teeth travel in one byte, so 255 is the largest count that fits. 0 and 256 are the
        // first values refused on either side, and nothing is sent for them.
        QTest::newRow("0 teeth") << true << 0 << 16 << true << int(R::DientesNoValidos) << QByteArray() << -1;
        QTest::newRow("256 teeth") << true << 256 << 16 << true << int(R::DientesNoValidos) << QByteArray() << -1;
    }

    void programacion()
    {
        QFETCH(bool, abierto);
        QFETCH(int, dientes);
        QFETCH(int, prescalar);
        QFETCH(bool, si);
        QFETCH(int, resultado);
        QFETCH(QByteArray, bytes);
        QFETCH(int, mensaje);
        Banco b;
        if (abierto)
            b.Abrir(1);
        b.n->avisos_por_defecto.respuesta = si;
        ProgramacionEquipo &p = b.n->enlace->programacion;
        QCOMPARE(int(p.Grabar(dientes, prescalar)), resultado);
        QCOMPARE(p.timer.interval(), 50);
        // One byte per tick, nothing before the first.
        QCOMPARE(b.puerto->Tomar(), QByteArray());
        QByteArray enviado;
        // Four ticks send the four bytes and the rest let the command finish, so it must no longer
        // be active after six. Rows that were refused must send nothing on any tick.
        for (int i = 0; i < 6; ++i) {
            p.Tick();
            const QByteArray uno = b.puerto->Tomar();
            QVERIFY(uno.size() <= 1);
            enviado += uno;
        }
        QCOMPARE(enviado, bytes);
        QVERIFY(!p.Activo());
        const QStringList &r = b.n->avisos_por_defecto.registro;
        // After a No the last notice may be the question itself, recognised by its question mark;
        // no result message may follow it.
        if (mensaje == 0)
            QVERIFY(r.isEmpty() || r.last().contains(u'?'));
        else if (mensaje > 0)
            QVERIFY2(r.last().endsWith(b.n->T(mensaje)), qPrintable(r.join(u'|')));
        else
            QVERIFY(r.last().contains(QStringLiteral("teeth")));
    }

    void programacionSinPuertoAMedias()
    {
        Banco b;
        b.Abrir(1);
        ProgramacionEquipo &p = b.n->enlace->programacion;
        QSignalSpy fin(&p, &ProgramacionEquipo::Terminado);
        p.Grabar(110, 16);
        p.Tick();
        // One byte has already gone out when the port closes. The next tick must end the command,
        // report false through Terminado and show the same message as a start without a port.
        b.n->enlace->AbrirPuerto(0);
        p.Tick();
        QCOMPARE(fin.count(), 1);
        QCOMPARE(fin[0][0].toBool(), false);
        QVERIFY(b.n->avisos_por_defecto.registro.last().endsWith(b.n->T(192)));
    }
};

// Runs on a core application without a GUI, so no display is needed, while the event loop that the
// lost-port test waits on is still available.
QTEST_GUILESS_MAIN(tst_serial_link)
#include "tst_serial_link.moc"
