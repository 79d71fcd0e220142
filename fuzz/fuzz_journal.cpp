// Bytes from anywhere, found in the test folder as a run's journal: the recovery must give a
// test or a message, never a crash, a hang or an allocation beyond what the bytes can hold,
// and must never delete a journal whose samples did not all go into the test.
#include "nucleo_fuzz.h"
#include "runs/journal.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Entorno : NucleoFuzz {
    QString carpeta, diario;

    Entorno()
    {
        carpeta = dir.filePath(QStringLiteral("tests"));
        n->g.path = carpeta;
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
