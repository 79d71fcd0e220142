// qx4: the dyno program's core without windows. Inspects, evaluates, exports and plots test
// files with the user's settings and the program-folder tables, and records runs.
#include "compare_cmd.h"
#include "nombres_crudos.h"
#include "program.h"
#include "record.h"
#include "report_cmd.h"
#include "tool_common.h"

#include "app/core.h"
#include "base/salida_segura.h"
#include "base/version.h"
#include "compute/normas.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "plot/qt_canvas.h"
#include "runs/exports.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <cstdio>

using namespace qx4;

namespace {

// A raw string, printed as it stands with its line breaks and spacing. Defaults and ranges are
// repeated here by hand, such as the 1200x800 of ComandoPlot, so a change in the code needs the
// same change in this text.
const char *const kAyuda = R"(Usage: qx4 [COMMON OPTIONS] COMMAND [OPTIONS] FILE...

Commands:
  info FILE                 header fields, version, channel list and sample count
  results FILE...           the test table as the main window shows it after opening the
                            files: each in a new row, then one redraw of all of them
      --json                a JSON array: {"file": PATH, "row": {"col_sel": TEXT, ...},
                            "values": {...}} with the 30 column names col_sel ...
                            col_modificado, and as numbers peak_power, peak_power_x,
                            peak_torque, peak_torque_x in power_unit, torque_unit and
                            x_unit, zero_lag, evaluation ("causal" or "zero-lag"),
                            correction_standard (null: none) and correction_factor;
                            the text table names the evaluation of each row too
  export-speed FILE -o OUT  the speed curve as text (header, raw roller and engine values)
  export-power FILE -o OUT  power and torque every 250 rpm as text (the header ends with
                            "evaluation=causal" or "evaluation=zero-lag")
  export-csv FILE -o OUT    the evaluated curve as CSV: time, speed, engine speed, power,
                            torque (their headings name the evaluation) and the test's
                            other channels, one row per sample
  plot FILE... -o OUT.png   the curve area with these tests listed and selected, its scales
                            fitted to them (drawn twice, as "Rescalar" does)
      --size WxH            picture size in pixels (default 1200x800)
  report FILE... -o OUT     the page "Print" prints with these tests opened in this order
                            (all selected, the last one current), as OUT.pdf or OUT.png
      --paper a4|letter     paper size (default a4)
      --landscape           landscape (default: the setting menu/apaisado)
      --compare B.qx4       a second page: the current test against B (drawn too), the
                            difference curves and the table of both, as "compare" gives it
  channels FILE -o OUT      the extra channels view of a test as OUT.png, or its printed
                            page as OUT.pdf
      --size WxH            picture size in pixels (default 1200x800)
      --channel CODE        the channel selected in the view (default the roller)
  compare A B [-o OUT]      test A against test B: both tests' power and torque and A minus B
                            at the printed table's X steps, as CSV on standard output or in
                            OUT.csv; OUT.pdf or OUT.png: the difference curves and the table
  record ...                record a run from the acquisition unit (qx4 record --help)
  program --teeth N --prescaler P
                            write the number of teeth and the prescaler (1..255 each) into
                            the acquisition unit on --port

Evaluation options (results, export-*, plot, report, channels, compare), for this run only:
  --x seconds|speed|rpm     the X quantity (time, road or roller speed, engine speed)
  --units 0-3               0 CV/KGM, 1 KW/N*M, 2 HP/FT*LB, 3 HP/N*M
  --imperial | --metric     mph, inHg and F, or km/h, mbar and C
  --norma STANDARD|on|off   atmospheric (temperature) correction: iso1585, sae-j1349 (the
                            1990 form), sae-j1349-2004, din70020 or sae-j607; on: the
                            standard of the settings
  --zero-lag                stored samples smoothed forward and then backward, so that
                            the smoothing delays nothing (the peak stays where it is)
  --cilindrada on|off       engine inertia (displacement) compensation

Common options:
  --settings FILE           read the settings from this INI file instead of the user's store
  --data DIR                the program-folder tables (channels.ini, inertia.ini, lambda.ini,
                            the .lan files, logo.gif) from DIR alone; default: the folder of
                            this executable, then the installed data folder (../share/veltramox
                            beside it), then the user's copies (~/.local/share/veltramox)
  --port DEVICE             serial device for record and program
  --version                 the version, and the git commit when built from a checkout
  --help                    this text

The settings store is only read, never written. Exit status: 0 success, 1 a file could not
be read or written (the message names it), 2 bad usage.
)";

// --norma and --zero-lag: the correction standard (on: the one of the settings) and the
// zero-lag evaluation of the stored samples.
bool Correcciones(QStringList &args, GlobalState &g, bool *falta, QString *error)
{
    QString v;
    if (TomarValor(args, QStringLiteral("--norma"), &v, falta)) {
        Norma norma;
        // "on" and "off" touch just the switch and leave the standard of the settings in place; a
        // named standard sets both, so it takes effect even when the settings have the correction
        // off.
        if (v == u"on" || v == u"off") {
            g.chkNorma = v == u"on" ? 1 : 0;
        } else if (NormaDeClave(v, &norma)) {
            g.chkNorma = 1;
            g.norma = ClaveNorma(norma);
        } else {
            *error = QStringLiteral("--norma takes iso1585, sae-j1349, sae-j1349-2004, din70020, sae-j607, on or off");
            return false;
        }
    }
    // A flag that is absent leaves the value of the settings, so this option can turn the zero-lag
    // evaluation on but not off.
    if (TomarBandera(args, QStringLiteral("--zero-lag")))
        g.cero_retardo = 1;
    return true;
}

// The evaluation options, applied to the settings record of this run.
bool OpcionesEvaluacion(Herramienta &h, QStringList &args, QString *error)
{
    // The options write straight into the core's settings record, so they have to be applied
    // before the files are loaded and evaluated. An option that is not given leaves its field as
    // the settings had it.
    GlobalState &g = h.n->g;
    bool falta = false;
    QString v;
    if (TomarValor(args, QStringLiteral("--x"), &v, &falta)) {
        static const QStringList nombres = {QStringLiteral("seconds"), QStringLiteral("speed"), QStringLiteral("rpm")};
        // The position in the list is the stored value: seconds 0, speed 1, rpm 2. A word not in
        // the list gives -1 and is refused.
        const int i = int(nombres.indexOf(v));
        if (i < 0) {
            *error = QStringLiteral("--x takes seconds, speed or rpm");
            return false;
        }
        g.optX = i;
    }
    if (TomarValor(args, QStringLiteral("--units"), &v, &falta)) {
        bool ok = false;
        const int u = v.toInt(&ok);
        // toInt clears ok for text that is not a number, so "abc" is refused by the first test and
        // "4" by the last.
        if (!ok || u < 0 || u > 3) {
            *error = QStringLiteral("--units takes 0, 1, 2 or 3");
            return false;
        }
        g.escalapot = int16_t(u);
    }
    // Both flags are taken out before they are compared, so the clash gets its own message instead
    // of one about a leftover option.
    const bool imp = TomarBandera(args, QStringLiteral("--imperial"));
    const bool met = TomarBandera(args, QStringLiteral("--metric"));
    if (imp && met) {
        *error = QStringLiteral("--imperial and --metric exclude each other");
        return false;
    }
    // This field takes -1 for on, unlike chkNorma and chkCilindrada, which take 1.
    if (imp)
        g.imperial = -1;
    if (met)
        g.imperial = 0;
    // Returns false just for a wrong value. An absent option counts as success and leaves destino
    // alone.
    auto onoff = [&](const char *opcion, int16_t &destino) {
        QString s;
        if (!TomarValor(args, QLatin1String(opcion), &s, &falta))
            return true;
        if (s != u"on" && s != u"off") {
            *error = QStringLiteral("%1 takes on or off").arg(QLatin1String(opcion));
            return false;
        }
        destino = s == u"on" ? 1 : 0;
        return true;
    };
    if (!onoff("--cilindrada", g.chkCilindrada) || !Correcciones(args, g, &falta, error))
        return false;
    // Every option above shares falta, so one test after the last of them covers them all. A wrong
    // value is reported before a missing one.
    if (falta) {
        *error = QStringLiteral("an option is missing its value");
        return false;
    }
    return true;
}


int ComandoInfo(Herramienta &h, QStringList args)
{
    QString e;
    // The evaluation options are not taken out for this command, so they count as leftovers here.
    if (QuedanOpciones(args, &e))
        return Uso(h, e);
    args += h.tras_guiones;
    if (args.size() != 1)
        return Uso(h, QStringLiteral("info takes one file"));
    IniciarNucleo(h);
    const QString f = args[0];
    const QFileInfo fi(f);
    // A missing file, a folder and a device each get their own message before anything tries to
    // read a header from them.
    if (!fi.exists()) {
        h.err << "qx4: " << f << ": no such file\n";
        return kSalidaEntrada;
    }
    if (!fi.isFile()) {
        h.err << "qx4: " << f << ": not a test file (" << (fi.isDir() ? "a folder" : "not a regular file") << ")\n";
        return kSalidaEntrada;
    }
    // The header is read on its own first, which gives the title, the raw keys and the data
    // offset, and a precise cause when it fails. The load below fills the table that the evaluated
    // figures come from.
    const CabeceraFichero c = LeerCabecera(fi.absoluteFilePath());
    if (!c.ok) {
        h.err << "qx4: " << f << ": " << c.error << '\n';
        return kSalidaEntrada;
    }
    if (!CargarFicheros(h, {f}))
        return kSalidaEntrada;
    const TablaEnsayos &t = *h.n->tabla;
    // The file just loaded is the current test; the same row number indexes the cells and the
    // filas records.
    const int r = t.ensayo_actual;
    // Stands when the header has no version key; the loop below replaces it when it meets one.
    QString version = QStringLiteral("1 (no version key)");
    QString declarada;
    h.out << "file: " << f << '\n';
    h.out << "title: " << c.titulo << '\n';
    h.out << "header:\n";
    for (size_t i = 0; i < c.claves.size(); ++i) {
        const auto &[k, v] = c.claves[i];
        // The title line can turn up as the first key, in lower case and without a value: a title
        // "Run A" would appear again as "run a=". It is skipped because the title is already
        // printed.
        if (i == 0 && v.isEmpty() && k == c.titulo.toLower())
            continue;
        h.out << "  " << k << '=' << v << '\n';
        if (k == u"version")
            version = v;
        // Three spellings of the length key are accepted, "lenght" among them. When several are
        // present the last one counts.
        if (k == u"lenght" || k == u"length" || k == u"longitud")
            declarada = v;
    }
    h.out << "version: " << version << '\n';
    h.out << "rate: " << t.filas[size_t(r)].muestras_por_segundo << " samples/s\n";
    h.out << "channels: " << t.Celda(r, col_canales) << '\n';
    QStringList nombres;
    // Channel 0 is listed without asking whether it is present; the others need their flag.
    for (int k = 0; k < kMaxCanales; ++k)
        if (k == 0 || h.n->canal.canal_presente[size_t(k)])
            nombres << QStringLiteral("%1 %2 (%3)").arg(h.n->canal.codigo_canal[size_t(k)],
                                                        h.n->canal.nombre_canal[size_t(k)],
                                                        h.n->canal.unidad_canal[size_t(k)]);
    for (const QString &s : std::as_const(nombres))
        h.out << "  " << s << '\n';
    h.out << "samples: " << t.Celda(r, col_muestras);
    // Compared as text, without the blanks around the header's value. The note appears when the
    // two differ, for example when the header says 5000 and 4800 samples were loaded.
    if (!declarada.isEmpty() && declarada.trimmed() != t.Celda(r, col_muestras))
        h.out << " (the header says " << declarada << ")";
    h.out << '\n';
    h.out << "duration: " << t.Celda(r, col_tiempo) << " s\n";
    if (t.filas[size_t(r)].rodillo_fuera > 0)
        h.out << "left out of the evaluation: " << t.filas[size_t(r)].rodillo_fuera
              << " roller samples that no roller gives (not a number, infinite, below 0 or above "
              << TextoCorto(h.n->canal.vmax_canal[0]) << " rpm); the file keeps them\n";
    if (SinRelacion(*h.n, r))
        h.out << "ratio: none; the engine-side values are not available\n";
    // Whatever follows the header counts as data: a file of 10400 bytes whose data start at 400
    // shows 10000 bytes.
    h.out << "data: " << (c.tam - c.inicio_datos) << " bytes from offset " << c.inicio_datos << '\n';
    h.out.flush();
    return kSalidaOk;
}

int ComandoResults(Herramienta &h, QStringList args)
{
    // Taken out before the check for leftover options, which would otherwise refuse it.
    const bool json = TomarBandera(args, QStringLiteral("--json"));
    QString e;
    if (!OpcionesEvaluacion(h, args, &e) || QuedanOpciones(args, &e))
        return Uso(h, e);
    args += h.tras_guiones;
    if (args.isEmpty())
        return Uso(h, QStringLiteral("results needs at least one file"));
    // main creates just a core application for this command, without fonts, so the core has to
    // start without its drawing part.
    IniciarNucleoSinDibujo(h);
    if (!CargarFicheros(h, args))
        return kSalidaEntrada;
    // One redraw after the last file has been loaded, so each row is printed as it stands with all
    // the tests open.
    h.n->graficos->RedibujarTodo();
    QList<int> filas;
    // Tests are numbered from 1, so the last row is num_ensayos itself.
    for (int r = 1; r <= h.n->tabla->num_ensayos; ++r)
        filas << r;
    ImprimirFilas(h, filas, json);
    return kSalidaOk;
}

int ComandoExportar(Herramienta &h, const QString &cmd, QStringList args)
{
    QString salida;
    bool falta = false;
    TomarValor(args, QStringLiteral("-o"), &salida, &falta);
    QString e;
    if (!OpcionesEvaluacion(h, args, &e) || QuedanOpciones(args, &e))
        return Uso(h, e);
    // An export has no default output: a missing -o and a -o without its value end with the same
    // message.
    if (falta || salida.isEmpty())
        return Uso(h, QStringLiteral("%1 needs -o OUT").arg(cmd));
    args += h.tras_guiones;
    if (args.size() != 1)
        return Uso(h, QStringLiteral("%1 takes one file").arg(cmd));
    // Checked before the load, because writing over the input would destroy the test being
    // exported.
    if (SalidaEsEntrada(h, salida, args))
        return kSalidaUso;
    IniciarNucleo(h);
    if (!CargarFicheros(h, args))
        return kSalidaEntrada;
    Nucleo &n = *h.n;
    // One file was loaded, so the test to export is row 1.
    n.tabla->ensayo_actual = 1;
    QString error;
    bool ok = false;
    // The last branch stands for export-csv. Orden hands over each command it has not matched
    // itself, and main has already refused unknown words, so a new command needs its own branch in
    // Orden or it ends up here.
    if (cmd == u"export-speed")
        ok = ExportarVelocidad(n, salida, &error);
    else if (cmd == u"export-power")
        ok = ExportarPotencia(n, salida, &error);
    else
        ok = ExportarCSV(n, salida, &error);
    if (!ok) {
        h.err << "qx4: " << error << '\n';
        return kSalidaEntrada;
    }
    return kSalidaOk;
}

int ComandoPlot(Herramienta &h, QStringList args)
{
    QString salida, tam = QStringLiteral("1200x800");
    bool falta = false;
    // salida and tam keep their starting values when the option is absent, so the size stays
    // 1200x800.
    TomarValor(args, QStringLiteral("-o"), &salida, &falta);
    TomarValor(args, QStringLiteral("--size"), &tam, &falta);
    QString e;
    if (!OpcionesEvaluacion(h, args, &e) || QuedanOpciones(args, &e))
        return Uso(h, e);
    if (falta || salida.isEmpty())
        return Uso(h, QStringLiteral("plot needs -o OUT.png"));
    // At most five digits a side keep toInt from overflowing. Text that does not match becomes 0
    // and fails the lower limit, so "big" and "50x800" end with the same message.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$")).match(tam);
    const int w = m.hasMatch() ? m.captured(1).toInt() : 0, alto = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (w < 100 || alto < 100 || w > 10000 || alto > 10000)
        return Uso(h, QStringLiteral("--size takes WxH, each from 100 to 10000 pixels"));
    args += h.tras_guiones;
    if (args.isEmpty())
        return Uso(h, QStringLiteral("plot needs at least one file"));
    if (SalidaEsEntrada(h, salida, args))
        return kSalidaUso;
    // The size goes in at the start because the picture is made with the core, before any test is
    // drawn.
    IniciarNucleo(h, w, alto);
    if (!CargarFicheros(h, args))
        return kSalidaEntrada;
    DibujarTodosAjustados(h);
    // The drawing is finished before the image is encoded, so that no painting is still pending on
    // it.
    h.lienzo->Terminar();
    // Encoded first, then written as the exports are: a full disk never leaves half a picture
    // over the old one, and a device or FIFO stays what it is.
    QByteArray png;
    QBuffer b(&png);
    QString error;
    // The format is given by name, so the picture is a PNG whatever the ending of the output name.
    if (!b.open(QIODevice::WriteOnly) || !h.imagen.save(&b, "PNG")) {
        h.err << "qx4: " << salida << ": the picture could not be made\n";
        return kSalidaEntrada;
    }
    if (!EscribirSalida(salida, png, &error)) {
        h.err << "qx4: " << error << '\n';
        return kSalidaEntrada;
    }
    return kSalidaOk;
}

// The offscreen platform's note about a missing runtime folder is no concern of the user's.
void Mensajes(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if (texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    // Formatted as Qt's own handler would do it and sent to standard error, which keeps messages
    // out of the CSV, JSON or text on standard output.
    const QString linea = qFormatLogMessage(tipo, contexto, texto);
    std::fprintf(stderr, "%s\n", linea.toLocal8Bit().constData());
}

// The command named on the command line, read before Qt is started: the word after the common
// options (whose values are skipped), or empty.
QByteArray Comando(int argc, char **argv)
{
    // Works on the raw arguments because the kind of application depends on the command and has to
    // be known before Qt starts.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--")
            break;
        // Each common option that takes a value has to be listed here. Without the skip, "--data
        // results plot a.qx4" would give "results", and the plot would run without the GUI
        // application it needs.
        if (a == "--settings" || a == "--data" || a == "--port") {
            ++i;
            continue;
        }
        if (!a.startsWith('-'))
            return a;
    }
    // An empty answer makes main choose the GUI application.
    return {};
}

// The command, run inside the core's start-up once the tables and the settings are read.
int Orden(Herramienta &h, const QString &cmd, QStringList &args)
{
    if (cmd == u"info")
        return ComandoInfo(h, args);
    if (cmd == u"results")
        return ComandoResults(h, args);
    if (cmd == u"plot")
        return ComandoPlot(h, args);
    // These two and compare have their evaluation options taken out here, so their own functions
    // see just the arguments that are left. The commands in this file do it themselves.
    if (cmd == u"report" || cmd == u"channels") {
        QString e;
        if (!OpcionesEvaluacion(h, args, &e))
            return Uso(h, e);
        return cmd == u"report" ? ComandoReport(h, args) : ComandoChannels(h, args);
    }
    if (cmd == u"compare") {
        QString e;
        if (!OpcionesEvaluacion(h, args, &e))
            return Uso(h, e);
        return ComandoCompare(h, args);
    }
    if (cmd == u"program")
        return ComandoProgram(h, args);
    if (cmd == u"record") {
        // Here the core is started before the command's arguments are looked at, unlike in the
        // other commands, which check theirs first.
        IniciarNucleo(h);
        return ComandoRecord(h, args);
    }
    return ComandoExportar(h, cmd, args);
}

} // namespace

int main(int argc, char **argv)
{
    // Installed before the application exists, because the note it filters can come while the
    // platform is starting.
    qInstallMessageHandler(Mensajes);
#ifdef SIGXFSZ
    // A file-size limit makes a write fail with its cause instead of killing the tool.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Pictures with text need a GUI application; none needs a display. "results" draws no
    // picture: a core application starts faster and loads no fonts.
    std::unique_ptr<QCoreApplication> aplicacion;
    if (Comando(argc, argv) == "results") {
        aplicacion = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        // The platform is chosen while QGuiApplication is constructed, so the variable has to be
        // set before. A value set by the user is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        aplicacion = std::make_unique<QGuiApplication>(argc, argv);
    }
    QCoreApplication &app = *aplicacion;
    QCoreApplication::setApplicationName(QStringLiteral("qx4"));
    // Declared after the application and so destroyed before it, which lets the picture and the
    // core go while Qt is still running.
    Herramienta h;
    QStringList args = app.arguments();
    args.removeFirst();
    // QTemporaryDir deletes its folder when it is destroyed. Held in main, it lasts until the
    // command has finished with its files.
    QTemporaryDir enlaces;
    // Done before the split at "--", so the names after it are covered as well.
    AbrirNombresCrudos(argc, argv, args, enlaces, &h.nombre_mostrado);
    // "--" ends the options: what follows is a file, even when it starts with "-".
    if (const qsizetype k = args.indexOf(QStringLiteral("--")); k >= 0) {
        // "info -- -a.qx4" leaves "info" in args and "-a.qx4" as a file. Splitting before the
        // tests for --version and --help keeps a file of that name from being read as the option;
        // a second "--" stays among the files.
        h.tras_guiones = args.mid(k + 1);
        args = args.mid(0, k);
    }
    if (args.isEmpty())
        return Uso(h, QStringLiteral("no command"));
    if (args.contains(QStringLiteral("--version"))) {
        h.out << "qx4 " << VersionCompleta() << '\n';
        return kSalidaOk;
    }
    // With record as the first word, --help is left in args for that command, which has a help
    // text of its own.
    if (args.contains(QStringLiteral("--help")) && (args.first() == u"--help" || args.first() != u"record")) {
        h.out << kAyuda;
        return kSalidaOk;
    }
    if (!OpcionesComunes(h, args))
        return kSalidaUso;
    // Tested again because the common options may have been all there was, as in "qx4 --data DIR",
    // and takeFirst needs a list that is not empty.
    if (args.isEmpty())
        return Uso(h, QStringLiteral("no command"));
    const QString cmd = args.takeFirst();
    static const QStringList comandos = {QStringLiteral("info"),         QStringLiteral("results"),
                                         QStringLiteral("export-speed"), QStringLiteral("export-power"),
                                         QStringLiteral("export-csv"),   QStringLiteral("plot"),
                                         QStringLiteral("record"),       QStringLiteral("program"),
                                         QStringLiteral("report"),       QStringLiteral("channels"),
                                         QStringLiteral("compare")};
    // Refused before the core is created, so a mistyped command does not wait for the tables and
    // the settings.
    if (!comandos.contains(cmd))
        return Uso(h, QStringLiteral("unknown command %1").arg(cmd));
    // The command runs inside CrearNucleo and hands its exit status out through codigo. The
    // starting value makes the tool report failure if the command is not reached.
    int codigo = kSalidaEntrada;
    if (!CrearNucleo(h, [&] { codigo = Orden(h, cmd, args); }))
        return kSalidaEntrada;
    return codigo;
}
