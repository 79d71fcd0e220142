// The core the file fuzz targets feed: a channel table with every role the readers treat on
// their own (roller, engine, power and torque decimals, the thermocouple "A", the load cell
// "I", lambda "J"), an empty settings file and a temporary folder, set up once per process.
#pragma once

#include "app/core.h"
#include "base/settings_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

struct NucleoFuzz {
    QTemporaryDir dir;
    std::unique_ptr<qx4::AlmacenAjustes> ajustes;
    std::unique_ptr<qx4::Nucleo> n;

    NucleoFuzz()
    {
        static const char canales[] =
            "0|Roller|rpm|6000|1|0|\r\n1|Engine|rpm|20000|1|0|\r\n2|Power|CV|1000|1|1|\r\n3|Torque|KGM|1000|1|1|\r\n"
            "A|Temp|C|1200|1|0|\r\nI|Load|Nm|2000|0.1|1|\r\nJ|Lambda|-|2|0.001|2|\r\n";
        QFile c(dir.filePath(QStringLiteral("channels.ini")));
        if (!c.open(QIODevice::WriteOnly) || c.write(canales) < 0)
            std::abort();
        c.close();
        ajustes = std::make_unique<qx4::AlmacenAjustes>(dir.filePath(QStringLiteral("settings.ini")));
        n = std::make_unique<qx4::Nucleo>(dir.path(), *ajustes);
        // Started as the command-line tool starts it: on the files it is given, no test folder.
        n->Arrancar({QString(), false});
    }
};
