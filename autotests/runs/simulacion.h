// A dyno run simulated from a known engine torque curve, written as a test file by hand: a
// vehicle whose engine drives the roller through a fixed ratio, accelerating at full load.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <vector>

namespace simulacion {

struct Marcha {
    double inercia = 4.6;      // roller, kg m2
    double diametro = 325;     // mm
    double relacion = 40;      // engine rpm per km/h
    double des = 1.02;         // the sensor reads the roller this much slow
    int hz = 50;               // samples per second
    double rpm_inicio = 2000;  // engine rpm at the start
    double rpm_fin = 11000;    // engine rpm at the end
    double par_pico = 80;      // N m at the engine, at rpm_pico
    double rpm_pico = 6000;
    double tiempo_parado = 0.3; // seconds of steady speed before the throttle opens

    double KmhPorRpm() const { return diametro / 1000 * 3.14159265358979 / 60 * 3.6; }
    // Engine torque (N m) at an engine speed: a parabola with its top at rpm_pico.
    double Par(double rpm) const
    {
        const double u = (rpm - rpm_pico) / 5000;
        return std::max(0.0, par_pico - 60 * u * u);
    }
    double PotenciaPico() const // W, the true curve's peak
    {
        double best = 0;
        for (double r = rpm_inicio; r <= rpm_fin; r += 1)
            best = std::max(best, Par(r) * r * 2 * M_PI / 60);
        return best;
    }

    // Roller rpm as the sensor reports it, sample by sample.
    std::vector<float> Muestras() const
    {
        const double k = relacion * KmhPorRpm(); // engine rpm per roller rpm
        double w = rpm_inicio / k * 2 * M_PI / 60; // roller rad/s
        std::vector<float> out;
        const int sub = 100;
        const double dt = 1.0 / hz / sub;
        double t = 0;
        while (true) {
            out.push_back(float(w * 60 / (2 * M_PI) / des));
            const double rpm_motor = w * 60 / (2 * M_PI) * k;
            if (rpm_motor >= rpm_fin || out.size() > 100000)
                break;
            for (int s = 0; s < sub; ++s, t += dt) {
                if (t < tiempo_parado)
                    continue;
                const double rm = w * 60 / (2 * M_PI) * k;
                // Engine torque at the roller is multiplied by the speed ratio.
                w += Par(rm) * k / inercia * dt;
            }
        }
        return out;
    }

    // The file as the program writes it (version 3, channel list "0").
    QByteArray Fichero(const QString &comentario = QStringLiteral("simulated")) const
    {
        const std::vector<float> m = Muestras();
        const QStringList h = {
            QStringLiteral("VELTRAMOX-3 VFEB-9-2005"),
            QStringLiteral("version=3.0"),
            QStringLiteral("f0=%1").arg(hz),
            QStringLiteral("temp=25"),
            QStringLiteral("humidity=60"),
            QStringLiteral("pressure=1000"),
            QStringLiteral("diameter=%1").arg(diametro),
            QStringLiteral("inertia=%1").arg(inercia),
            QStringLiteral("cm3=600"),
            QStringLiteral("eqinertia=0.3"),
            QStringLiteral("dis=%1").arg(des),
            QStringLiteral("max_kmh=0"),
            QStringLiteral("min_rpm=0"),
            QStringLiteral("max_rpm=0"),
            QStringLiteral("max_rpm_engine=0"),
            QStringLiteral("ratio=%1").arg(relacion),
            QStringLiteral("weight=0"),
            QStringLiteral("comments=") + comentario,
            QStringLiteral("datetime=01/01/2024 12:00:00"),
            QStringLiteral("channels=0"),
            QStringLiteral("lenght=%1").arg(m.size()),
        };
        QByteArray b = (h.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n#")).toLatin1();
        for (float v : m) {
            quint32 u;
            std::memcpy(&u, &v, 4);
            for (int i = 0; i < 4; ++i)
                b += char((u >> (8 * i)) & 0xFF);
        }
        return b;
    }

    bool Escribir(const QString &path, const QString &comentario = QStringLiteral("simulated")) const
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(Fichero(comentario)) >= 0;
    }
};

// Settings for an evaluation that the tests can follow by hand: vehicle, kW and N m, torque at
// the engine, no atmospheric or displacement compensation, X in seconds.
inline QByteArray Ajustes()
{
    return "[main]\nvehiculo=1\nparmotor=1\nescalapot=1\noption=0\nfiltro=7\nfiltrov=2\n"
           "[menu]\nnormas=0\ncilindrada=0\nperdidas=0\ncelula=0\n";
}

// A settings file for a program run by a test: these settings, by default the ones above.
inline bool EscribirAjustes(const QString &ruta, const QByteArray &ini = Ajustes())
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(ini) == ini.size();
}

} // namespace simulacion
