// The main window on a fresh core: a settings file whose test folder is a temporary one and
// whose port is none, test files written as the program writes them, and message boxes that
// answer at once (logged in avisos.registro).
#pragma once

#include "app/core.h"
#include "base/settings_store.h"
#include "ui/frm_main.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace qx4test {

// A full-throttle run: roller rpm rising, engine rpm at a fixed ratio, a thermocouple.
inline QByteArray FicheroEnsayo(int muestras, int hz = 50, const QByteArray &comentario = "ui")
{
    QByteArray b = "VELTRAMOX-3 VFEB-9-2005\r\nversion=3.0\r\nf0=" + QByteArray::number(hz)
                   + "\r\ntemp=25\r\nhumidity=60\r\npressure=1000\r\n"
                     "diameter=325\r\ninertia=4.6\r\ncm3=600\r\neqinertia=0.268\r\ndis=1.01\r\nmax_kmh=0\r\n"
                     "min_rpm=0\r\nmax_rpm=0\r\nmax_rpm_engine=0\r\nratio=40\r\nweight=0\r\ncomments="
                   + comentario + "\r\ndatetime=01/01/2024 12:00:00\r\nchannels=01A\r\nlenght="
                   + QByteArray::number(muestras) + "\r\n#";
    auto poner = [&](float v) {
        char c[4];
        std::memcpy(c, &v, 4);
        b.append(c, 4);
    };
    std::vector<float> rodillo(static_cast<size_t>(muestras));
    for (int i = 0; i < muestras; ++i)
        rodillo[size_t(i)] = float(800 + 3600 * std::sqrt(i / double(muestras)));
    for (float v : rodillo)
        poner(v);
    for (float v : rodillo)
        poner(v * 2.45f);
    for (int i = 0; i < muestras; ++i)
        poner(float(300 + i % 400));
    return b;
}

struct Ventana {
    QTemporaryDir dir;
    QString carpeta; // the test folder, with its trailing separator
    std::unique_ptr<qx4::AlmacenAjustes> ajustes;
    std::unique_ptr<qx4::Nucleo> n;
    std::unique_ptr<qx4::frmMain> w;

    explicit Ventana(const QByteArray &ini_extra = QByteArray())
    {
        carpeta = dir.filePath(QStringLiteral("tests")) + u'/';
        QDir().mkpath(carpeta);
        const QString ini = dir.filePath(QStringLiteral("settings.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write("[main]\npath=" + carpeta.toUtf8() + "\ncommport=0\n" + ini_extra);
        f.close();
        ajustes = std::make_unique<qx4::AlmacenAjustes>(ini);
        n = std::make_unique<qx4::Nucleo>(QStringLiteral(QX4_DATA_DIR), *ajustes);
        w = std::make_unique<qx4::frmMain>(*n);
        w->resize(1300, 850);
    }
    ~Ventana()
    {
        w.reset();
        n->avisos = &n->avisos_por_defecto;
    }
    qx4::Avisos &avisos() { return n->avisos_por_defecto; }

    // A test file in the test folder (or in carpeta_otra); returns its path.
    QString Escribir(const QString &nombre, int muestras = 3000, int hz = 50, const QString &otra = {})
    {
        const QString p = QDir(otra.isEmpty() ? carpeta : otra).filePath(nombre);
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(FicheroEnsayo(muestras, hz));
        return p;
    }
    bool Arrancar(const QStringList &ficheros = {})
    {
        const bool ok = w->Arrancar(ficheros);
        w->show();
        w->activateWindow();
        return ok && QTest::qWaitForWindowActive(w.get());
    }
};

} // namespace qx4test
