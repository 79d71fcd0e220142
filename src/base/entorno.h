// What every subsystem shares: the program's folders, its settings store and settings, the
// channel, language, colour and lookup tables, the working matrix of the test being recorded or
// processed, and the way to tell the user something (Avisos). The core object (app/core.h) is one
// of these plus the subsystems it owns; a subsystem receives this and references to the parts
// below it that it uses, never the core object.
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
#include <cstdint>
#include <functional>

namespace qx4 {

class AlmacenAjustes;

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

class Entorno {
public:
    Entorno(const QString &carpeta_programa, AlmacenAjustes &ajustes);
    Entorno(const Entorno &) = delete;
    Entorno &operator=(const Entorno &) = delete;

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

    // --- the working matrix of the test being recorded or processed ---
    Muestras muestras;
    int32_t num_muestras = 0;

    // A message box with a language text (or a fixed text when indice is 0).
    void Aviso(int indice, Icono icono, const QString &titulo = QStringLiteral("Veltramox"));
    bool Preguntar(int indice, Icono icono, const QString &titulo = QStringLiteral("Veltramox"));
    void Estado(int panel, const QString &texto);
    const QString &T(int indice) const { return idioma.Texto(indice); }
    // A data file of the program: in the program's folder, else in the first of carpetas_datos
    // that holds it; the program's folder when none does.
    QString RutaPrograma(const QString &fichero) const;
    QString CarpetaDe(const QString &fichero) const;

protected:
    ~Entorno() = default;
};

} // namespace qx4
