// Checks shared by the tests of an installed tree: the one `cmake --install` makes and the one
// unpacked from the Debian package. Each runs the installed programs as a user would, from a
// clean environment, and fails when one of them opens a file of the source or build folder.
#pragma once

#include "../qx4/salida_proceso.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace qx4test {

// The files an installation holds, relative to its prefix; nothing else may be there.
inline QStringList FicherosInstalados()
{
    QStringList f = {QStringLiteral("bin/veltramox"), QStringLiteral("bin/qx4"), QStringLiteral("bin/qx4-sim"),
                     QStringLiteral("share/applications/veltramox.desktop"),
                     QStringLiteral("share/mime/packages/veltramox-qx4.xml"),
                     QStringLiteral("share/man/man1/veltramox.1.gz"), QStringLiteral("share/man/man1/qx4.1.gz"), QStringLiteral("share/man/man1/qx4-sim.1.gz"),
                     QStringLiteral("share/doc/veltramox/copyright"), QStringLiteral("share/doc/veltramox/changelog.gz"),
                     QStringLiteral("share/icons/hicolor/scalable/apps/veltramox.svg"),
                     QStringLiteral("share/icons/hicolor/scalable/mimetypes/application-x-qx4.svg")};
    for (const char *d : {"channels.ini", "inertia.ini", "lambda.ini", "English.lan", "Spanish.lan", "logo.gif",
                          "quenfield.ico"})
        f << QStringLiteral("share/veltramox/") + QString::fromLatin1(d);
    for (int s : {16, 24, 32, 48, 64}) {
        f << QStringLiteral("share/icons/hicolor/%1x%1/apps/veltramox.png").arg(s);
        f << QStringLiteral("share/icons/hicolor/%1x%1/mimetypes/application-x-qx4.png").arg(s);
    }
    f.sort();
    return f;
}

// The files under prefix, relative to it; the gauge library's versioned names as one entry.
inline QStringList FicherosBajo(const QString &prefijo, QStringList *bibliotecas)
{
    QStringList r;
    QDirIterator it(prefijo, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(prefijo).relativeFilePath(it.next());
        if (rel.contains(QStringLiteral("/veltramox/libqxgauge")))
            *bibliotecas << rel;
        else
            r << rel;
    }
    r.sort();
    return r;
}

// A clean user: own home, settings, data folder and test folder; no display.
struct Usuario {
    QTemporaryDir dir;
    QString ensayos() const { return dir.filePath(QStringLiteral("tests")); }
    QString datos() const { return dir.filePath(QStringLiteral("data")); }
    QString config() const { return dir.filePath(QStringLiteral("config")); }

    bool Preparar()
    {
        if (!dir.isValid())
            return false;
        QDir d(dir.path());
        if (!d.mkpath(QStringLiteral("tests")) || !d.mkpath(QStringLiteral("data")) || !d.mkpath(QStringLiteral("config/QX4"))
            || !d.mkpath(QStringLiteral("run")))
            return false;
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ini(QDir(config()).filePath(QStringLiteral("QX4/QX4.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write("[main]\npath=" + ensayos().toUtf8() + "\n");
        return true;
    }
    QProcessEnvironment Entorno() const
    {
        QProcessEnvironment e;
        // The sanitizers' options of a sanitized build go along.
        for (const char *k : {"PATH", "LANG", "LC_ALL", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(k))
                e.insert(QString::fromLatin1(k), qEnvironmentVariable(k));
        e.insert(QStringLiteral("HOME"), dir.path());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        e.insert(QStringLiteral("XDG_DATA_HOME"), datos());
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;
    }
};

// Runs an installed program; with strace on the machine, the files it and its children open
// are listed in *abiertos.
inline Salida CorrerInstalado(const Usuario &u, const QString &programa, const QStringList &args,
                              QStringList *abiertos, int ms = 120000,
                              const QProcessEnvironment &extra = QProcessEnvironment())
{
    QProcess p;
    QProcessEnvironment e = u.Entorno();
    for (const QString &k : extra.keys())
        e.insert(k, extra.value(k));
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(u.dir.path());
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty() || !abiertos)
        return CorrerProceso(p, programa, args, ms);
    const QString traza = u.dir.filePath(QStringLiteral("strace.txt"));
    QFile::remove(traza);
    const Salida s = CorrerProceso(p, strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq"),
                                                          QStringLiteral("-e"), QStringLiteral("trace=open,openat,execve"),
                                                          QStringLiteral("-o"), traza, programa} + args, ms);
    QFile t(traza);
    if (t.open(QIODevice::ReadOnly))
        *abiertos = QString::fromUtf8(t.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return s;
}

// The lines of a trace that name a file under one of the folders.
inline QStringList Bajo(const QStringList &traza, const QStringList &carpetas)
{
    QStringList r;
    for (const QString &l : traza)
        for (const QString &c : carpetas)
            if (l.contains(u'"' + c + u'/') || l.contains(u'"' + c + u'"'))
                r << l;
    return r;
}

// The version every installed program prints: the same text, the one the build made.
inline void ComprobarVersiones(const Usuario &u, const QString &prefijo)
{
    QString comun;
    for (const char *nombre : {"veltramox", "qx4", "qx4-sim"}) {
        const QString n = QString::fromLatin1(nombre);
        const Salida s = CorrerInstalado(u, QDir(prefijo).filePath(QStringLiteral("bin/") + n),
                                         {QStringLiteral("--version")}, nullptr, 30000);
        QVERIFY2(s.codigo == 0, qPrintable(n + u' ' + s.err));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(n) + QStringLiteral(" (\\S[^\\n]*)\\n$"))
                .match(s.out);
        QVERIFY2(m.hasMatch(), qPrintable(s.out));
        if (comun.isEmpty())
            comun = m.captured(1);
        QCOMPARE(m.captured(1), comun);
    }
    QVERIFY2(comun == QStringLiteral(QX4_PROJECT_VERSION) || comun.startsWith(QStringLiteral(QX4_PROJECT_VERSION " (git ")),
             qPrintable(comun));
}

inline QString VersionInstalada(const Usuario &u, const QString &prefijo)
{
    const Salida s = CorrerInstalado(u, QDir(prefijo).filePath(QStringLiteral("bin/qx4")), {QStringLiteral("--version")},
                                     nullptr, 30000);
    return s.out.trimmed().mid(4);
}

// No file of the source or build folder was opened, and the named installed files were.
inline void ComprobarTraza(const QStringList &traza, const QStringList &prohibidas, const QStringList &leidos)
{
    if (traza.isEmpty())
        return; // no strace here: the runs' results are all there is to check
    const QStringList malos = Bajo(traza, prohibidas);
    QVERIFY2(malos.isEmpty(), qPrintable(malos.mid(0, 10).join(u'\n')));
    for (const QString &f : leidos) {
        bool visto = false;
        for (const QString &l : traza)
            visto = visto || l.contains(u'"' + f + u'"');
        QVERIFY2(visto, qPrintable(f));
    }
}

// The installed qx4: a test's results and its report page, with the tables and logo of the
// installation.
inline void ComprobarQx4(const Usuario &u, const QString &prefijo, const QStringList &prohibidas)
{
    const QString qx4 = QDir(prefijo).filePath(QStringLiteral("bin/qx4"));
    const QString datos = QDir(prefijo).filePath(QStringLiteral("share/veltramox/"));
    const QString ensayo = QDir(u.ensayos()).filePath(QStringLiteral("PULL_01AB.qx4"));
    QFile::remove(ensayo);
    QVERIFY(QFile::copy(QStringLiteral(QX4_FIXTURES "/results/pull_01AB.qx4"), ensayo));

    QStringList traza;
    const Salida r = CorrerInstalado(u, qx4, {QStringLiteral("results"), QStringLiteral("--json"), ensayo}, &traza);
    QVERIFY2(r.codigo == 0 && r.err.isEmpty(), qPrintable(r.err));
    const QJsonArray filas = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QCOMPARE(filas.size(), 1);
    QVERIFY(filas[0].toObject().value(QStringLiteral("values")).toObject().value(QStringLiteral("peak_power")).toDouble() > 0);
    ComprobarTraza(traza, prohibidas, {datos + QStringLiteral("channels.ini"), datos + QStringLiteral("inertia.ini"),
                                       datos + QStringLiteral("English.lan")});
    if (QTest::currentTestFailed())
        return;

    const QString pdf = u.dir.filePath(QStringLiteral("report.pdf"));
    const Salida p = CorrerInstalado(u, qx4, {QStringLiteral("report"), ensayo, QStringLiteral("-o"), pdf}, &traza);
    QVERIFY2(p.codigo == 0 && p.err.isEmpty(), qPrintable(p.err));
    ComprobarTraza(traza, prohibidas, {datos + QStringLiteral("logo.gif")});
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(5), QByteArray("%PDF-"));
    const QString texto = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (texto.isEmpty())
        return;
    QProcess t;
    const Salida s = CorrerProceso(t, texto, {pdf, QStringLiteral("-")}, 60000);
    QCOMPARE(s.codigo, 0);
    QVERIFY2(s.out.contains(QStringLiteral("Values of test: PULL_01AB")), qPrintable(s.out));
    // The footer names the program and the version --version prints.
    const QString pie = QStringLiteral("Veltramox QX-4 ") + VersionInstalada(u, prefijo);
    QVERIFY2(s.out.contains(pie), qPrintable(pie + QStringLiteral("\n---\n") + s.out));
}

// The children of a process (Linux), to stop the program strace runs rather than strace.
inline QList<qint64> Hijos(qint64 pid)
{
    QList<qint64> r;
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &x : f.readAll().split(' '))
            if (!x.trimmed().isEmpty())
                r << x.trimmed().toLongLong();
    return r;
}

// The installed `veltramox --simulate`, offscreen, through one run: the simulated unit's
// button opens the live screen (once the program talks to the unit) and starts the recording
// (once the unit streams), its scripted pull ends with the button again, and the run is saved
// in the test folder.
inline void ComprobarSimulacion(const Usuario &u, const QString &prefijo, const QStringList &prohibidas)
{
    const QString bin = QDir(prefijo).filePath(QStringLiteral("bin/"));
    QDir ensayos(u.ensayos());
    for (const QString &f : ensayos.entryList(QDir::Files))
        ensayos.remove(f);
    QProcess p;
    QProcessEnvironment e = u.Entorno();
    e.insert(QStringLiteral("QX4_SIM_ARGS"), QStringLiteral("--press-at 1.5 --press-on-stream 1 --idle-time 6"));
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(u.dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    const QString traza_f = u.dir.filePath(QStringLiteral("strace-gui.txt"));
    QFile::remove(traza_f);
    const QStringList args{QStringLiteral("--simulate")};
    if (strace.isEmpty())
        p.start(bin + QStringLiteral("veltramox"), args);
    else
        p.start(strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                                    QStringLiteral("trace=open,openat,execve"), QStringLiteral("-o"), traza_f,
                                    bin + QStringLiteral("veltramox")} + args);
    QVERIFY(p.waitForStarted(30000));

    // Saved: a test file and no journal left.
    QDeadlineTimer plazo(180000);
    QString guardado;
    while (!plazo.hasExpired() && p.state() == QProcess::Running) {
        const QStringList t = ensayos.entryList({QStringLiteral("*.qx4")}, QDir::Files);
        if (!t.isEmpty() && ensayos.entryList({QStringLiteral("*.qx4-journal")}, QDir::Files).isEmpty()) {
            guardado = ensayos.filePath(t.first());
            break;
        }
        p.waitForFinished(250);
    }
    const bool corria = p.state() == QProcess::Running;
    if (corria) {
        const QList<qint64> hijos = strace.isEmpty() ? QList<qint64>{p.processId()} : Hijos(p.processId());
        for (qint64 h : hijos)
            ::kill(pid_t(h), SIGTERM);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(10000);
        }
    }
    const QString salida = QString::fromUtf8(p.readAll());
    QVERIFY2(corria, qPrintable(QStringLiteral("the program ended by itself:\n") + salida));
    QVERIFY2(!guardado.isEmpty(), qPrintable(QStringLiteral("no run was saved:\n") + salida));

    // The run, evaluated by the installed qx4: a whole pull.
    const Salida r = CorrerInstalado(u, bin + QStringLiteral("qx4"), {QStringLiteral("results"), QStringLiteral("--json"), guardado},
                                     nullptr);
    QVERIFY2(r.codigo == 0, qPrintable(r.err));
    const QJsonArray filas = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QCOMPARE(filas.size(), 1);
    const QJsonObject fila = filas[0].toObject();
    QVERIFY2(fila.value(QStringLiteral("row")).toObject().value(QStringLiteral("col_muestras")).toString().toInt() > 200,
             qPrintable(r.out));
    QVERIFY2(fila.value(QStringLiteral("values")).toObject().value(QStringLiteral("peak_power")).toDouble() > 0,
             qPrintable(r.out));
    // Installed: the file type is the package's, nothing is registered for the user.
    QVERIFY(!QFile::exists(QDir(u.datos()).filePath(QStringLiteral("applications/veltramox-qx4.desktop"))));

    QStringList traza;
    QFile t(traza_f);
    if (t.open(QIODevice::ReadOnly))
        traza = QString::fromUtf8(t.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QString datos = QDir(prefijo).filePath(QStringLiteral("share/veltramox/"));
    ComprobarTraza(traza, prohibidas,
                   {bin + QStringLiteral("qx4-sim"), datos + QStringLiteral("channels.ini"), datos + QStringLiteral("English.lan"),
                    QDir(prefijo).filePath(QStringLiteral(QX4_GAUGE_DIR "/libqxgauge.so"))});
}

} // namespace qx4test
