// qx4-sim as a child process on a pseudo-terminal, for the window tests that run against the
// simulated unit: its device, its control lines, its live state and its final report.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class SimPty {
public:
    ~SimPty() { Terminar(); }
    bool Iniciar(const QStringList &args)
    {
        p.setProgram(QStringLiteral(QX4_BIN_DIR) + QStringLiteral("/qx4-sim"));
        p.setArguments(args);
        p.start();
        if (!p.waitForStarted(10000))
            return false;
        while (!p.canReadLine())
            if (!p.waitForReadyRead(10000))
                return false;
        dispositivo = QString::fromLocal8Bit(p.readLine()).trimmed();
        return !dispositivo.isEmpty();
    }
    // A control line: "press", "pull", "hangup" ...
    void Orden(const char *linea)
    {
        p.write(linea);
        p.write("\n");
        p.waitForBytesWritten(5000);
    }
    // The simulator's live state ("status"), or an empty object.
    QJsonObject Estado()
    {
        Orden("status");
        for (int i = 0; i < 50; ++i) {
            while (p.canReadLine()) {
                const QJsonDocument d = QJsonDocument::fromJson(p.readLine());
                if (d.isObject() && d.object().contains(QStringLiteral("engine_rpm")))
                    return d.object();
            }
            if (!p.waitForReadyRead(200) && p.state() == QProcess::NotRunning)
                break;
        }
        return {};
    }
    // Ends the simulator and returns its final report.
    QJsonObject Terminar()
    {
        if (dispositivo.isEmpty())
            return informe;
        if (p.state() != QProcess::NotRunning) {
            p.write("quit\n");
            if (!p.waitForFinished(10000)) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
        if (p.isOpen())
            salida += p.readAllStandardOutput();
        const QList<QByteArray> lineas = salida.trimmed().split('\n');
        for (qsizetype i = lineas.size() - 1; i >= 0; --i) {
            const QJsonDocument d = QJsonDocument::fromJson(lineas[i]);
            if (d.isObject() && d.object().contains(QStringLiteral("frames_sent")))
                return informe = d.object();
        }
        return informe;
    }
    qint64 TramasEnviadas() const
    {
        qint64 s = 0;
        const QJsonObject f = informe.value(QStringLiteral("frames_sent")).toObject();
        for (auto it = f.begin(); it != f.end(); ++it)
            s += it.value().toInteger();
        return s;
    }
    QProcess p;
    QString dispositivo;
    QByteArray salida;
    QJsonObject informe;
};
