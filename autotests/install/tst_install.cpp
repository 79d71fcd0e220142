// The installed program: `cmake --install` into a temporary prefix, then the installed qx4 and
// veltramox run as a user runs them, finding their data in the installation and nothing in the
// source or build folder.
#include "instalacion.h"

using namespace qx4test;

class tst_install : public QObject {
    Q_OBJECT

    QTemporaryDir raiz_;
    QString prefijo_;
    Usuario usuario_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(raiz_.isValid());
        QVERIFY(usuario_.Preparar());
        prefijo_ = raiz_.filePath(QStringLiteral("prefix"));
        QProcess p;
        const Salida s = CorrerProceso(p, QStringLiteral(QX4_CMAKE_COMMAND),
                                       {QStringLiteral("--install"), QStringLiteral(QX4_BUILD_DIR),
                                        QStringLiteral("--prefix"), prefijo_},
                                       300000);
        QVERIFY2(s.codigo == 0, qPrintable(s.out + s.err));
    }

    void ficheros()
    {
        QStringList bibliotecas;
        QCOMPARE(FicherosBajo(prefijo_, &bibliotecas), FicherosInstalados());
        QVERIFY2(bibliotecas.contains(QStringLiteral(QX4_GAUGE_DIR "/libqxgauge.so")),
                 qPrintable(bibliotecas.join(u' ')));
        // The desktop entry starts the installed program by name, with the themed icon.
        QFile d(QDir(prefijo_).filePath(QStringLiteral("share/applications/veltramox.desktop")));
        QVERIFY(d.open(QIODevice::ReadOnly));
        const QByteArray entrada = d.readAll();
        QVERIFY(entrada.contains("\nExec=veltramox %f\n"));
        QVERIFY(entrada.contains("\nIcon=veltramox\n"));
        QVERIFY(entrada.contains("\nMimeType=application/x-qx4;\n"));
    }

    void versiones() { ComprobarVersiones(usuario_, prefijo_); }
    void qx4() { ComprobarQx4(usuario_, prefijo_, {QStringLiteral(QX4_SOURCE_DIR), QStringLiteral(QX4_BUILD_DIR)}); }
    void simulacion()
    {
        ComprobarSimulacion(usuario_, prefijo_, {QStringLiteral(QX4_SOURCE_DIR), QStringLiteral(QX4_BUILD_DIR)});
    }
};

QTEST_GUILESS_MAIN(tst_install)
#include "tst_install.moc"
