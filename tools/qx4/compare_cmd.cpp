/*
 * Compares two test files and writes the first minus the second as CSV, or as a page with the
 * curves and the table. The arguments are checked before the core starts, then both files are
 * loaded, drawn to fit their scales, and compared as rows 1 and 2. The ending of the output name
 * picks the format; without a name the CSV goes to standard output.
 */
#include "compare_cmd.h"

#include "app/core.h"
#include "base/salida_segura.h"
#include "plot/compare.h"
#include "plot/plot.h"
#include "plot/report.h"
#include "runs/test_table.h"

using namespace qx4;

namespace {

bool Extension(const QString &f, const char *ext) { return f.endsWith(QLatin1String(ext), Qt::CaseInsensitive); }

} // namespace

int ComandoCompare(Herramienta &h, QStringList args)
{
    QString salida;
    bool falta = false;
    TomarValor(args, QStringLiteral("-o"), &salida, &falta);
    QString e;
    if (QuedanOpciones(args, &e))
        return Uso(h, e);
    if (falta)
        return Uso(h, QStringLiteral("-o needs OUT.csv, OUT.pdf or OUT.png"));
    // An empty name matches no ending, so both flags stay false for standard output.
    const bool pdf = Extension(salida, ".pdf"), png = Extension(salida, ".png");
    if (!salida.isEmpty() && !pdf && !png && !Extension(salida, ".csv"))
        return Uso(h, QStringLiteral("compare writes OUT.csv, OUT.pdf or OUT.png"));
    // Joined after the check for leftover options, so a file name that starts with "-" is not
    // taken for one.
    args += h.tras_guiones;
    if (args.size() != 2)
        return Uso(h, QStringLiteral("compare takes two files: A.qx4 B.qx4 (A minus B)"));
    // -o naming one of the tests would destroy it.
    if (!salida.isEmpty() && SalidaEsEntrada(h, salida, args))
        return kSalidaUso;
    IniciarNucleo(h);
    if (!CargarFicheros(h, args))
        return kSalidaEntrada;
    Nucleo &n = *h.n;
    // Scales fitted to the tests, as "plot" draws them: the table's step on a speed axis
    // follows the chart's grid.
    DibujarTodosAjustados(h);
    const Comparacion c = CompararFilas(n, 1, 2);
    // Tests whose X ranges do not overlap end here, before an output is written.
    if (c.Vacia()) {
        h.err << "qx4: " << args[0] << " and " << args[1] << " share no stretch of the X axis to compare\n";
        return kSalidaEntrada;
    }
    QString error;
    bool ok = true;
    if (salida.isEmpty()) {
        h.out << ComparacionCSV(c);
    } else if (pdf || png) {
        const TamanoPapel p = Papel(QStringLiteral("a4"), true);
        n.g.ancho_pagina = int32_t(p.ancho);
        n.g.alto_pagina = int32_t(p.alto);
        ok = GuardarPagina(salida, p.ancho, p.alto, [&](Lienzo &L) {
            PrepararPagina(n, L); // the logo, as on the report page
            DibujarComparacion(L, c, true);
        }, &error);
    } else {
        ok = EscribirSalida(salida, ComparacionCSV(c).toUtf8(), &error);
    }
    if (!ok) {
        h.err << "qx4: " << error << '\n';
        return kSalidaEntrada;
    }
    return kSalidaOk;
}
