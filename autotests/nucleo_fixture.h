// The one fixture every suite builds its core with: a fresh settings file (optionally with INI
// contents), the program-folder tables of the source tree, a test folder in a temporary
// directory, and the core's own start-up path.
#pragma once

#include "app/core.h"
#include "base/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

struct NucleoPrueba {
    QTemporaryDir dir;
    std::unique_ptr<qx4::AlmacenAjustes> ajustes;
    std::unique_ptr<qx4::Nucleo> nucleo;
    QString carpeta; // the test folder, with its trailing separator

    // ini: settings file contents, in place before the settings are read.
    explicit NucleoPrueba(const QByteArray &ini = QByteArray())
    {
        const QString fichero = dir.filePath(QStringLiteral("settings.ini"));
        QFile f(fichero);
        if (f.open(QIODevice::WriteOnly))
            f.write(ini);
        f.close();
        ajustes = std::make_unique<qx4::AlmacenAjustes>(fichero);
        nucleo = std::make_unique<qx4::Nucleo>(QStringLiteral(QX4_DATA_DIR), *ajustes);
        qx4::Nucleo::Pasos pasos;
        pasos.tras_tablas = [this] {
            // The test folder is the temporary one, never the user's.
            nucleo->g.path = dir.filePath(QStringLiteral("tests"));
            QDir().mkpath(nucleo->g.path);
        };
        nucleo->Arrancar({}, pasos);
        carpeta = nucleo->g.path;
        nucleo->avisos->registro.clear();
    }
};
