// channels.ini with arbitrary bytes: bounded reading, then the channel map of any code list.
#include "fuzz_table_file.h"

#include "base/channel_table.h"
#include "base/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static qx4::AlmacenAjustes ajustes(CarpetaFuzz().filePath(QStringLiteral("s.ini")));
    const QByteArray bytes = EscribirEntrada("channels.ini", data, size);
    qx4::TablaCanales canales;
    qx4::LeerCanales(canales, CarpetaFuzz().filePath(QStringLiteral("channels.ini")), ajustes);
    qx4::MapaCanales(canales, QString::fromLatin1(bytes.left(64)));
    for (int i = 0; i <= canales.num_canales; ++i)
        qx4::LineaCanal(canales, i);
    return 0;
}
