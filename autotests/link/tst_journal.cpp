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
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace qx4;
using qx4test::Banco;

namespace {

// A pull on a type 2 unit: the roller from 300 to 3000 rpm and back a little, one row per
// engine frame.
void Tirada(Banco &b, int muestras)
{
    const double v = b.n->g.diametro / 1000 * 3.1415926535 / 60 * 3.6;
    for (int k = 0; k < muestras; ++k) {
        const double rpm = k < muestras * 0.8 ? 300 + 2700.0 * k / (muestras * 0.8) : 3000 - 5.0 * (k - muestras * 0.8);
        b.Trama(0, int(std::lround(rpm * 2)));
        b.Trama(1, int(std::lround(40 * v * rpm)));
    }
}

void Empezar(Banco &b)
{
    b.Abrir(2);
    b.Pulsar();
    b.Pulsar();
}

// A core on the same settings and test folder, as the next start of the program builds it.
struct Arranque {
    std::unique_ptr<Nucleo> n;
    explicit Arranque(Banco &b)
    {
        n = std::make_unique<Nucleo>(QStringLiteral(QX4_DATA_DIR), *b.ajustes);
        n->CargarTablas();
        n->g.path = b.carpeta;
        n->PrepararSubsistemas(true);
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
        const int32_t cuenta = b.n->muestra_rodillo;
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
        QTest::newRow("clean") << QByteArray() << false;
        QTest::newRow("record cut half-way") << QByteArray("\x05\x00\x00", 3) << false;
        QTest::newRow("zeros after a power loss") << QByteArray(36, '\0') << false;
        QTest::newRow("name taken: the next free one") << QByteArray() << true;
    }

    void recuperacion()
    {
        QFETCH(QByteArray, cola);
        QFETCH(bool, nombre_ocupado);
        Banco b;
        Empezar(b);
        Tirada(b, 400);
        const int32_t cuenta = b.n->muestra_rodillo;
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
        const QStringList escritos = a.n->RecuperarEnsayos();
        QCOMPARE(escritos.size(), 1);
        const QString esperado = nombre_ocupado ? QStringLiteral("TEST_002.qx4") : QStringLiteral("TEST_001.qx4");
        QCOMPARE(QFileInfo(escritos[0]).fileName(), esperado);
        QVERIFY(!QFileInfo::exists(diario));
        QVERIFY(a.n->avisos->registro.last().contains(QStringLiteral("recovered")));
        QVERIFY(a.n->ficheros->CargarEnsayo(escritos[0]));
        QCOMPARE(Val(a.n->tabla->Celda(1, col_muestras)), double(cuenta));
        QCOMPARE(a.n->tabla->Celda(1, col_canales), b.n->tabla->Celda(1, col_canales));
        for (int64_t i = 0; i < cuenta; ++i)
            for (int c = 0; c < a.n->muestras.columnas(); ++c)
                QCOMPARE(a.n->muestras(i, c), antes(i, c));
        QVERIFY(Val(a.n->tabla->Celda(1, col_pot_max)) > 0);
    }

    void diarioVivoNoSeToca()
    {
        Banco b;
        Empezar(b);
        Tirada(b, 50);
        b.n->control->diario.Volcar(true);
        Arranque a(b);
        QVERIFY(a.n->RecuperarEnsayos().isEmpty());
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
        QCOMPARE(b.n->muestra_rodillo, 0);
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
        const QStringList escritos = a.n->RecuperarEnsayos();
        QCOMPARE(escritos.size(), 1);
        QVERIFY(a.n->ficheros->CargarEnsayo(escritos[0]));
        QCOMPARE(Val(a.n->tabla->Celda(1, col_muestras)), Val(b.n->tabla->Celda(1, col_muestras)));
    }
#endif
};

QTEST_GUILESS_MAIN(tst_journal)
#include "tst_journal.moc"
