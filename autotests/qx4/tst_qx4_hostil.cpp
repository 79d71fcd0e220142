// qx4 against a hostile or unlucky user: "--" before file names, a folder or a FIFO named as a
// test, a settings file that is not there, settings no run can be measured with.
#include "salida_proceso.h"
#include "../runs/simulacion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using qx4test::Salida;

// The rows share one temporary folder, filled once by initTestCase and used as the working
// directory of qx4, so a row can name folder.qx4 or teeth.ini without a path.
class tst_qx4_hostil : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString ini_;

    Salida Ejecutar(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        return qx4test::CorrerQx4(p, args, 30000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QtTest calls initTestCase before casos_data, so the rows there can already hold the path
        // stored in ini_.
        ini_ = dir_.filePath(QStringLiteral("settings.ini"));
        QVERIFY(simulacion::EscribirAjustes(ini_));
        simulacion::Marcha a;
        QVERIFY(a.Escribir(dir_.filePath(QStringLiteral("-A.qx4")), QStringLiteral("dash")));
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.qx4")));
#ifdef Q_OS_UNIX
        // Opening a FIFO for reading blocks until somebody opens it for writing, and nobody does
        // here: qx4 has to turn it down by its type, or it would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(dir_.filePath(QStringLiteral("fifo.qx4"))).constData(), 0600), 0);
#endif
        QVERIFY(simulacion::EscribirAjustes(dir_.filePath(QStringLiteral("teeth.ini")),
                                            simulacion::Ajustes() + "\n[main]\ndientes=0\n"));
    }

    void casos_data()
    {
        // In these rows 2 means that the command line or the settings file is refused, 1 that a
        // test file or the recording is, and 0 that the command ran to its end.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje"); // in stderr, or stdout for success
        const QString s = QStringLiteral("--settings");
        QTest::newRow("-- before a name that starts with -") << QStringList{s, ini_, "results", "--", "-A.qx4"} << 0 << "-A.qx4";
        QTest::newRow("without --: an unknown option") << QStringList{s, ini_, "results", "-A.qx4", "--bogus"} << 2 << "--bogus";
        QTest::newRow("-- keeps --help a file") << QStringList{s, ini_, "info", "--", "--help"} << 1 << "--help: no such file";
        for (const char *c : {"info", "results", "export-csv", "plot"}) {
            // export-csv and plot get an output so that a missing -o cannot be the reason for the
            // failure; these rows are about the input.
            QStringList extra;
            if (QByteArray(c) != "info" && QByteArray(c) != "results")
                extra = QStringList{"-o", dir_.filePath(QStringLiteral("out"))};
            QTest::addRow("%s: a folder", c) << QStringList{s, ini_, c, "folder.qx4"} + extra << 1 << "not a test file";
#ifdef Q_OS_UNIX
            QTest::addRow("%s: a FIFO", c) << QStringList{s, ini_, c, "fifo.qx4"} + extra << 1 << "not a test file";
#endif
        }
        QTest::newRow("--settings missing") << QStringList{s, "none.ini", "results", "--", "-A.qx4"} << 2 << "no such file";
        QTest::newRow("--settings a folder") << QStringList{s, "folder.qx4", "results", "--", "-A.qx4"} << 2 << "not a settings file";
        QTest::newRow("impossible setting named") << QStringList{s, "teeth.ini", "results", "--", "-A.qx4"} << 0 << "main/dientes";
        // The error must name the setting, so a failure over /dev/null as port does not pass this
        // row.
        QTest::newRow("record refuses it") << QStringList{s, "teeth.ini", "--port", "/dev/null", "record"} << 1 << "main/dientes";
    }

#ifdef Q_OS_UNIX
    // A name whose bytes are not UTF-8 opens as any other.
    void nombreNoUtf8()
    {
        QFile a(dir_.filePath(QStringLiteral("-A.qx4")));
        QVERIFY(a.open(QIODevice::ReadOnly));
        const QByteArray contenido = a.readAll();
        const QByteArray crudo = QFile::encodeName(dir_.path()) + "/r\xff.qx4";
        // Written with stdio from raw bytes, since a QString path could not carry the byte 0xff,
        // which is never part of UTF-8.
        FILE *f = std::fopen(crudo.constData(), "wb");
        QVERIFY(f);
        std::fwrite(contenido.constData(), 1, size_t(contenido.size()), f);
        std::fclose(f);
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        // QProcess takes its arguments as QString too, so the shell's printf makes the byte: octal
        // 377 is 0xff. After -c and the script, sh counts from $0: the tool, the data folder, the
        // settings.
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("\"$0\" --data \"$1\" --settings \"$2\" %1 \"$(printf 'r\\377.qx4')\"")
                                           .arg(QStringLiteral("results")),
                 QStringLiteral(QX4_BIN_DIR "/qx4"), QStringLiteral(QX4_DATA_DIR), ini_});
        QVERIFY(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0, qPrintable(err));
        const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        QVERIFY(lineas.size() >= 2 && lineas[1].startsWith(u'R'));
        std::remove(crudo.constData());
    }
#endif

    void casos()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        const Salida r = Ejecutar(args);
        QVERIFY2(r.codigo == codigo, qPrintable(QString::number(r.codigo) + u' ' + r.err));
        // A success may print the text on either stream, as a warning can go to stderr beside the
        // results; a failure counts only when its message is in stderr.
        const QString donde = codigo == 0 ? r.out + r.err : r.err;
        QVERIFY2(donde.contains(mensaje), qPrintable(donde));
    }
};

QTEST_GUILESS_MAIN(tst_qx4_hostil)
#include "tst_qx4_hostil.moc"
