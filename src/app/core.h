// The program's core: one object that holds the whole state of the program and its subsystems.
// The main window owns one; a test or a command-line tool builds a fresh one in one line.
// Nothing here includes QtWidgets: what the core needs of a window goes through Avisos, the
// drawing target (plot/canvas.h) and the serial port interface (link/serial_link.h).
#pragma once

#include "link/piso_enlace.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace qx4 {

class Nucleo : public PisoEnlace {
public:
    Nucleo(const QString &carpeta_programa, AlmacenAjustes &ajustes);
    ~Nucleo();
    Nucleo(const Nucleo &) = delete;
    Nucleo &operator=(const Nucleo &) = delete;

    // --- start-up, as far as the core goes ---
    // The one start-up path of the program, the command-line tool, the benchmarks and the test
    // fixtures: CargarTablas, then PrepararSubsistemas, then the recovery of the runs a crash
    // left in journals. False when the program cannot go on (the channel file is missing); the
    // reason has been told through avisos.
    struct Arranque {
        QString programa;            // the executable's path: test files are registered with it
        // Make main/path the test folder (the fallback is created) and recover its journals.
        bool carpeta_ensayos = true;
    };
    // The caller's own steps, run in their places of the start-up order:
    // - tras_tablas: after the tables and settings (the window's texts, a test folder of a
    //   test's own);
    // - ajustar: then, for a caller that changes settings for its own run (the command-line
    //   tool's options win over the settings file). It is handed the rest of the start-up and
    //   calls it once its changes are made; when it does not (bad usage), the start-up ends
    //   there;
    // - antes_de_tabla: after the channel map, before the table's layout (the window's
    //   tooltips, drawing target, geometry and the serial link).
    struct Pasos {
        std::function<void()> tras_tablas;
        std::function<void(const std::function<void()> &seguir)> ajustar;
        std::function<void()> antes_de_tabla;
    };
    bool Arrancar(const Arranque &a, const Pasos &pasos = Pasos());
    bool Arrancar() { return Arrancar(Arranque{}); }
    // First half: presets, colours, the desktop registration of test files (when programa is
    // given), inertia table, settings, channels and language, in the start-up order. Alone for
    // a test of the tables.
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
};

} // namespace qx4
