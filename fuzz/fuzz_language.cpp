// A language file with arbitrary bytes: texts, channel names and their captions.
#include "fuzz_table_file.h"

#include "base/channel_table.h"
#include "base/language.h"

// Stores the input as Fuzz.lan, reads it against a small channel table, then looks up captions
// from index 0 up to and including kMaxTextos.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EscribirEntrada("Fuzz.lan", data, size);
    qx4::TablaCanales canales;
    // The last index in use, not a count: 3 covers the four codes at 0 to 3.
    canales.num_canales = 3;
    canales.codigo_canal[0] = QStringLiteral("0");
    canales.codigo_canal[1] = QStringLiteral("1");
    canales.codigo_canal[2] = QStringLiteral("A");
    canales.codigo_canal[3] = QStringLiteral("!");
    qx4::Idioma idioma;
    qx4::LeerIdioma(idioma, canales, CarpetaFuzz().path(), QStringLiteral("Fuzz"));
    for (int i = 0; i <= qx4::kMaxTextos; ++i)
        idioma.Caption(i);
    return 0;
}
