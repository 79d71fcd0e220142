// The program-folder tables (channels.ini, <language>.lan, inertia.ini, lambda.ini) fed with
// arbitrary bytes: the readers must stay bounded and never crash.
#include "app/language.h"
#include "app/settings_store.h"
#include "compute/lookup_tables.h"
#include "link/channel_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Writes one input under four file names in a folder kept for the whole process, then runs the
// readers in turn. The channel table and the language filled by the earlier readers are handed to
// later ones, so those start from whatever the bytes left there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static qx4::AlmacenAjustes ajustes(dir.filePath(QStringLiteral("s.ini")));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *nombre : {"channels.ini", "Fuzz.lan", "inertia.ini", "lambda.ini"}) {
        // Scoped to the loop body, so each file is flushed and closed before a reader opens it.
        QFile f(dir.filePath(QLatin1String(nombre)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    qx4::TablaCanales canales;
    qx4::LeerCanales(canales, dir.filePath(QStringLiteral("channels.ini")), ajustes);
    // Latin-1 turns each byte into one character, so no input is refused as a code list.
    qx4::MapaCanales(canales, QString::fromLatin1(bytes.left(64)));
    qx4::Idioma idioma;
    qx4::LeerIdioma(idioma, canales, dir.path(), QStringLiteral("Fuzz"));
    qx4::TablaInercias inercias;
    qx4::CargarInercias(inercias, dir.path());
    qx4::InerciaMotor(inercias, 125);
    qx4::TablaLambdas lambdas;
    qx4::CargarLambdas(lambdas, dir.path(), idioma);
    qx4::EtiquetaLambda(lambdas, 1.0);
    return 0;
}
