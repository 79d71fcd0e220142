// Bytes from anywhere, read as a test file: the loader must give a row or a message, never a
// crash, a hang or an allocation beyond what the bytes can hold.
#include "nucleo_fuzz.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Entorno : NucleoFuzz {
    QString fichero;

    Entorno()
    {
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
