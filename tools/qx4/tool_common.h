// What every qx4 command shares: the settings store and the core built as the program builds
// them at start-up, the output streams, the option reader and the printing of table rows.
#pragma once

#include "app/core.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>

namespace qx4 {
class Lienzo;
class QtLienzo;
} // namespace qx4

struct Herramienta {
    Herramienta();
    ~Herramienta();

    std::unique_ptr<qx4::AlmacenAjustes> ajustes;
    std::unique_ptr<qx4::Nucleo> n;
    QTextStream out, err;
    // The core's messages are kept here; a command shows those that concern it.
    qx4::Avisos avisos;
    QString carpeta_datos;    // the program-folder tables (--data, or beside the executable)
    bool datos_propios = true; // no --data: the installed and the user's data folders follow
    QString fichero_ajustes;  // --settings, empty for the user's own store
    QString puerto;           // --port DEVICE, for record
    QStringList tras_guiones; // the arguments after "--": files, never options
    QHash<QString, QString> nombre_mostrado; // a link to a file whose name Qt cannot spell -> that name
    // The file each row was loaded from, as the command line named it.
    QHash<int, QString> fichero_fila;
    // The curve area: an image the redraws paint on (a redraw fills the result columns).
    QImage imagen;
    std::unique_ptr<qx4::QtLienzo> lienzo;
    // Or, for a command that shows no picture, a target of the same size that paints nothing.
    std::unique_ptr<qx4::Lienzo> lienzo_nulo;
    // While the command runs: the rest of the core's start-up, for IniciarNucleo.
    std::function<void()> seguir_arranque;
};

// Exit codes: success, bad input (a file), bad usage.
enum : int { kSalidaOk = 0, kSalidaEntrada = 1, kSalidaUso = 2 };

// A usage error: the message and where the help is ("qx4 record: ..." when orden is given).
int Uso(Herramienta &h, const QString &mensaje, const char *orden = nullptr);
// -o naming one of the tests read (the same file, a link to it): told, and true.
bool SalidaEsEntrada(Herramienta &h, const QString &salida, const QStringList &entradas);
// True with the message when an option nobody took is left in args.
bool QuedanOpciones(const QStringList &args, QString *error);

// Takes --settings FILE, --data DIR and --port DEVICE out of args. False (message written) on a
// missing value.
bool OpcionesComunes(Herramienta &h, QStringList &args);

// Builds the store and the core and starts it up through the core's start-up path: the tables
// and the settings (presets, colours, inertia table, settings, channels, language), then
// orden, the command, whose options may change settings for this run before it calls
// IniciarNucleo for the rest of the start-up. False when the program could not go on (the
// command has not run).
bool CrearNucleo(Herramienta &h, const std::function<void()> &orden);
// The rest of the start-up (units, the channel map and the table's layout), then the drawing
// target (an image of ancho x alto pixels). The store is never written.
void IniciarNucleo(Herramienta &h, int ancho = 1200, int alto = 800);
// The same for a command whose redraws only fill the result columns (results): the target has
// the size an image of 1200 x 800 pixels has at the offscreen display's 96 dpi, so the scales
// and every result are those of the picture, but nothing is painted, no font is loaded and no
// GUI application is needed.
void IniciarNucleoSinDibujo(Herramienta &h);

// Takes "--name VALUE" out of args; false when absent. A missing value sets *falta.
bool TomarValor(QStringList &args, const QString &nombre, QString *valor, bool *falta);
bool TomarBandera(QStringList &args, const QString &nombre);

// Loads each file into a new row; false at the first that cannot be loaded (message written).
bool CargarFicheros(Herramienta &h, const QStringList &ficheros);
// Every loaded test selected and drawn with scales fitted to them: the first pass gathers the
// tests' extents, the second draws with them (as "Rescalar" does).
void DibujarTodosAjustados(Herramienta &h);

// Rows of the test table as "results" prints them: JSON objects {"file", "row"} in an array, or
// an aligned text table.
void ImprimirFilas(Herramienta &h, const QList<int> &filas, bool json);
