// Where the program finds its tables: its own folder (a build), the installed data folder
// beside it (an installation), the user's copies; and how it tells an installation from a build.
#include "app/core.h"
#include "base/data_folders.h"
#include "base/settings_store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace qx4;

class tst_data_folders : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString ruta(const QString &rel) const { return dir_.filePath(rel); }
    // The tables of the source tree copied into a folder, less those named in sin.
    void copiarTablas(const QString &destino, const QStringList &sin = {})
    {
        QDir().mkpath(destino);
        for (const QString &f : QDir(QStringLiteral(QX4_DATA_DIR)).entryList(
                 {QStringLiteral("*.ini"), QStringLiteral("*.lan"), QStringLiteral("*.gif")}, QDir::Files))
            if (!sin.contains(f))
                QVERIFY(QFile::copy(QStringLiteral(QX4_DATA_DIR "/") + f, QDir(destino).filePath(f)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        // An installation: PREFIX/bin with the programs only, the tables in PREFIX/share/veltramox.
        QDir().mkpath(ruta(QStringLiteral("usr/bin")));
        copiarTablas(ruta(QStringLiteral("usr/share/veltramox")));
        // A build: everything in bin.
        copiarTablas(ruta(QStringLiteral("build/bin")));
    }

    void instaladoOConstruido_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<bool>("instalado");
        QTest::newRow("installed bin") << QStringLiteral("usr/bin") << true;
        QTest::newRow("build bin") << QStringLiteral("build/bin") << false;
        // A program copied somewhere alone has neither: it is not an installation.
        QTest::newRow("lone folder") << QStringLiteral("usr") << false;
    }
    void instaladoOConstruido()
    {
        QFETCH(QString, carpeta);
        QFETCH(bool, instalado);
        QCOMPARE(ProgramaInstalado(ruta(carpeta)), instalado);
    }

    void ordenDeBusqueda()
    {
        const QString bin = ruta(QStringLiteral("usr/bin"));
        const QString datos = ruta(QStringLiteral("usr/share/veltramox"));
        QCOMPARE(CarpetaDatosInstalada(bin), datos);
        QCOMPARE(CarpetasDatos(bin).value(0), datos);
        const QStringList bib = CarpetasBiblioteca(bin);
        QCOMPARE(bib.size(), 2);
        QCOMPARE(bib[0], bin);
        QVERIFY2(bib[1].startsWith(ruta(QStringLiteral("usr/lib/"))) && bib[1].endsWith(QStringLiteral("/veltramox")),
                 qPrintable(bib[1]));
        const QString usuario = ruta(QStringLiteral("user"));
        QDir().mkpath(usuario);
        QFile propio(QDir(usuario).filePath(QStringLiteral("French.lan")));
        QVERIFY(propio.open(QIODevice::WriteOnly));
        propio.close();
        const QStringList carpetas{datos, usuario};
        // The program's own folder first, then the installed folder, then the user's copies.
        QCOMPARE(CarpetaCon(QStringLiteral("channels.ini"), ruta(QStringLiteral("build/bin")), carpetas),
                 ruta(QStringLiteral("build/bin")));
        QCOMPARE(CarpetaCon(QStringLiteral("channels.ini"), bin, carpetas), datos);
        QCOMPARE(CarpetaCon(QStringLiteral("French.lan"), bin, carpetas), usuario);
        // Found nowhere: the program's folder, which a message then names.
        QCOMPARE(CarpetaCon(QStringLiteral("German.lan"), bin, carpetas), bin);
    }

    // An installed core reads every table from the data folder and registers nothing per user.
    void nucleoInstalado()
    {
        const QString bin = ruta(QStringLiteral("usr/bin"));
        QFile::copy(QStringLiteral(QX4_DATA_DIR "/veltramox.desktop"), bin + QStringLiteral("/veltramox.desktop"));
        QFile::copy(QStringLiteral(QX4_DATA_DIR "/veltramox-qx4.xml"), bin + QStringLiteral("/veltramox-qx4.xml"));
        AlmacenAjustes ajustes(ruta(QStringLiteral("settings.ini")));
        Nucleo n(bin, ajustes);
        n.carpetas_datos = CarpetasDatos(bin);
        QVERIFY(n.CargarTablas(bin + QStringLiteral("/veltramox")));
        QVERIFY2(n.avisos->registro.isEmpty(), qPrintable(n.avisos->registro.join(u'\n')));
        QVERIFY(n.canal.num_canales > 0);
        QVERIFY(!n.T(14).isEmpty());
        QCOMPARE(n.RutaPrograma(QStringLiteral("logo.gif")), ruta(QStringLiteral("usr/share/veltramox/logo.gif")));
        const QString entrada = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                    .filePath(QStringLiteral("applications/veltramox-qx4.desktop"));
        // The user's entry, if another program wrote one, does not name this one.
        auto nombra = [&](const QString &carpeta) {
            QFile f(entrada);
            return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(carpeta + QStringLiteral("/veltramox"));
        };
        QVERIFY(!nombra(bin));
        // The same core in a build folder keeps registering the file type for its user.
        QFile::copy(QStringLiteral(QX4_DATA_DIR "/veltramox.desktop"), ruta(QStringLiteral("build/bin/veltramox.desktop")));
        QFile::copy(QStringLiteral(QX4_DATA_DIR "/veltramox-qx4.xml"), ruta(QStringLiteral("build/bin/veltramox-qx4.xml")));
        Nucleo b(ruta(QStringLiteral("build/bin")), ajustes);
        QVERIFY(b.CargarTablas(ruta(QStringLiteral("build/bin/veltramox"))));
        QVERIFY(nombra(ruta(QStringLiteral("build/bin"))));
        QFile::remove(entrada);
    }

    // A table missing from the program's and the installed folder is named in the program's.
    void tablaQueFalta()
    {
        const QString bin = ruta(QStringLiteral("solo/bin"));
        QDir().mkpath(bin);
        copiarTablas(ruta(QStringLiteral("solo/share/veltramox")), {QStringLiteral("inertia.ini")});
        AlmacenAjustes ajustes(ruta(QStringLiteral("settings2.ini")));
        Nucleo n(bin, ajustes);
        n.carpetas_datos = CarpetasDatos(bin);
        QVERIFY(n.CargarTablas());
        QVERIFY2(n.avisos->registro.join(u'\n').contains(QStringLiteral("INERTIA.INI")),
                 qPrintable(n.avisos->registro.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_data_folders)
#include "tst_data_folders.moc"
