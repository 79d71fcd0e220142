// Two pseudo-terminals joined by socat, with nobody else behind them: a serial line on which
// the unit says nothing.
#pragma once

#include <QProcess>
#include <QStringList>

struct ParPty {
    QProcess socat;
    QStringList ptys; // the two devices, once socat has named them

    // False when socat cannot be started (not installed): the caller skips.
    bool Iniciar()
    {
        socat.setProcessChannelMode(QProcess::MergedChannels);
        socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0"),
                                              QStringLiteral("pty,raw,echo=0")});
        if (!socat.waitForStarted(5000))
            return false;
        QByteArray salida;
        while (ptys.size() < 2 && socat.waitForReadyRead(10000)) {
            salida += socat.readAllStandardOutput();
            ptys.clear();
            for (const QByteArray &l : salida.split('\n'))
                if (l.contains("PTY is "))
                    ptys << QString::fromLocal8Bit(l.mid(l.indexOf("PTY is ") + 7)).trimmed();
        }
        return true;
    }
};
