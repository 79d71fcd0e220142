/*
 * Builds the core for a command, feeds it test files and prints the resulting table rows.
 * CrearNucleo starts the core and runs the command in the middle of that start-up; the command
 * then calls IniciarNucleo or IniciarNucleoSinDibujo to finish it and attach a drawing target, and
 * only after that loads files. The Herramienta object passed everywhere owns the store, the core,
 * the target and the streams. Core messages collect in its avisos.registro, which is printed or
 * emptied at each stage so that one stage's messages are not shown as another's.
 */
#include "tool_common.h"

#include "app/core.h"
#include "base/data_folders.h"
#include "base/salida_segura.h"
#include "base/settings_store.h"
#include "base/numbers.h"
#include "compute/cero_retardo.h"
#include "compute/normas.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "plot/qt_canvas.h"
#include "runs/resumen_fila.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

using namespace qx4;

namespace {

// Returns the text already enclosed in quotes, so callers add none. Characters outside ASCII pass
// through unchanged.
QString Json(const QString &s)
{
    QString o;
    o.reserve(s.size() + 2);
    o += u'"';
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"': o += QLatin1String("\\\""); break;
        case '\\': o += QLatin1String("\\\\"); break;
        case '\n': o += QLatin1String("\\n"); break;
        case '\r': o += QLatin1String("\\r"); break;
        case '\t': o += QLatin1String("\\t"); break;
        case '\b': o += QLatin1String("\\b"); break;
        case '\f': o += QLatin1String("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                o += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                o += c;
        }
    }
    o += u'"';
    return o;
}

// A drawing target that has a size and paints nothing.
class LienzoNulo final : public Lienzo {
public:
    LienzoNulo(double ancho, double alto) : ancho_(ancho), alto_(alto) {}
    double Ancho() const override { return ancho_; }
    double Alto() const override { return alto_; }
    void Limpiar() override {}
    void ColorFondo(int32_t) override {}
    void Linea(double, double, double, double, int32_t) override {}
    void Polilinea(const QPointF *, int, int32_t) override {}
    void Caja(double, double, double, double, int32_t, bool) override {}
    void Texto(double, double, const QString &) override {}
    // Text measures as zero here, so any layout that depends on text size collapses to nothing;
    // only the size of the area is meaningful.
    double AnchoTexto(const QString &) const override { return 0; }
    double AltoTexto(const QString &) const override { return 0; }
    void Fuente(const QString &, double, bool) override {}
    void ColorTinta(int32_t) override {}
    void EstiloLinea(int) override {}
    void AnchoLinea(int) override {}
    void ModoXor(bool) override {}

private:
    double ancho_, alto_;
};

// JSON has no spelling for NaN or infinity, so such values become null and the output stays
// parseable.
QString NumeroJson(double v) { return std::isfinite(v) ? TextoCorto(v) : QStringLiteral("null"); }
QString NumeroJson(float v) { return std::isfinite(v) ? TextoCorto(v) : QStringLiteral("null"); }

// The row's results as numbers beside the cell texts: the peaks with their x in the units
// shown, whether the zero-lag evaluation found them, and the atmospheric correction used.
QString ValoresJson(const Nucleo &n, int r)
{
    const FilaEnsayo &f = n.tabla->filas[size_t(r)];
    const Unidades &u = *n.unidades;
    const int x = n.g.optX;
    // An optX of 2 means rpm and 1 the chosen speed unit; every other value is labelled as
    // seconds.
    const QString unidad_x = x == 2 ? QStringLiteral("rpm") : x == 1 ? u.unidad_velocidad : QStringLiteral("s");
    const CorreccionAtmosferica c = CorreccionDeFila(n, r);
    QString o = QStringLiteral("{");
    auto campo = [&](const char *k, const QString &v) {
        // The text starts as a lone brace, so a length above 1 means a field is already there and
        // a comma is due.
        if (o.size() > 1)
            o += QStringLiteral(", ");
        o += Json(QLatin1String(k)) + QStringLiteral(": ") + v;
    };
    // For a row that has not been evaluated the four peaks are written as null, while the units
    // and the correction are still given, so every object has the same keys.
    const bool e = f.evaluado;
    campo("peak_power", e ? NumeroJson(f.resumen.pot_max) : QStringLiteral("null"));
    campo("peak_power_x", e ? NumeroJson(f.resumen.x_pot_max) : QStringLiteral("null"));
    campo("peak_torque", e ? NumeroJson(f.resumen.par_max) : QStringLiteral("null"));
    campo("peak_torque_x", e ? NumeroJson(f.resumen.x_par_max) : QStringLiteral("null"));
    campo("power_unit", Json(u.unidad_pot));
    campo("torque_unit", Json(u.unidad_par));
    campo("x_unit", Json(unidad_x));
    campo("zero_lag", f.resumen.cero_retardo ? QStringLiteral("true") : QStringLiteral("false"));
    campo("evaluation", Json(ClaveEvaluacion(f.resumen.cero_retardo)));
    // Without an active correction the standard is null, but the factor is written all the same.
    campo("correction_standard", c.activa ? Json(NombreNorma(c.norma)) : QStringLiteral("null"));
    campo("correction_factor", NumeroJson(c.factor));
    return o + u'}';
}

} // namespace

Herramienta::Herramienta() : out(stdout), err(stderr)
{
    // Questions are answered No, so that nothing on disk changes without being asked for.
    avisos.respuesta = false;
}

Herramienta::~Herramienta()
{
    // The core's drawing target goes before the core, the image after the target.
    if (n && n->graficos) {
        // The core holds plain pointers to a target that Herramienta owns. They are cleared first
        // so that nothing in the core's own destruction can reach a freed target.
        n->graficos->lienzo = nullptr;
        n->graficos->curva = nullptr;
    }
    lienzo.reset();
    lienzo_nulo.reset();
    n.reset();
}

bool TomarValor(QStringList &args, const QString &nombre, QString *valor, bool *falta)
{
    // Only the first occurrence is taken. A second --paper stays in args, where QuedanOpciones
    // then reports it as unknown.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == nombre) {
            if (i + 1 >= args.size()) {
                // The name is removed even though its value is missing, so the caller reports the
                // missing value and not an unknown option.
                if (falta)
                    *falta = true;
                args.removeAt(i);
                return false;
            }
            *valor = args[i + 1];
            args.remove(i, 2);
            return true;
        }
        // For --size=600x400 the name has 6 characters, so the value starts at position 7. An
        // equals sign with nothing after it counts as present with an empty value and does not set
        // falta.
        if (args[i].startsWith(nombre + u'=')) {
            *valor = args[i].mid(nombre.size() + 1);
            args.removeAt(i);
            return true;
        }
    }
    return false;
}

int Uso(Herramienta &h, const QString &mensaje, const char *orden)
{
    const QString quien = orden ? QStringLiteral("qx4 %1").arg(QLatin1String(orden)) : QStringLiteral("qx4");
    h.err << quien << ": " << mensaje << "\nTry '" << quien << " --help'.\n";
    h.err.flush();
    return kSalidaUso;
}

bool QuedanOpciones(const QStringList &args, QString *error)
{
    // Only a double dash marks an option here. Run this after the command has taken its own
    // options, or those would be reported too.
    for (const QString &a : args)
        if (a.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option %1").arg(a);
            return true;
        }
    return false;
}

bool TomarBandera(QStringList &args, const QString &nombre)
{
    // Removes every repetition, so giving a flag twice is the same as giving it once.
    return args.removeAll(nombre) > 0;
}

bool OpcionesComunes(Herramienta &h, QStringList &args)
{
    bool falta = false;
    // Set before the options are read, because TomarValor leaves its target untouched when the
    // option is absent.
    h.carpeta_datos = QCoreApplication::applicationDirPath();
    TomarValor(args, QStringLiteral("--settings"), &h.fichero_ajustes, &falta);
    // Without --data the tables are looked for as the program looks for them; --data DIR is
    // that folder alone.
    h.datos_propios = !TomarValor(args, QStringLiteral("--data"), &h.carpeta_datos, &falta);
    TomarValor(args, QStringLiteral("--port"), &h.puerto, &falta);
    if (falta) {
        h.err << "qx4: --settings, --data and --port need a value\n";
        h.err.flush();
        return false;
    }
    // A settings file that is not there would be read as defaults without a word.
    if (!h.fichero_ajustes.isEmpty()) {
        // The tests in the message run from absent, to not a regular file, to unreadable, so the
        // text names the first reason that applies.
        const QFileInfo fi(h.fichero_ajustes);
        if (!fi.isFile() || !fi.isReadable()) {
            h.err << "qx4: --settings " << h.fichero_ajustes
                  << (fi.exists() ? (fi.isFile() ? ": cannot be read\n" : ": not a settings file\n") : ": no such file\n");
            h.err.flush();
            return false;
        }
    }
    return true;
}

bool CrearNucleo(Herramienta &h, const std::function<void()> &orden)
{
    // The store comes first because the core is constructed with a reference to it, and it has to
    // stay alive as long as the core does.
    h.ajustes = h.fichero_ajustes.isEmpty() ? std::make_unique<AlmacenAjustes>()
                                            : std::make_unique<AlmacenAjustes>(h.fichero_ajustes);
    h.n = std::make_unique<Nucleo>(h.carpeta_datos, *h.ajustes);
    if (h.datos_propios)
        h.n->carpetas_datos = CarpetasDatos(h.carpeta_datos);
    Avisos &a = h.avisos;
    // The message list is emptied and attached before Arrancar, so it holds just what this
    // start-up has to say.
    a.registro.clear();
    h.n->avisos = &a;
    // What the tables and the settings gave to say: warnings when the program goes on.
    auto decir = [&](bool ok) {
        for (const QString &m : std::as_const(a.registro))
            h.err << "qx4: " << (ok ? "warning: " : "") << m << '\n';
        a.registro.clear();
        h.err.flush();
    };
    Nucleo::Pasos pasos;
    // The command runs inside Arrancar, through this step. The continuation is kept in h only for
    // that time and cleared afterwards; calling IniciarNucleo outside the command would invoke an
    // empty std::function, which throws.
    pasos.ajustar = [&](const std::function<void()> &seguir) {
        decir(true);
        h.seguir_arranque = seguir;
        orden();
        h.seguir_arranque = nullptr;
    };
    // The tool works on the files it is given: no test folder of the user's is made current.
    if (!h.n->Arrancar({QString(), false}, pasos)) {
        // When the start-up fails, the collected messages are the reason for it, so they are
        // printed without the warning prefix.
        decir(false);
        return false;
    }
    return true;
}

namespace {

// The subsystems, then the drawing target the target function makes.
template <typename Destino>
void Iniciar(Herramienta &h, Destino destino)
{
    Nucleo &n = *h.n;
    // The remaining start-up runs before the target is made and attached. Both pointers of
    // graficos get the same target, which the destructor later clears together.
    h.seguir_arranque();
    Lienzo *l = destino();
    n.graficos->curva = l;
    n.graficos->lienzo = l;
    // Messages from this part of the start-up are discarded, so the next ones printed belong to
    // the files being loaded.
    h.avisos.registro.clear();
    // The configuration takes the speed filter from 2 to 50; far beyond, the filtered speed
    // stands still and every power value comes out near 0.
    const double fv = n.g.filtrov;
    // Written as a negated comparison so that NaN, which fails every comparison, also gives the
    // warning. Values between 50 and 1000 pass without a word.
    if (!(fv <= 1000)) {
        h.err << "qx4: warning: setting main/filtrov=" << TextoCorto(n.g.filtrov)
              << " is beyond the 2 to 50 the configuration accepts: the filtered speed barely follows the roller "
                 "and the power comes out near 0\n";
        h.err.flush();
    }
}

} // namespace

void IniciarNucleo(Herramienta &h, int ancho, int alto)
{
    Iniciar(h, [&]() -> Lienzo * {
        // The image lives in h because the canvas keeps painting on it after this function
        // returns. Sides below 16 pixels are raised to 16.
        h.imagen = QImage(std::max(ancho, 16), std::max(alto, 16), QImage::Format_RGB32);
        h.imagen.fill(Qt::black);
        h.lienzo = std::make_unique<QtLienzo>(&h.imagen);
        return h.lienzo.get();
    });
}

void IniciarNucleoSinDibujo(Herramienta &h)
{
    // The sizes work out as 1200 * 1440 / 96 = 18000 wide and 800 * 1440 / 96 = 12000 high.
    Iniciar(h, [&]() -> Lienzo * {
        // Twips of 1200 x 800 pixels at 96 dpi, as QtLienzo measures the tool's image.
        h.lienzo_nulo = std::make_unique<LienzoNulo>(1200 * 1440 / 96.0, 800 * 1440 / 96.0);
        return h.lienzo_nulo.get();
    });
}

bool CargarFicheros(Herramienta &h, const QStringList &ficheros)
{
    Nucleo &n = *h.n;
    // Loading stops at the first file that fails; rows loaded before it stay in the table, so a
    // caller that gets false should give up and not use the table as complete.
    for (const QString &f : ficheros) {
        const QFileInfo fi(f);
        if (!fi.exists()) {
            h.err << "qx4: " << f << ": no such file\n";
            h.err.flush();
            return false;
        }
        if (!fi.isFile()) {
            h.err << "qx4: " << f << ": not a test file (" << (fi.isDir() ? "a folder" : "not a regular file") << ")\n";
            h.err.flush();
            return false;
        }
        // Absolute: loading a file makes its folder the test folder.
        if (!n.ficheros->CargarEnsayo(fi.absoluteFilePath())) {
            // The loader's own error is printed as it stands; the file name is added only when
            // there is no such text.
            const QString e = n.ficheros->ultimo_error;
            h.err << "qx4: " << (e.isEmpty() ? f + QStringLiteral(": could not be loaded") : e) << '\n';
            h.err.flush();
            return false;
        }
        // Loading makes the new row the current one, so ensayo_actual is the key. The value is the
        // display name if one is registered for this path, otherwise the path as given.
        h.fichero_fila.insert(n.tabla->ensayo_actual, h.nombre_mostrado.value(f, f));
        // What the window says in a box while the file is read (a header that promises more
        // samples than the file holds, ...) and what the evaluation leaves out.
        bool corte_dicho = false;
        // A sample count that disagrees with the header can be told both by the core's message and
        // by NotaMuestras. corte_dicho remembers that it was said, so the second telling is
        // skipped below.
        for (const QString &m : std::as_const(h.avisos.registro)) {
            h.err << "qx4: warning: " << m << '\n';
            corte_dicho = corte_dicho || m.contains(QStringLiteral("the header gives"));
        }
        h.avisos.registro.clear();
        const QString nota = NotaMuestras(n, n.tabla->ensayo_actual);
        for (const QString &parte : nota.split(u'\n', Qt::SkipEmptyParts))
            if (!(corte_dicho && parte.startsWith(QStringLiteral("the header gives"))))
                h.err << "qx4: warning: " << h.nombre_mostrado.value(f, f) << ": " << parte << '\n';
        h.err.flush();
    }
    // Leaves the list empty, so a command that prints warnings later shows only what came after
    // loading.
    h.avisos.registro.clear();
    return true;
}

void ImprimirFilas(Herramienta &h, const QList<int> &filas, bool json)
{
    const TablaEnsayos &t = *h.n->tabla;
    // Prefers the name given on the command line and falls back to the table's file column for a
    // row that has no entry.
    auto fichero = [&](int r) {
        return h.fichero_fila.contains(r) ? h.fichero_fila.value(r) : t.Celda(r, col_fichero);
    };
    if (json) {
        // The line break is written with each element rather than after the bracket, so an empty
        // list of rows prints as [] on one line.
        h.out << "[";
        bool primera = true;
        for (int r : filas) {
            h.out << (primera ? "\n" : ",\n") << "  {\"file\": " << Json(fichero(r)) << ", \"row\": {";
            primera = false;
            // Cells are written as strings, exactly as the table shows them; the numeric results
            // go in the separate values object.
            for (int c = 0; c < kNumColumnas; ++c) {
                h.out << (c ? ", " : "") << Json(QString::fromLatin1(kNombresColumnas[c])) << ": "
                      << Json(t.Celda(r, c));
            }
            h.out << "}, \"values\": " << ValoresJson(*h.n, r) << '}';
        }
        h.out << (primera ? "]\n" : "\n]\n");
        h.out.flush();
        return;
    }
    // The columns a reader looks for first, with the table's own headers.
    static const int columnas[] = {col_nombre,  col_pot_max, col_par_max, col_max_vel, col_max_rpm_motor,
                                   col_ratio,   col_cc,      col_ieq,     col_temp,    col_humedad,
                                   col_presion, col_canales, col_muestras, col_tiempo, col_fecha};
    QList<QStringList> tabla;
    QStringList cab;
    // Row 0 of the table holds the headers; a column with an empty header gets its fixed name
    // instead.
    for (int c : columnas)
        cab << (t.Celda(0, c).isEmpty() ? QString::fromLatin1(kNombresColumnas[c]) : t.Celda(0, c));
    cab << QStringLiteral("Correction") << QStringLiteral("Evaluation") << QStringLiteral("File");
    tabla << cab;
    for (int r : filas) {
        QStringList l;
        for (int c : columnas)
            l << t.Celda(r, c);
        l << TextoCorreccion(CorreccionDeFila(*h.n, r)) << ClaveEvaluacion(t.filas[size_t(r)].resumen.cero_retardo)
          << fichero(r);
        tabla << l;
    }
    // Widths count characters over all lines, the heading included, since it is the first line of
    // tabla. Every line must have as many cells as cab, which sizes this list.
    QList<int> anchos(cab.size(), 0);
    for (const QStringList &l : std::as_const(tabla))
        for (int i = 0; i < l.size(); ++i)
            anchos[i] = std::max(anchos[i], int(l[i].size()));
    for (const QStringList &l : std::as_const(tabla)) {
        QString s;
        // A column whose longest text has 8 characters is padded to 10, which leaves two spaces
        // between columns. The last one, the file name, gets no padding.
        for (int i = 0; i < l.size(); ++i)
            s += (i + 1 < l.size() ? l[i].leftJustified(anchos[i] + 2) : l[i]);
        h.out << s.trimmed() << '\n';
    }
    h.out.flush();
}

// -o naming one of the tests read would destroy it.
bool SalidaEsEntrada(Herramienta &h, const QString &salida, const QStringList &entradas)
{
    // Has to be called before anything opens the output. The first match ends the search, so one
    // message is printed however many inputs match.
    for (const QString &f : entradas)
        if (MismoFichero(salida, f)) {
            h.err << "qx4: -o " << salida << " names the input file " << f << "; nothing was written\n";
            h.err.flush();
            return true;
        }
    return false;
}

void DibujarTodosAjustados(Herramienta &h)
{
    Nucleo &n = *h.n;
    // Starts at 1 because row 0 holds the headers. The rows stay selected after the call.
    for (int r = 1; r <= n.tabla->num_ensayos; ++r)
        n.tabla->filas[size_t(r)].seleccionado = true;
    n.graficos->RedibujarTodo();
    n.graficos->RedibujarTodo();
}
