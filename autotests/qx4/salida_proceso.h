// What a run of one of the command-line programs gave, for the tests that run them as a user does.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qx4test {

struct Salida {
    int codigo = -1; // -1: it did not end in time (and was killed), -2: it crashed
    QString out, err;
};

// Starts p (its folder, environment and child set-up already given) and waits at most ms.
inline Salida CorrerProceso(QProcess &p, const QString &programa, const QStringList &args, int ms)
{
    p.start(programa, args);
    Salida s;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        return s;
    }
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

#if defined(QX4_BIN_DIR) && defined(QX4_DATA_DIR)
// The built qx4 on the program's own tables (--data), with these arguments after it.
inline Salida CorrerQx4(QProcess &p, const QStringList &args, int ms)
{
    return CorrerProceso(p, QStringLiteral(QX4_BIN_DIR "/qx4"),
                         QStringList{QStringLiteral("--data"), QStringLiteral(QX4_DATA_DIR)} + args, ms);
}
#endif

} // namespace qx4test
