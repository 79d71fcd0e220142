// The Debian package: built with CPack from this build, unpacked with dpkg-deb into a
// temporary root, its contents and control data checked, the unpacked programs run as the
// installed ones are, and lintian finds no error in it.
#include "instalacion.h"

using namespace qx4test;

// Builds the .deb into a temporary folder, unpacks it without installing it, and checks the result
// from several sides. initTestCase fills deb_ and prefijo_, which the other slots read; Qt Test
// runs it first and runs none of them if it skips or fails. prefijo_ is the usr folder of the
// unpacked root, so the checks shared with the install test can treat it as an install prefix. The
// control and lintian slots work on the package file itself.
class tst_package : public QObject {
    Q_OBJECT

    QTemporaryDir raiz_;
    QString deb_, prefijo_;
    Usuario usuario_;

    // Gives each command its own QProcess, gone on return, so only the Salida outlives the call.
    // The default of 300000 ms is five minutes.
    static Salida Correr(const QString &programa, const QStringList &args, int ms = 300000)
    {
        QProcess p;
        return CorrerProceso(p, programa, args, ms);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(raiz_.isValid());
        QVERIFY(usuario_.Preparar());
        const QString dpkg = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
        // A skip here, in initTestCase, skips the whole test class, not just this slot.
        if (dpkg.isEmpty())
            QSKIP("dpkg-deb is not installed: this is not a Debian system");
        const QString paquetes = raiz_.filePath(QStringLiteral("pkg"));
        // -B sends the package under the temporary root, so the listing below finds only what this
        // run built.
        const Salida c = Correr(QStringLiteral(QX4_CPACK_COMMAND),
                                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                 QStringLiteral(QX4_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), paquetes});
        QVERIFY2(c.codigo == 0, qPrintable(c.out + c.err));
        // The file name ends in the architecture as dpkg prints it, for example amd64; trimmed()
        // drops the newline that follows it.
        const Salida a = Correr(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        QCOMPARE(a.codigo, 0);
        const QString nombre = QStringLiteral("veltramox_" QX4_PROJECT_VERSION "_") + a.out.trimmed() + QStringLiteral(".deb");
        // The whole list is compared, so a second .deb fails the test as surely as a wrong name.
        QCOMPARE(QDir(paquetes).entryList({QStringLiteral("*.deb")}, QDir::Files), QStringList{nombre});
        deb_ = QDir(paquetes).filePath(nombre);
        const QString root = raiz_.filePath(QStringLiteral("root"));
        // -x only extracts the file tree: nothing is registered with dpkg and no root rights are
        // needed.
        const Salida x = Correr(dpkg, {QStringLiteral("-x"), deb_, root});
        QVERIFY2(x.codigo == 0, qPrintable(x.err));
        prefijo_ = QDir(root).filePath(QStringLiteral("usr"));
    }

    void ficheros()
    {
        QStringList bibliotecas;
        // Listing from the parent of usr shows files packed outside the prefix, such as one under
        // etc/, which the listing of prefijo_ below could not see.
        QStringList todo = FicherosBajo(QDir(prefijo_).filePath(QStringLiteral("..")), &bibliotecas);
        for (const QString &f : std::as_const(todo))
            QVERIFY2(f.startsWith(QStringLiteral("usr/")), qPrintable(f));
        // Drops what the first listing gathered, so the exact comparison below sees only names
        // found relative to usr.
        bibliotecas.clear();
        QCOMPARE(FicherosBajo(prefijo_, &bibliotecas), FicherosInstalados());
        QCOMPARE(bibliotecas, QStringList{QStringLiteral(QX4_GAUGE_DIR "/libqxgauge.so")});
    }

    // The dependencies come from the libraries the programs link; no maintainer scripts.
    void control()
    {
        const Salida d = Correr(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, QStringLiteral("Depends")});
        QCOMPARE(d.codigo, 0);
        // A substring is enough, so version limits and renamed packages pass: libqt6core6 is found
        // in "libqt6core6t64 (>= 6.4)".
        for (const char *q : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6serialport6", "libqt6printsupport6",
                              "libc6", "libstdc++6"})
            QVERIFY2(d.out.contains(QString::fromLatin1(q)), qPrintable(QString::fromLatin1(q) + u' ' + d.out));
        const QString control = raiz_.filePath(QStringLiteral("control"));
        const Salida e = Correr(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), deb_, control});
        QCOMPARE(e.codigo, 0);
        // Exactly two files are allowed, so a postinst or a conffiles entry would fail here.
        // Sorting makes the order independent of the folder.
        QStringList dentro = QDir(control).entryList(QDir::Files);
        dentro.sort();
        QCOMPARE(dentro, (QStringList{QStringLiteral("control"), QStringLiteral("md5sums")}));
        const Salida v = Correr(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, QStringLiteral("Version")});
        // An added Debian revision, such as a trailing -1, would make this differ from the project
        // version.
        QCOMPARE(v.out.trimmed(), QStringLiteral(QX4_PROJECT_VERSION));
    }

    void versiones() { ComprobarVersiones(usuario_, prefijo_); }
    void qx4() { ComprobarQx4(usuario_, prefijo_, {QStringLiteral(QX4_SOURCE_DIR), QStringLiteral(QX4_BUILD_DIR)}); }
    void simulacion()
    {
        ComprobarSimulacion(usuario_, prefijo_, {QStringLiteral(QX4_SOURCE_DIR), QStringLiteral(QX4_BUILD_DIR)});
    }

    void lintian()
    {
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty())
            QSKIP("lintian is not installed; scripts/install-deps.sh installs it");
        const Salida l = Correr(lintian, {QStringLiteral("--no-tag-display-limit"), deb_});
        // Only a negative code fails here, because lintian also exits with a nonzero code when it
        // reports errors; the "E: " lines decide below, and warnings pass.
        QVERIFY2(l.codigo >= 0, "lintian did not end in time");
        QStringList errores;
        for (const QString &linea : l.out.split(u'\n'))
            if (linea.startsWith(QStringLiteral("E: ")))
                errores << linea;
        QVERIFY2(errores.isEmpty(), qPrintable(errores.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_package)
#include "tst_package.moc"
