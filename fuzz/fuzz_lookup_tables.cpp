// inertia.ini and lambda.ini with arbitrary bytes, and their look-ups.
#include "fuzz_table_file.h"

#include "base/language.h"
#include "base/lookup_tables.h"

// Writes the same bytes under both names, so one input drives both readers, then queries each
// table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EscribirEntrada("inertia.ini", data, size);
    EscribirEntrada("lambda.ini", data, size);
    qx4::Idioma idioma;
    idioma.textos[210] = QStringLiteral("LEAN RICH");
    idioma.textos[211] = QStringLiteral("RICH");
    qx4::TablaInercias inercias;
    qx4::CargarInercias(inercias, CarpetaFuzz().path());
    qx4::TablaLambdas lambdas;
    qx4::CargarLambdas(lambdas, CarpetaFuzz().path(), idioma);
    // Negative, zero, fractional, ordinary and huge keys, to reach below, inside and beyond
    // whatever ranges the bytes produced.
    for (double x : {-1.0, 0.0, 0.9, 125.0, 1e30})
        qx4::InerciaMotor(inercias, x), qx4::EtiquetaLambda(lambdas, x);
    return 0;
}
