// A run is never lost: its journal while it records, the test made from a journal that a crash
// left behind, the save target checked before the run starts, and a failed save that keeps the
// journal and names its cause.
#include "link_fixture.h"

#include "base/numbers.h"
#include "link/frame_decoder.h"
#include "runs/journal.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QFileInfo>
#include <functional>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace qx4;
using qx4test::Banco;

namespace {

// A pull on a type 2 unit: the roller from 300 to 3000 rpm and back a little, one row per
// engine frame.
// Rows desde to hasta of a pull of muestras rows.
void Parte(Banco &b, int desde, int hasta, int muestras)
{
    const double v = b.n->g.diametro / 1000 * 3.1415926535 / 60 * 3.6;
    for (int k = desde; k < hasta; ++k) {
        const double rpm = k < muestras * 0.8 ? 300 + 2700.0 * k / (muestras * 0.8) : 3000 - 5.0 * (k - muestras * 0.8);
        b.Trama(0, int(std::lround(rpm * 2)));
        b.Trama(1, int(std::lround(40 * v * rpm)));
        // Thermocouples that differ from the roller and from each other, row by row.
        b.Trama(4, 300 + k % 97);
        b.Trama(6, 60 + k % 13);
    }
}

void Tirada(Banco &b, int muestras) { Parte(b, 0, muestras, muestras); }

QByteArray LeerTodo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value of a key in a test file's header.
QString Clave(const QString &fichero, const QString &clave)
{
    for (const auto &[k, v] : LeerCabecera(fichero).claves)
        if (k == clave)
            return v;
    return QStringLiteral("(none)");
}

// What a crash leaves of the run in progress: its journal as far as it was written, never
// closed by a save.
void Matar(Banco &b)
{
    b.n->control->diario.Volcar(true);
    const QString diario = b.n->control->diario.ruta();
    QFile::copy(diario, diario + QStringLiteral(".copy"));
    b.n->g.grabando = 0;
    b.n->control->diario.Cerrar();
    QFile::remove(diario);
    QFile::rename(diario + QStringLiteral(".copy"), diario);
}

void Empezar(Banco &b)
{
    b.Abrir(2);
    b.Pulsar();
    b.Pulsar();
}

// A core on the same settings and test folder, as the next start of the program builds it:
// the runs left in journals there are saved as tests (ultimos_recuperados).
struct Arranque {
    std::unique_ptr<Nucleo> n;
    explicit Arranque(Banco &b)
    {
        n = std::make_unique<Nucleo>(QStringLiteral(QX4_DATA_DIR), *b.ajustes);
        Nucleo::Pasos pasos;
        pasos.tras_tablas = [&] { n->g.path = b.carpeta; };
        n->Arrancar({}, pasos);
    }
};

} // namespace

class tst_journal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void diarioMientrasGraba()
    {
        Banco b;
        Empezar(b);
        QVERIFY(b.n->g.grabando);
        const QString diario = Diario::Ruta(b.carpeta, QStringLiteral("TEST_001"));
        QVERIFY(QFileInfo::exists(diario));
        Tirada(b, 300);
        b.n->control->diario.Volcar(true);
        // The header of the test file, then at least one record per roller sample.
        QVERIFY(QFileInfo(diario).size() > 300 * Diario::kBytesRegistro);
        b.Pulsar();
        QVERIFY(b.n->control->ensayo_guardado);
        QVERIFY(!QFileInfo::exists(diario));
        QVERIFY(QFileInfo::exists(QDir(b.carpeta).filePath(QStringLiteral("TEST_001.qx4"))));
    }

    // The matrix of a run grows as it records, up to maxensayo, instead of being allocated whole.
    void matrizCrece()
    {
        Banco b;
        b.n->g.maxensayo = 40000;
        Empezar(b);
        QVERIFY(b.n->muestras.filas() <= Muestras::kFilasIniciales);
        Tirada(b, 20000);
        const int32_t cuenta = b.n->vivo().muestra_rodillo;
        QVERIFY(cuenta >= 20000);
        QVERIFY(b.n->muestras.filas() <= 40001);
        b.Pulsar();
        QVERIFY(b.n->control->ensayo_guardado);
        QCOMPARE(Val(b.n->tabla->Celda(1, col_muestras)), double(cuenta));
        QVERIFY(b.n->muestras(19999, 0) > 1000);
    }

    void ensayoVacioSinDiario()
    {
        Banco b;
        Empezar(b);
        // One moment of speed in a standing roller: no acceleration worth a test.
        for (int k = 0; k < 100; ++k) {
            b.Trama(0, k == 50 ? 4000 : 0);
            b.Trama(1, 1000);
        }
        b.Pulsar();
        QVERIFY(!b.n->control->ensayo_guardado);
        QVERIFY(!QFileInfo::exists(Diario::Ruta(b.carpeta, QStringLiteral("TEST_001"))));
    }

    // The program dies while recording; what the journal holds comes back at the next start.
    void recuperacion_data()
    {
        QTest::addColumn<QByteArray>("cola");     // bytes a crash left at the end of the journal
        QTest::addColumn<bool>("nombre_ocupado"); // a test of the run's name exists meanwhile
        QTest::addColumn<QString>("canales");
        QTest::newRow("clean") << QByteArray() << false << "0";
        QTest::newRow("record cut half-way") << QByteArray("\x05\x00\x00", 3) << false << "0";
        QTest::newRow("zeros after a power loss") << QByteArray(36, '\0') << false << "0";
        QTest::newRow("name taken: the next free one") << QByteArray() << true << "0";
        QTest::newRow("engine rpm and two thermocouples") << QByteArray() << false << "01AC";
        QTest::newRow("extra channels, record cut half-way") << QByteArray("\x01\x00", 2) << false << "01AC";
    }

    void recuperacion()
    {
        QFETCH(QByteArray, cola);
        QFETCH(bool, nombre_ocupado);
        QFETCH(QString, canales);
        Banco b;
        b.n->g.canales = canales;
        Empezar(b);
        Tirada(b, 400);
        const int32_t cuenta = b.n->vivo().muestra_rodillo;
        const Muestras antes = b.n->muestras;
        const QString diario = Diario::Ruta(b.carpeta, QStringLiteral("TEST_001"));
        // What a crash leaves: the journal as far as it was written, never closed by a save.
        b.n->control->diario.Volcar(true);
        QFile::copy(diario, diario + QStringLiteral(".copy"));
        b.n->g.grabando = 0;
        b.n->control->diario.Cerrar();
        QFile::remove(diario);
        QVERIFY(QFile::rename(diario + QStringLiteral(".copy"), diario));
        {
            QFile f(diario);
            QVERIFY(f.open(QIODevice::Append));
            f.write(cola);
        }
        if (nombre_ocupado) {
            QFile f(QDir(b.carpeta).filePath(QStringLiteral("TEST_001.qx4")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("other");
        }

        Arranque a(b);
        const QStringList escritos = a.n->ultimos_recuperados;
        QCOMPARE(escritos.size(), 1);
        const QString esperado = nombre_ocupado ? QStringLiteral("TEST_002.qx4") : QStringLiteral("TEST_001.qx4");
        QCOMPARE(QFileInfo(escritos[0]).fileName(), esperado);
        QVERIFY(!QFileInfo::exists(diario));
        QVERIFY(a.n->avisos->registro.last().contains(QStringLiteral("recovered")));
        QVERIFY(a.n->ficheros->CargarEnsayo(escritos[0]));
        QCOMPARE(Val(a.n->tabla->Celda(1, col_muestras)), double(cuenta));
        QCOMPARE(a.n->tabla->Celda(1, col_canales), b.n->tabla->Celda(1, col_canales));
        QCOMPARE(a.n->muestras.columnas(), antes.columnas());
        for (int64_t i = 0; i < cuenta; ++i)
            for (int c = 0; c < a.n->muestras.columnas(); ++c)
                QCOMPARE(a.n->muestras(i, c), antes(i, c));
        // Every channel kept its own column: none is a copy of the roller.
        for (int c = 1; c < antes.columnas(); ++c) {
            bool distinta = false;
            for (int64_t i = 0; i < cuenta && !distinta; ++i)
                distinta = antes(i, c) != antes(i, 0);
            QVERIFY2(distinta, qPrintable(QStringLiteral("column %1").arg(c)));
        }
        QVERIFY(Val(a.n->tabla->Celda(1, col_pot_max)) > 0);
    }

    // A recovered test holds what the stop would have written: the same run, stopped and
    // saved, and killed and recovered, give the same header values and the same results.
    void recuperadoComoGuardado()
    {
        Banco guardado, matado;
        for (Banco *b : {&guardado, &matado}) {
            b->n->g.canales = QStringLiteral("01A");
            b->n->g.ratio = 0;
            Empezar(*b);
            Tirada(*b, 600);
        }
        guardado.Pulsar();
        QVERIFY(guardado.n->control->ensayo_guardado);
        Matar(matado);
        Arranque a(matado);
        const QStringList escritos = a.n->ultimos_recuperados;
        QCOMPARE(escritos.size(), 1);
        const QString f_guardado = guardado.n->control->fichero_guardado, f_recuperado = escritos[0];
        // The ratio the stop estimates from the histogram, not the 0 the run started with.
        QVERIFY(Val(Clave(f_guardado, QStringLiteral("ratio"))) > 0);
        for (const char *k : {"ratio", "lenght", "channels", "inertia", "diameter", "f0"})
            QCOMPARE(Clave(f_recuperado, QString::fromLatin1(k)), Clave(f_guardado, QString::fromLatin1(k)));
        // Opened, both evaluate alike, whole curves and peaks.
        Arranque v(guardado);
        QVERIFY(v.n->ficheros->CargarEnsayo(f_guardado));
        QVERIFY(v.n->ficheros->CargarEnsayo(f_recuperado));
        for (int col : {int(col_pot_max), int(col_par_max), int(col_max_vel), int(col_max_rpm_motor), int(col_ratio)})
            QCOMPARE(v.n->tabla->Celda(2, col), v.n->tabla->Celda(1, col));
        const Muestras &m1 = v.n->tabla->MuestrasEnsayos[0], &m2 = v.n->tabla->MuestrasEnsayos[1];
        QCOMPARE(m2.columnas(), m1.columnas());
        for (int64_t i = 0; i < CLng(Val(v.n->tabla->Celda(1, col_muestras))); ++i)
            for (int c = 0; c < m1.columnas(); ++c)
                QCOMPARE(m2(i, c), m1(i, c));
    }

    // A journal left by a run that was not saved is never truncated by the next run that
    // would take its name: a typed name that is taken is asked about before the run starts.
    void diarioNoSeReutiliza_data()
    {
        QTest::addColumn<bool>("respuesta");
        QTest::newRow("yes: the next free name") << true;
        QTest::newRow("no: the run does not start") << false;
    }

    void diarioNoSeReutiliza()
    {
        QFETCH(bool, respuesta);
        Banco b;
        Empezar(b);
        Tirada(b, 300);
        Matar(b);
        const QString diario = Diario::Ruta(b.carpeta, QStringLiteral("TEST_001"));
        const QByteArray antes = LeerTodo(diario);
        QVERIFY(antes.size() > 300 * Diario::kBytesRegistro);
        // The user types the name of the unsaved run into the live screen.
        b.n->g.ensayo = QStringLiteral("TEST_001");
        b.n->avisos->respuesta = respuesta;
        b.n->avisos->registro.clear();
        b.Pulsar();
        b.Pulsar();
        QVERIFY(b.n->avisos->registro.join(u'\n').contains(QStringLiteral("TEST_001")));
        QCOMPARE(bool(b.n->g.grabando), respuesta);
        if (respuesta)
            QCOMPARE(QFileInfo(b.n->control->diario.ruta()).fileName(), QStringLiteral("TEST_002.qx4-journal"));
        QCOMPARE(LeerTodo(diario), antes);
        if (respuesta) {
            Tirada(b, 300);
            b.Pulsar();
            QVERIFY(b.n->control->ensayo_guardado);
        }
        QCOMPARE(LeerTodo(diario), antes);
        QVERIFY(!QFileInfo::exists(QDir(b.carpeta).filePath(QStringLiteral("TEST_001.qx4"))));
    }

    // Journals from outside: whatever lies in the folder under a journal's name is read as
    // bounded input, and what cannot be used is kept and named, never deleted.
    void diariosHostiles_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("dice");    // in the message; empty: recovered
        QTest::addColumn<int>("muestras");    // of the recovered test
        QTest::newRow("a FIFO") << "fifo" << "is a FIFO" << 0;
        QTest::newRow("a link to a FIFO in the folder") << "link-fifo" << "is a FIFO" << 0;
        QTest::newRow("a link to a journal outside the folder") << "link-outside" << "outside the test folder" << 0;
        QTest::newRow("a link to /dev/zero") << "link-zero" << "outside the test folder" << 0;
        QTest::newRow("a link to nothing") << "dangling" << "link to nothing" << 0;
        QTest::newRow("one record at a far row") << "far-row" << "no sample this program can read" << 0;
        QTest::newRow("good records, then a far row") << "good-then-far" << "cannot read" << 200;
        QTest::newRow("3 GB of holes") << "sparse" << "no sample this program can read" << 0;
        QTest::newRow("no length in the header") << "no-length" << "" << 2000;
        QTest::newRow("a dangling link holds the test's name") << "name-link" << "" << 200;
        QTest::newRow("no header") << "no-header" << "no \"#\"" << 0;
        // What a read-only folder does to the lock (here its name taken by a folder).
        QTest::newRow("the folder takes no lock") << "no-lock" << "lock" << 0;
    }

    void diariosHostiles()
    {
#ifdef Q_OS_UNIX
        QFETCH(QString, caso);
        QFETCH(QString, dice);
        QFETCH(int, muestras);
        Banco b;
        const QDir dir(b.carpeta);
        const QString diario = Diario::Ruta(b.carpeta, QStringLiteral("R_01"));
        const QString fuera = b.dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(fuera));
        const QByteArray cabecera = "VELTRAMOX-3 VFEB-9-2005\r\nversion=3.0\r\nf0=50\r\ndiameter=318\r\ninertia=4.7\r\n"
                                    "ratio=0\r\nchannels=01\r\n";
        // A journal written by the program's own journal, rows of two channels.
        auto escribir = [&](const QString &ruta, const QByteArray &cab, int filas, int64_t fila_lejana = -1) {
            Diario d;
            QString e;
            QVERIFY2(d.Abrir(ruta, &e), qPrintable(e));
            d.Cabecera(cab);
            for (int i = 0; i < filas; ++i) {
                d.Anotar(i, 0, float(300 + i));
                d.Anotar(i, 1, float(2000 + 3 * i));
            }
            if (fila_lejana >= 0)
                d.Anotar(fila_lejana, 0, 1.0f);
            d.Cerrar();
        };
        if (caso == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(diario).constData(), 0600), 0);
        } else if (caso == u"link-fifo") {
            const QString fifo = dir.filePath(QStringLiteral("pipe"));
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            QVERIFY(QFile::link(fifo, diario));
        } else if (caso == u"link-outside") {
            const QString otro = QDir(fuera).filePath(QStringLiteral("X.qx4-journal"));
            escribir(otro, cabecera + "lenght=0\r\n", 50);
            QVERIFY(QFile::link(otro, diario));
        } else if (caso == u"link-zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), diario));
        } else if (caso == u"dangling") {
            QVERIFY(QFile::link(QDir(fuera).filePath(QStringLiteral("gone")), diario));
        } else if (caso == u"far-row") {
            escribir(diario, cabecera + "lenght=0\r\n", 0, 13421771);
        } else if (caso == u"good-then-far") {
            escribir(diario, cabecera + "lenght=0\r\n", 200, 13421771);
        } else if (caso == u"sparse") {
            escribir(diario, cabecera + "lenght=0\r\n", 0);
            QFile f(diario);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(qint64(3) << 30));
        } else if (caso == u"no-length") {
            escribir(diario, cabecera, 2000);
        } else if (caso == u"name-link") {
            escribir(diario, cabecera + "lenght=0\r\n", 200);
            QVERIFY(QFile::link(QDir(fuera).filePath(QStringLiteral("R_01.qx4")), dir.filePath(QStringLiteral("R_01.qx4"))));
        } else if (caso == u"no-lock") {
            escribir(diario, cabecera + "lenght=0\r\n", 200);
            QVERIFY(QDir().mkpath(diario + QStringLiteral(".lock")));
        } else if (caso == u"no-header") {
            QFile f(diario);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(500, 'x'));
        }
        const QByteArray antes = QFileInfo(diario).isFile() ? LeerTodo(diario) : QByteArray();
        const QString antes_destino = QFileInfo(diario).symLinkTarget();
        b.n->avisos->registro.clear();
        // A journal read whole would take 3 GB here; one that waits on a FIFO ends the test.
        ::alarm(120);
        const QStringList escritos = b.n->RecuperarEnsayos();
        ::alarm(0);
        const QString todo = b.n->avisos->registro.join(u'\n');
        if (dice.isEmpty()) {
            QCOMPARE(escritos.size(), 1);
            QVERIFY2(!QFileInfo::exists(diario), qPrintable(todo));
            if (caso == u"name-link") {
                QCOMPARE(QFileInfo(escritos[0]).fileName(), NombreSiguiente(QStringLiteral("R_01")) + QStringLiteral(".qx4"));
                QVERIFY(!QFileInfo::exists(QDir(fuera).filePath(QStringLiteral("R_01.qx4"))));
            }
        } else {
            QVERIFY2(todo.contains(dice), qPrintable(todo));
            QVERIFY2(todo.contains(QStringLiteral("kept")), qPrintable(todo));
            // Kept as it was.
            QVERIFY(QFileInfo(diario).exists() || QFileInfo(diario).isSymLink());
            QCOMPARE(QFileInfo(diario).symLinkTarget(), antes_destino);
            if (!antes.isEmpty() && caso != u"sparse")
                QCOMPARE(LeerTodo(diario), antes);
            if (caso == u"sparse")
                QCOMPARE(QFileInfo(diario).size(), qint64(3) << 30);
        }
        QCOMPARE(escritos.size(), muestras > 0 ? 1 : 0);
        if (muestras > 0) {
            Arranque a(b);
            QVERIFY(a.n->ficheros->CargarEnsayo(escritos[0]));
            QCOMPARE(Val(a.n->tabla->Celda(1, col_muestras)), double(muestras));
            QCOMPARE(a.n->muestras(muestras - 1, 0), float(300 + muestras - 1));
            QCOMPARE(a.n->muestras(muestras - 1, 1), float(2000 + 3 * (muestras - 1)));
        }
        // Nothing else was written into the folder, nor through a link out of it.
        for (const QString &f : dir.entryList(QDir::Files | QDir::System))
            QVERIFY2(f.startsWith(QStringLiteral("R_0")) || f == u"pipe", qPrintable(f));
        QVERIFY(QDir(fuera).entryList(QDir::Files).size() <= 1);
#else
        QSKIP("FIFOs and links are a Unix matter");
#endif
    }

    // The name the program proposes skips every name taken in the folder, and the next name
    // is in the settings as soon as a run is saved (a crash later proposes a free one).
    void nombresOcupados_data()
    {
        QTest::addColumn<QString>("estorbo"); // what holds TEST_007 in the folder
        QTest::addColumn<bool>("despues");    // it came after the name was proposed
        QTest::newRow("a test copied to the name") << "file" << false;
        QTest::newRow("a folder holding the name") << "folder" << false;
        QTest::newRow("a journal of the name") << "journal" << false;
        QTest::newRow("a dangling link of the name") << "link" << false;
        QTest::newRow("a test copied after the proposal") << "file" << true;
    }

    void nombresOcupados()
    {
        QFETCH(QString, estorbo);
        QFETCH(bool, despues);
        Banco b;
        const QDir dir(b.carpeta);
        b.n->g.ensayo = QStringLiteral("TEST_007");
        auto poner = [&] {
            if (estorbo == u"file") {
                QFile f(dir.filePath(QStringLiteral("TEST_007.qx4")));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("someone's test");
            } else if (estorbo == u"folder") {
                QVERIFY(dir.mkdir(QStringLiteral("TEST_007.qx4")));
            } else if (estorbo == u"journal") {
                QFile f(dir.filePath(QStringLiteral("TEST_007.qx4-journal")));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("not a journal");
            } else {
                QVERIFY(QFile::link(b.dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("TEST_007.qx4"))));
            }
        };
        if (!despues)
            poner();
        // The start-up's recovery ends with the proposal.
        b.n->RecuperarEnsayos();
        QCOMPARE(b.n->g.ensayo, despues ? QStringLiteral("TEST_007") : QStringLiteral("TEST_008"));
        if (despues)
            poner();
        const QStringList antes = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        b.n->avisos->registro.clear();
        Empezar(b);
        QVERIFY(b.n->g.grabando);
        // A name the program proposed moves on without a question.
        QVERIFY2(!b.n->avisos->registro.join(u'\n').contains(u'?'), qPrintable(b.n->avisos->registro.join(u'\n')));
        Tirada(b, 300);
        b.Pulsar();
        QVERIFY(b.n->control->ensayo_guardado);
        QCOMPARE(QFileInfo(b.n->control->fichero_guardado).fileName(), QStringLiteral("TEST_008.qx4"));
        QCOMPARE(b.ajustes->GetSetting(QStringLiteral("main"), QStringLiteral("ensayo")), QStringLiteral("TEST_009"));
        // What held the name is as it was.
        for (const QString &e : antes)
            QVERIFY(QFileInfo(dir.filePath(e)).exists() || QFileInfo(dir.filePath(e)).isSymLink());
        if (estorbo == u"file")
            QCOMPARE(LeerTodo(dir.filePath(QStringLiteral("TEST_007.qx4"))), QByteArray("someone's test"));
    }

    void diarioVivoNoSeToca()
    {
        Banco b;
        Empezar(b);
        Tirada(b, 50);
        b.n->control->diario.Volcar(true);
        Arranque a(b);
        QVERIFY(a.n->ultimos_recuperados.isEmpty());
        QVERIFY(QFileInfo::exists(Diario::Ruta(b.carpeta, QStringLiteral("TEST_001"))));
        b.Pulsar();
    }

    void destinoNoValido_data()
    {
        QTest::addColumn<QString>("carpeta"); // relative to the temporary folder; empty: the test folder
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("folder missing") << "gone" << "TEST_001" << "does not exist";
        QTest::newRow("folder is a file") << "file" << "TEST_001" << "does not exist";
        QTest::newRow("name with a folder") << "" << "a/b" << "folder separator";
        QTest::newRow("empty name") << "" << "" << "no name";
        QTest::newRow("name of blanks") << "" << "   " << "no name";
        QTest::newRow("character files refuse") << "" << "A*B" << "cannot hold";
    }

    void destinoNoValido()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, nombre);
        QFETCH(QString, mensaje);
        Banco b;
        if (!carpeta.isEmpty()) {
            b.n->g.path = b.dir.filePath(carpeta);
            if (carpeta == u"file") {
                QFile f(b.n->g.path);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        b.n->g.ensayo = nombre;
        b.n->avisos->registro.clear();
        Empezar(b);
        QVERIFY(!b.n->g.grabando);
        QCOMPARE(b.n->tabla->num_ensayos, 0);
        QVERIFY2(b.n->control->motivo_no_iniciado.contains(mensaje), qPrintable(b.n->control->motivo_no_iniciado));
        QVERIFY(!b.n->avisos->registro.isEmpty() && b.n->avisos->registro.last().contains(mensaje));
        // Nothing was sent that starts the unit's stream for a run.
        Tirada(b, 10);
        QCOMPARE(b.n->vivo().muestra_rodillo, 0);
    }

#ifdef Q_OS_UNIX
    // A save that fails after the run (here a file-size limit, as a full disk would) keeps the
    // run in its journal, says where and why, and the next start saves it.
    void guardadoFallido()
    {
        Banco b;
        Empezar(b);
        Tirada(b, 2000);
        b.n->control->diario.Volcar(true);
        const QString diario = Diario::Ruta(b.carpeta, QStringLiteral("TEST_001"));
        const qint64 tam = QFileInfo(diario).size();
        rlimit antes{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &antes), 0);
        auto senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = antes;
        limite.rlim_cur = rlim_t(std::min<qint64>(tam, 4000));
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
        b.n->avisos->registro.clear();
        b.Pulsar();
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, senal);
        QVERIFY(!b.n->control->ensayo_guardado);
        const QString todo = b.n->avisos->registro.join(u'\n');
        QVERIFY2(todo.contains(QStringLiteral("File too large")), qPrintable(todo));
        QVERIFY2(todo.contains(QDir::toNativeSeparators(diario)), qPrintable(todo));
        QVERIFY(QFileInfo::exists(diario));
        QVERIFY(!QFileInfo::exists(QDir(b.carpeta).filePath(QStringLiteral("TEST_001.qx4"))));

        Arranque a(b);
        const QStringList escritos = a.n->ultimos_recuperados;
        QCOMPARE(escritos.size(), 1);
        QVERIFY(a.n->ficheros->CargarEnsayo(escritos[0]));
        QCOMPARE(Val(a.n->tabla->Celda(1, col_muestras)), Val(b.n->tabla->Celda(1, col_muestras)));
    }

    // The disk fills up (here a file-size limit) while the run records, or the test folder is
    // removed: the user is told at once and the run goes on; at the stop the message says
    // where the samples really are, and the run, whole in memory, can be saved elsewhere.
    void discoLlenoDuranteLaTirada_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<bool>("hasta_el_final"); // the limit still holds when the run stops
        QTest::newRow("limit lifted before the stop") << "limit" << false;
        QTest::newRow("limit still there at the stop") << "limit" << true;
        QTest::newRow("test folder removed") << "removed" << true;
    }

    void discoLlenoDuranteLaTirada()
    {
        QFETCH(QString, como);
        QFETCH(bool, hasta_el_final);
        Banco b;
        b.n->g.canales = QStringLiteral("01");
        Empezar(b);
        Parte(b, 0, 100, 3100);
        b.n->control->diario.Volcar(true);
        const QString diario = b.n->control->diario.ruta();
        rlimit antes{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &antes), 0);
        auto senal = std::signal(SIGXFSZ, SIG_IGN);
        auto levantar = [&] {
            setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, senal);
        };
        // Lifted also when a check fails half-way, so that the next case is not limited.
        struct Al_salir {
            std::function<void()> f;
            ~Al_salir() { f(); }
        } al_salir{levantar};
        if (como == u"limit") {
            rlimit limite = antes;
            limite.rlim_cur = rlim_t(QFileInfo(diario).size() + 5000);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
        } else {
            QVERIFY(QDir(b.carpeta).removeRecursively());
        }
        b.n->avisos->registro.clear();
        Parte(b, 100, 3100, 3100);
        b.n->control->diario.Volcar(true);
        // Told while the run goes on (the warning comes once the receive handler is done).
        QTRY_VERIFY_WITH_TIMEOUT(b.n->avisos->registro.join(u'\n').contains(QStringLiteral("journal cannot be written")) ||
                                     como == u"removed",
                                 10000);
        QVERIFY(b.n->g.grabando);
        if (!hasta_el_final)
            levantar();
        b.Pulsar();
        levantar();
        const int64_t cuenta = CLng(Val(b.n->tabla->Celda(1, col_muestras)));
        QVERIFY2(cuenta >= 3000, qPrintable(QString::number(cuenta)));
        if (!hasta_el_final) {
            QVERIFY(b.n->control->ensayo_guardado);
            QVERIFY(!QFileInfo::exists(diario));
            return;
        }
        QVERIFY(!b.n->control->ensayo_guardado);
        QVERIFY(b.n->control->sin_guardar);
        const QString todo = b.n->avisos->registro.join(u'\n');
        // Not the journal: it holds only part of the run, or is gone with its folder.
        QVERIFY2(todo.contains(QStringLiteral("kept in memory only")), qPrintable(todo));
        QVERIFY2(todo.contains(QString::number(cuenta)), qPrintable(todo));
        QVERIFY2(!todo.contains(QStringLiteral("saved as a test when the program starts again")), qPrintable(todo));
        if (como == u"limit")
            QVERIFY(QFileInfo::exists(diario)); // what it holds is kept all the same
        // The run is whole in the table and goes into another folder.
        QCOMPARE(b.n->tabla->num_ensayos, 1);
        QCOMPARE(Val(b.n->tabla->Celda(1, col_muestras)), double(cuenta));
        const QString otra = b.dir.filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(otra));
        b.n->tabla->ensayo_actual = 1;
        QVERIFY(b.n->ficheros->GuardarComo(QDir(otra).filePath(QStringLiteral("RESCUED.qx4"))));
        Arranque a(b);
        QVERIFY(a.n->ficheros->CargarEnsayo(QDir(otra).filePath(QStringLiteral("RESCUED.qx4"))));
        QCOMPARE(Val(a.n->tabla->Celda(1, col_muestras)), double(cuenta));
        for (int64_t i = 0; i < cuenta; ++i)
            for (int c = 0; c < 2; ++c)
                QCOMPARE(a.n->muestras(i, c), b.n->tabla->MuestrasEnsayos[0](i, c));
    }
#endif
};

QTEST_GUILESS_MAIN(tst_journal)
#include "tst_journal.moc"
