// Bounded memory and clear answers: a loaded test's matrix sized to its samples, the memory
// budget, a header length the bytes do not hold, a short tail of the last channel; and what a
// loaded test shows that no other test pinned: strict peaks, the measured engine rpm, the
// scale of old files, a new row's ambient values and comment.
#include "nucleo_fixture.h"

#include "base/numbers.h"
#include "runs/test_file.h"
#include "plot/plot.h"
#include "runs/test_table.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>
#include <cstring>

using namespace qx4;

namespace {

// A version 3 test file: the header lines, "#", then the blocks as given (each a list of
// floats, written one after the other).
QString Fichero(const QString &carpeta, const QString &nombre, const QByteArray &claves,
                const QList<QList<float>> &bloques)
{
    const QString ruta = QDir(carpeta).filePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("VELTRAMOX-3 VFEB-9-2005\r\nversion=3.0\r\ninertia=4.6\r\ndiameter=325\r\nratio=40\r\n" + claves + '#');
    for (const QList<float> &b : bloques)
        for (float v : b) {
            quint32 u;
            std::memcpy(&u, &v, 4);
            char c[4];
            qToLittleEndian(u, c);
            f.write(c, 4);
        }
    return ruta;
}

QList<float> Serie(int n, float desde, float paso)
{
    QList<float> s;
    for (int i = 0; i < n; ++i)
        s << desde + paso * float(i);
    return s;
}

} // namespace

class tst_limites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // maxensayo = 30 000 000 once made every listed test hold 30 million rows.
    void matrizAlTamano()
    {
        NucleoPrueba p("[main]\nmaxensayo=30000000\n");
        Nucleo &n = *p.nucleo;
        const QString f = Fichero(p.carpeta, QStringLiteral("S.qx4"), "channels=0\r\nlenght=500\r\n",
                                  {Serie(500, 800, 5)});
        QVERIFY(n.ficheros->CargarEnsayo(f));
        QVERIFY(n.ficheros->CargarEnsayo(f));
        QCOMPARE(n.tabla->MuestrasEnsayos.size(), size_t(2));
        for (const Muestras &m : n.tabla->MuestrasEnsayos)
            QCOMPARE(m.filas(), 501);
        QCOMPARE(n.muestras.filas(), 501);
        // A new row for a run starts small and grows while it records.
        n.tabla->AnadirEnsayo(QDir(p.carpeta).filePath(QStringLiteral("R.qx4")));
        QVERIFY(n.muestras.filas() <= Muestras::kFilasIniciales);
    }

    void presupuesto_data()
    {
        QTest::addColumn<QByteArray>("ajustes");
        QTest::addColumn<bool>("abre");
        QTest::newRow("within the default budget") << QByteArray() << true;
        QTest::newRow("beyond a budget of 1 MB") << QByteArray("[main]\nmemoria_mb=1\n") << false;
    }

    void presupuesto()
    {
        QFETCH(QByteArray, ajustes);
        QFETCH(bool, abre);
        NucleoPrueba p(ajustes);
        Nucleo &n = *p.nucleo;
        const QString f = Fichero(p.carpeta, QStringLiteral("L.qx4"), "channels=0\r\nlenght=100000\r\n",
                                  {Serie(100000, 800, 0.01f)});
        QCOMPARE(n.ficheros->CargarEnsayo(f), abre);
        QCOMPARE(n.tabla->num_ensayos, abre ? 1 : 0);
        if (!abre) {
            QVERIFY2(n.ficheros->ultimo_error.contains(QStringLiteral("memoria_mb")), qPrintable(n.ficheros->ultimo_error));
            QVERIFY(n.avisos->registro.last().contains(QStringLiteral("budget")));
        }
    }

    // A roller at constant speed accelerates nothing: no peak of power or torque.
    void picoEstricto()
    {
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        QList<float> r = Serie(200, 2000, 0);
        const QString f = Fichero(p.carpeta, QStringLiteral("K.qx4"), "channels=0\r\nlenght=200\r\n", {r});
        QVERIFY(n.ficheros->CargarEnsayo(f));
        n.graficos->RedibujarTodo();
        QVERIFY2(n.tabla->Celda(1, col_pot_max).startsWith(QStringLiteral("0")), qPrintable(n.tabla->Celda(1, col_pot_max)));
        QVERIFY2(n.tabla->Celda(1, col_pot_max).endsWith(QStringLiteral("/ 0")), qPrintable(n.tabla->Celda(1, col_pot_max)));
        QVERIFY2(n.tabla->Celda(1, col_par_max).endsWith(QStringLiteral("/ 0")), qPrintable(n.tabla->Celda(1, col_par_max)));
    }

    // Column 8 is the engine rpm the unit measured, not the one the roller and ratio give.
    void rpmMotorMedida()
    {
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        const QString f = Fichero(p.carpeta, QStringLiteral("E.qx4"), "channels=01\r\nlenght=300\r\n",
                                  {Serie(300, 1000, 10), Serie(300, 5000, 0)});
        QVERIFY(n.ficheros->CargarEnsayo(f));
        n.graficos->RedibujarTodo();
        QCOMPARE(n.tabla->Celda(1, col_max_rpm_motor), QStringLiteral("5000"));
    }

    // Files of versions 1 and 2 hold 2-byte integers that take channel 0's scale.
    void escalaVersionesAntiguas_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::newRow("version 1") << QByteArray("1");
        QTest::newRow("version 2") << QByteArray("2");
        QTest::newRow("version 2.5") << QByteArray("2.5");
    }

    void escalaVersionesAntiguas()
    {
        QFETCH(QByteArray, version);
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        n.canal.factor_canal[0] = 0.5f;
        const QString ruta = QDir(p.carpeta).filePath(QStringLiteral("O.qx4"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("version=" + version + "\r\nchannels=0\r\nlenght=50\r\n#");
        for (int i = 0; i < 50; ++i) {
            char c[2];
            qToLittleEndian(qint16(1000 + 20 * i), c);
            f.write(c, 2);
        }
        f.close();
        QVERIFY(n.ficheros->CargarEnsayo(ruta));
        QCOMPARE(Val(n.tabla->Celda(1, col_muestras)), 50.0);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(n.muestras(i, 0), float(1000 + 20 * i) * 0.5f);
    }

    // A new row takes the ambient values and the comment of the settings.
    void filaNuevaDeAjustes()
    {
        NucleoPrueba p("[main]\nhumedad=41\npresion=987.5\ntemperatura=18\n");
        Nucleo &n = *p.nucleo;
        n.g.comentario = QStringLiteral("second gear");
        n.tabla->AnadirEnsayo(QDir(p.carpeta).filePath(QStringLiteral("N.qx4")));
        QCOMPARE(n.tabla->Celda(1, col_humedad), QStringLiteral("41"));
        QCOMPARE(n.tabla->Celda(1, col_presion), QStringLiteral("987.5"));
        QCOMPARE(n.tabla->Celda(1, col_temp), QStringLiteral("18"));
        QCOMPARE(n.tabla->Celda(1, col_comentarios), QStringLiteral("second gear"));
    }

    // The header's length against what the bytes hold, for the roller and an extra channel.
    void longitud_data()
    {
        QTest::addColumn<int>("lenght");   // as the header says
        QTest::addColumn<int>("en_0");     // samples written in channel 0's block
        QTest::addColumn<int>("en_A");     // and in the last block
        QTest::addColumn<int>("cuenta");   // what is read
        QTest::addColumn<bool>("aviso");
        QTest::newRow("as written") << 100 << 100 << 100 << 100 << false;
        QTest::newRow("twice what the file holds") << 200 << 100 << 100 << 100 << true;
        QTest::newRow("a short tail of the last channel reads as 0") << 100 << 100 << 90 << 100 << false;
        QTest::newRow("a length of all channels' samples together") << 300 << 100 << 100 << 100 << true;
    }

    void longitud()
    {
        QFETCH(int, lenght);
        QFETCH(int, en_0);
        QFETCH(int, en_A);
        QFETCH(int, cuenta);
        QFETCH(bool, aviso);
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        const QList<float> rodillo = Serie(en_0, 800, 20), a = Serie(en_A, 300, 1);
        const QString f = Fichero(p.carpeta, QStringLiteral("C.qx4"),
                                  "channels=0A\r\nlenght=" + QByteArray::number(lenght) + "\r\n", {rodillo, a});
        n.avisos->registro.clear();
        QVERIFY(n.ficheros->CargarEnsayo(f));
        QCOMPARE(Val(n.tabla->Celda(1, col_muestras)), double(cuenta));
        QCOMPARE(!n.avisos->registro.isEmpty() && n.avisos->registro.join(u' ').contains(QStringLiteral("holds")), aviso);
        const int col = n.canal.columna_canalA;
        QCOMPARE(col, 1);
        // The values, not only the counts: each channel reads its own block.
        for (int i = 0; i < cuenta; ++i) {
            QCOMPARE(n.muestras(i, 0), rodillo[i]);
            QCOMPARE(n.muestras(i, col), i < en_A ? a[i] : 0.0f);
        }
    }
};

QTEST_GUILESS_MAIN(tst_limites)
#include "tst_limites.moc"
