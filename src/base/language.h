// The language table: every user-visible text by index, from <language>.lan in the program's
// folder, plus display names for the channels. Windows carry their index in the property "Tag".
#pragma once

#include <QString>
#include <array>

class QObject;

namespace qx4 {

struct TablaCanales;

constexpr int kMaxTextos = 250;

struct Idioma {
    std::array<QString, kMaxTextos + 1> textos; // 1..250; 0 is never filled
    int entradas_ignoradas = 0;                 // text lines beyond entry 250

    const QString &Texto(int i) const
    {
        static const QString vacio;
        return (i >= 0 && i <= kMaxTextos) ? textos[i] : vacio;
    }
    // The text without its tooltip part and without "~".
    QString Caption(int i) const;
};

struct ResultadoIdioma {
    bool ok = false;
    QString mensaje;
};

// Reads a language file into the table and renames the channels it lists. A file that cannot
// be opened leaves the table as it was and says "file: <NAME>.LAN not found!".
ResultadoIdioma LeerIdioma(Idioma &idioma, TablaCanales &canales, const QString &carpeta,
                           const QString &nombre);

// Puts the table's texts onto a window and its children by their "Tag" property: the window
// title, then caption and tooltip ("caption~tooltip") of every tagged child that has them.
void AplicarTextos(const Idioma &idioma, QObject *form);

} // namespace qx4
