/*
 * Carries out two commands that read test files and write a PDF or PNG. Each one takes its options
 * out of args, checks them and the output name, and only then starts the core with IniciarNucleo
 * and loads the files through Abrir. Pages are drawn by callbacks that receive a Lienzo, while the
 * PNG of the channels view comes straight from an image in memory. Messages the core leaves in
 * h.avisos.registro on the way are printed as warnings once the output has been attempted.
 */
#include "report_cmd.h"

#include "app/core.h"
#include "base/channel_table.h"
#include "base/salida_segura.h"
#include "plot/canales.h"
#include "plot/plot.h"
#include "plot/qt_canvas.h"
#include "plot/report.h"
#include "runs/test_table.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QBuffer>

using namespace qx4;

namespace {

bool Extension(const QString &f, const char *ext) { return f.endsWith(QLatin1String(ext), Qt::CaseInsensitive); }

// The core's messages of this run (a missing logo, ...) as warnings.
void Advertencias(Herramienta &h)
{
    for (const QString &m : std::as_const(h.avisos.registro))
        h.err << "qx4: warning: " << m << '\n';
    // Emptied after printing, so a later call does not repeat the same messages.
    h.avisos.registro.clear();
    h.err.flush();
}

// The files listed in this order, all selected, the last one current.
bool Abrir(Herramienta &h, const QStringList &ficheros)
{
    if (!CargarFicheros(h, ficheros))
        return false;
    TablaEnsayos &t = *h.n->tabla;
    // Tests occupy rows 1 to num_ensayos, so the row number indexes filas directly and row 0 is
    // skipped.
    for (int r = 1; r <= t.num_ensayos; ++r)
        t.filas[size_t(r)].seleccionado = true;
    t.ensayo_actual = t.fila_actual = t.num_ensayos;
    t.MostrarDetalle();
    return true;
}

} // namespace

int ComandoReport(Herramienta &h, QStringList args)
{
    QString salida, papel = QStringLiteral("a4"), referencia;
    bool falta = false;
    // Each call removes its option and value from args, so what is left after the flag is taken
    // should be file names. That is why the check for leftover options comes after all of them.
    TomarValor(args, QStringLiteral("-o"), &salida, &falta);
    TomarValor(args, QStringLiteral("--paper"), &papel, &falta);
    TomarValor(args, QStringLiteral("--compare"), &referencia, &falta);
    const bool apaisado = TomarBandera(args, QStringLiteral("--landscape"));
    QString e;
    if (QuedanOpciones(args, &e))
        return Uso(h, e);
    if (falta || salida.isEmpty())
        return Uso(h, QStringLiteral("report needs -o OUT.pdf or -o OUT.png"));
    if (!Extension(salida, ".pdf") && !Extension(salida, ".png"))
        return Uso(h, QStringLiteral("report writes OUT.pdf or OUT.png"));
    // Only the paper name is being tested here, so the orientation passed does not matter; a width
    // of 0 or less means the name was not accepted.
    if (Papel(papel, false).ancho <= 0)
        return Uso(h, QStringLiteral("--paper takes a4 or letter"));
    if (args.isEmpty())
        return Uso(h, QStringLiteral("report needs at least one file"));
    if (SalidaEsEntrada(h, salida, args) || (!referencia.isEmpty() && SalidaEsEntrada(h, salida, {referencia})))
        return kSalidaUso;
    // The reference of the difference page is drawn with the others; the current test stays
    // the last one named before it.
    QStringList ficheros = args;
    int fila_referencia = 0;
    if (!referencia.isEmpty()) {
        // Rows count from 1. With files a and b, comparing with a gives row 1 and loads nothing
        // more; comparing with c appends it as row 3. If a file is listed twice, its first
        // position is used.
        for (qsizetype i = 0; i < args.size() && fila_referencia == 0; ++i)
            if (MismoFichero(referencia, args[i]))
                fila_referencia = int(i) + 1;
        if (fila_referencia == 0) {
            ficheros.append(referencia);
            fila_referencia = int(ficheros.size());
        }
    }
    IniciarNucleo(h);
    if (!Abrir(h, ficheros))
        return kSalidaEntrada;
    Nucleo &n = *h.n;
    if (fila_referencia > 0) {
        TablaEnsayos &t = *n.tabla;
        // Abrir leaves the last loaded row current, which is the reference when it was appended.
        // With a, b and an appended c, this moves the current test from row 3 back to row 2.
        t.ensayo_actual = t.fila_actual = int(args.size());
        t.MostrarDetalle();
        if (fila_referencia == t.ensayo_actual) {
            h.err << "qx4: --compare " << referencia << " names the test the report is about\n";
            return kSalidaUso;
        }
    }
    // The curves as the window shows them after the files were opened: the scales the page
    // uses are the ones this pass gathers.
    n.graficos->RedibujarTodo();
    // Messages from this preparatory redraw are dropped, so the warnings printed at the end are
    // those of drawing the pages.
    h.avisos.registro.clear();

    const TamanoPapel p = Papel(papel, apaisado || n.g.apaisado);
    n.g.ancho_pagina = int32_t(p.ancho);
    n.g.alto_pagina = int32_t(p.alto);
    QString error;
    // The callbacks capture locals by reference, so they may only run while this function is
    // active, as they do inside GuardarPaginas.
    std::vector<DibujoPagina> paginas{[&](Lienzo &L) {
        PrepararPagina(n, L);
        ImprimirInforme(n, L);
    }};
    if (fila_referencia > 0) {
        // Getting back any other row means the reference cannot be compared. Checking before
        // GuardarPaginas means no output is written without the requested page.
        if (FilaComparacionInforme(n, fila_referencia) != fila_referencia) {
            h.err << "qx4: --compare " << referencia << " is too short to be drawn\n";
            return kSalidaEntrada;
        }
        paginas.push_back([&](Lienzo &L) {
            PrepararPagina(n, L);
            ImprimirComparacion(n, L, fila_referencia);
        });
    }
    const bool ok = GuardarPaginas(salida, p.ancho, p.alto, paginas, &error);
    Advertencias(h);
    if (!ok) {
        h.err << "qx4: " << error << '\n';
        return kSalidaEntrada;
    }
    return kSalidaOk;
}

int ComandoChannels(Herramienta &h, QStringList args)
{
    QString salida, tam = QStringLiteral("1200x800"), canal;
    bool falta = false;
    TomarValor(args, QStringLiteral("-o"), &salida, &falta);
    TomarValor(args, QStringLiteral("--size"), &tam, &falta);
    TomarValor(args, QStringLiteral("--channel"), &canal, &falta);
    QString e;
    if (QuedanOpciones(args, &e))
        return Uso(h, e);
    if (falta || salida.isEmpty())
        return Uso(h, QStringLiteral("channels needs -o OUT.png or -o OUT.pdf"));
    const bool pdf = Extension(salida, ".pdf");
    if (!pdf && !Extension(salida, ".png"))
        return Uso(h, QStringLiteral("channels writes OUT.png (the view) or OUT.pdf (its printed page)"));
    // At most five digits per side keeps toInt far from overflow. Text that does not match leaves
    // both sides 0, and 99x800 matches but fails the lower limit, so one range check covers both
    // cases.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$")).match(tam);
    const int w = m.hasMatch() ? m.captured(1).toInt() : 0, alto = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (w < 100 || alto < 100 || w > 10000 || alto > 10000)
        return Uso(h, QStringLiteral("--size takes WxH, each from 100 to 10000 pixels"));
    if (args.size() != 1)
        return Uso(h, QStringLiteral("channels takes one file"));
    if (SalidaEsEntrada(h, salida, args))
        return kSalidaUso;
    IniciarNucleo(h);
    if (!Abrir(h, args))
        return kSalidaEntrada;
    Nucleo &n = *h.n;

    // The image is declared before the canvas that paints on it, so it is destroyed after it.
    QImage imagen(w, alto, QImage::Format_RGB32);
    imagen.fill(Qt::black);
    QtLienzo plot(&imagen);
    VistaCanales v(n);
    v.pantalla = &plot;
    v.Cargar(plot.Ancho(), plot.Alto());
    v.Geometria(plot.Ancho(), plot.Alto());
    if (!canal.isEmpty()) {
        const std::vector<int> activos = v.Activos();
        int pos = -1;
        // ElegirCanal takes a position among the active channels, not a channel number. If the
        // active channels are 0, 3 and 5 and the code belongs to 3, pos is 1.
        for (size_t i = 0; i < activos.size(); ++i)
            if (n.canal.codigo_canal[size_t(activos[i])] == canal)
                pos = int(i);
        if (pos < 0) {
            h.err << "qx4: " << args[0] << ": the test has no channel " << canal << '\n';
            return kSalidaEntrada;
        }
        v.ElegirCanal(pos);
    }
    v.DibujarCanales();
    plot.Terminar();

    QString error;
    bool ok;
    if (pdf) {
        const TamanoPapel p = Papel(QStringLiteral("a4"), n.g.apaisado);
        n.g.ancho_pagina = int32_t(p.ancho);
        n.g.alto_pagina = int32_t(p.alto);
        ok = GuardarPagina(salida, p.ancho, p.alto, [&](Lienzo &L) {
            PrepararPagina(n, L);
            v.ImprimirCanales(L);
        }, &error);
    } else {
        // The picture is encoded in memory first, so a failed encoding never reaches the output
        // file.
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        ok = imagen.save(&b, "PNG");
        if (!ok)
            error = salida + QStringLiteral(": the picture could not be made");
        else
            ok = EscribirSalida(salida, png, &error);
    }
    Advertencias(h);
    if (!ok) {
        h.err << "qx4: " << error << '\n';
        return kSalidaEntrada;
    }
    return kSalidaOk;
}
