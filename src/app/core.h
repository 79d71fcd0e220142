// The program's core: one object that holds the whole state of the program and its subsystems.
// The main window owns one; a test or a command-line tool builds a fresh one in one line.
// Nothing here includes QtWidgets: what the core needs of a window goes through Avisos, the
// drawing target (plot/canvas.h) and the serial port interface (link/serial_link.h).
#pragma once

#include "base/channel_table.h"
#include "base/colours.h"
#include "base/global_state.h"
#include "base/language.h"
#include "base/lookup_tables.h"
#include "base/samples.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace qx4 {

class AlmacenAjustes;
class TablaEnsayos;
class Computo;
class Unidades;
class Graficos;
class FicherosEnsayo;
class Enlace;
class Decodificador;
class ControlEnsayo;

enum class Icono { Ninguno, Informacion, Aviso, Pregunta, Error };

// What the core asks of the windows: message boxes, Yes/No questions, the status bar, the
// hourglass. The default implementation answers Yes, shows nothing and keeps a log for tests.
class Avisos {
public:
    virtual ~Avisos() = default;
    virtual void Mensaje(const QString &texto, const QString &titulo, Icono icono);
    virtual bool Pregunta(const QString &texto, const QString &titulo, Icono icono);
    virtual void Estado(int panel, const QString &texto);
    virtual void Reloj(bool ocupado);
    // The title of a modal window, dialog or message that is open (or about to come up) and
    // is not one of the run's own screens; empty when there is none. The unit's button opens
    // nothing over it.
    virtual QString VentanaAbierta() const { return QString(); }
    QStringList registro; // "title: text" of every message and question, in order
    bool respuesta = true;
};

class Nucleo {
public:
    Nucleo(const QString &carpeta_programa, AlmacenAjustes &ajustes);
    ~Nucleo();
    Nucleo(const Nucleo &) = delete;
    Nucleo &operator=(const Nucleo &) = delete;

    // --- where things live ---
    QString carpeta_programa;
    // Searched for a data file that the program's folder lacks, in order (an installed
    // program's data folder, the user's copies); the programs set it, a test leaves it empty.
    QStringList carpetas_datos;
    AlmacenAjustes &ajustes;
    Avisos *avisos; // never null: the default one unless a window set its own
    Avisos avisos_por_defecto;

    // --- tables and settings ---
    GlobalState g;
    TablaCanales canal;
    Idioma idioma;
    Colores colores;
    Colores colores_papel; // the printed chart's, with colour printing on
    TablaInercias inercias;
    TablaLambdas lambdas;
    std::array<QString, 5> estado; // status bar panels 1..4, as last written
    std::function<void(int, const QString &)> al_estado; // the main window's status bar, if any

    // --- acquisition and processing values shared by the link, the computation and the plots ---
    Muestras muestras;            // the working matrix of the test being recorded or processed
    int32_t num_muestras = 0;
    int32_t muestra_actual = 0;   // row of the current sample (all channels but the roller)
    int32_t muestra_rodillo = 0;  // next row for roller samples
    float valor_rodillo = 0;      // current roller rpm
    float valor_rpm = 0;          // current engine rpm
    float rpm_por_relacion = 0;   // engine rpm from the roller and the fixed ratio
    float temperatura_equipo = 0; // the unit's smoothed internal temperature, degrees C
    bool parada_armada = false;
    bool saltar_interpolacion = false;
    int32_t suma_rodillo = 0;
    int16_t tipo_equipo = 0;
    bool equipo_responde = false;

    // --- subsystems ---
    std::unique_ptr<TablaEnsayos> tabla;
    std::unique_ptr<Computo> computo;
    std::unique_ptr<Unidades> unidades;
    std::unique_ptr<Graficos> graficos;
    std::unique_ptr<FicherosEnsayo> ficheros;
    std::unique_ptr<Enlace> enlace;
    std::unique_ptr<Decodificador> decodificador;
    std::unique_ptr<ControlEnsayo> control;

    // --- start-up, as far as the core goes ---
    // The one start-up path of the program, the command-line tool, the benchmarks and the test
    // fixtures: CargarTablas, then PrepararSubsistemas. False when the program cannot go on (the
    // channel file is missing); the reason has been told through avisos.
    struct Arranque {
        QString programa;            // the executable's path: test files are registered with it
        bool carpeta_ensayos = true; // make main/path the test folder (the fallback is created)
    };
    // The window's own steps, run in their places of the start-up order: after the tables and
    // settings (its texts), and after the channel map, before the table's layout (its
    // tooltips, drawing target, geometry and the serial link).
    struct PasosVentana {
        std::function<void()> tras_tablas;
        std::function<void()> antes_de_tabla;
    };
    bool Arrancar(const Arranque &a, const PasosVentana &pasos = PasosVentana());
    bool Arrancar() { return Arrancar(Arranque{}); }
    // First half: presets, colours, the desktop registration of test files (when programa is
    // given), inertia table, settings, channels and language, in the start-up order. A caller
    // that overrides settings (the command-line tool's options) does so between the halves.
    bool CargarTablas(const QString &programa = {});
    // Second half: units and corrections, the test folder (when carpeta_ensayos), the channel
    // map, the test table's layout and its unit headers.
    void PrepararSubsistemas(bool carpeta_ensayos = true, const std::function<void()> &antes_de_tabla = {});
    // The channel file, the language file and the lambda table, in that order.
    bool CargarIdioma();
    void GuardarINI();
    // Runs left in journals by a crash, a kill or a power loss are saved as tests of the test
    // folder, and the user is told; part of the start-up when the test folder is made current.
    // The next name proposed then skips every name taken. Returns the test files written.
    QStringList RecuperarEnsayos();
    QStringList ultimos_recuperados; // what the last recovery wrote

    // A message box with a language text (or a fixed text when indice is 0).
    void Aviso(int indice, Icono icono, const QString &titulo = QStringLiteral("Veltramox"));
    bool Preguntar(int indice, Icono icono, const QString &titulo = QStringLiteral("Veltramox"));
    void Estado(int panel, const QString &texto);
    const QString &T(int indice) const { return idioma.Texto(indice); }
    // A data file of the program: in the program's folder, else in the first of carpetas_datos
    // that holds it; the program's folder when none does.
    QString RutaPrograma(const QString &fichero) const;
    QString CarpetaDe(const QString &fichero) const;
};

} // namespace qx4
