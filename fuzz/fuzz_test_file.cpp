// Bytes from anywhere, read as a test file: the loader must give a row or a message, never a
// crash, a hang or an allocation beyond what the bytes can hold.
#include "app/core.h"
#include "base/settings_store.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Channels with every role the loader treats on its own: roller, engine, power and torque
// decimals, the thermocouple "A", the load cell "I", lambda "J" and the last index.
const char kCanales[] =
    "0|Roller|rpm|6000|1|0|\r\n1|Engine|rpm|20000|1|0|\r\n2|Power|CV|1000|1|1|\r\n3|Torque|KGM|1000|1|1|\r\n"
    "A|Temp|C|1200|1|0|\r\nI|Load|Nm|2000|0.1|1|\r\nJ|Lambda|-|2|0.001|2|\r\n";

struct Entorno {
    QTemporaryDir dir;
    std::unique_ptr<qx4::AlmacenAjustes> ajustes;
    std::unique_ptr<qx4::Nucleo> n;
    QString fichero;

    Entorno()
    {
        QFile c(dir.filePath(QStringLiteral("channels.ini")));
        if (!c.open(QIODevice::WriteOnly) || c.write(kCanales) < 0)
            std::abort();
        c.close();
        ajustes = std::make_unique<qx4::AlmacenAjustes>(dir.filePath(QStringLiteral("settings.ini")));
        n = std::make_unique<qx4::Nucleo>(dir.path(), *ajustes);
        n->CargarTablas();
        n->g.maxensayo = 100;
        fichero = dir.filePath(QStringLiteral("FUZZ.qx4"));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Entorno e;
    {
        QFile f(e.fichero);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    qx4::TablaEnsayos &t = *e.n->tabla;
    const bool ok = e.n->ficheros->CargarEnsayo(e.fichero);
    // The table and its store stay in step, and a loaded test holds no more samples than bytes.
    if (t.MuestrasEnsayos.size() != size_t(t.num_ensayos))
        std::abort();
    if (ok) {
        const qx4::Muestras &m = t.MuestrasEnsayos.back();
        if (m.filas() < 1 || size_t(m.filas() - 1) > size || m.columnas() > qx4::kMaxCanales + 1)
            std::abort();
    }
    t.QuitarTodos();
    e.n->avisos->registro.clear();
    return 0;
}
