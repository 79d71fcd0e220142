// Bytes from anywhere, found in the test folder as a run's journal: the recovery must give a
// test or a message, never a crash, a hang or an allocation beyond what the bytes can hold,
// and must never delete a journal whose samples did not all go into the test.
#include "app/core.h"
#include "base/settings_store.h"
#include "runs/journal.h"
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

const char kCanales[] =
    "0|Roller|rpm|6000|1|0|\r\n1|Engine|rpm|20000|1|0|\r\n2|Power|CV|1000|1|1|\r\n3|Torque|KGM|1000|1|1|\r\n"
    "A|Temp|C|1200|1|0|\r\nI|Load|Nm|2000|0.1|1|\r\nJ|Lambda|-|2|0.001|2|\r\n";

struct Entorno {
    QTemporaryDir dir;
    std::unique_ptr<qx4::AlmacenAjustes> ajustes;
    std::unique_ptr<qx4::Nucleo> n;
    QString carpeta, diario;

    Entorno()
    {
        QFile c(dir.filePath(QStringLiteral("channels.ini")));
        if (!c.open(QIODevice::WriteOnly) || c.write(kCanales) < 0)
            std::abort();
        c.close();
        ajustes = std::make_unique<qx4::AlmacenAjustes>(dir.filePath(QStringLiteral("settings.ini")));
        n = std::make_unique<qx4::Nucleo>(dir.path(), *ajustes);
        n->CargarTablas();
        carpeta = dir.filePath(QStringLiteral("tests"));
        n->g.path = carpeta;
        n->PrepararSubsistemas(false);
        diario = qx4::Diario::Ruta(carpeta, QStringLiteral("FUZZ"));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Entorno e;
    QDir(e.carpeta).removeRecursively();
    QDir().mkpath(e.carpeta);
    {
        QFile f(e.diario);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const std::vector<qx4::Recuperado> r = qx4::RecuperarDiarios(*e.n, e.carpeta);
    // The user's table is left as it was.
    if (e.n->tabla->num_ensayos != 0 || !e.n->tabla->MuestrasEnsayos.empty())
        std::abort();
    for (const qx4::Recuperado &x : r) {
        // No more samples than records the bytes hold (and the rows a run writes ahead).
        if (x.muestras < 0 || x.muestras > int64_t(size / qx4::Diario::kBytesRegistro) + 1025)
            std::abort();
        if (!x.diario_borrado && !QFile::exists(x.diario))
            std::abort();
        if (!x.fichero.isEmpty() && !QFile::exists(x.fichero))
            std::abort();
    }
    e.n->avisos->registro.clear();
    return 0;
}
