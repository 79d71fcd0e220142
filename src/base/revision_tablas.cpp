/*
 * Scans a table file byte by byte and collects warnings, without interpreting its rows. The path
 * is checked first; one pass then tracks the line number, the line's length and whether it holds
 * text. The binary and long-line warnings appear at most once each, at the first place found.
 */
#include "base/revision_tablas.h"

#include "base/text_files.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace qx4 {

QStringList RevisarTabla(const QString &path)
{
    QStringList m;
    const QString raro = NoRegular(path);
    if (!raro.isEmpty()) {
        m << QDir::toNativeSeparators(path) + QStringLiteral(" ") + raro + QStringLiteral("; it is not read.");
        return m;
    }
    if (!QFileInfo(path).isFile())
        return m;
    const LecturaTexto t = LeerAcotado(path);
    if (!t.ok)
        return m;
    const QString nombre = QDir::toNativeSeparators(path);
    int linea = 1, largo = 0, entradas = 0;
    bool binario = false, larga = false, con_texto = false;
    char antes = 0;
    for (const char c : t.bytes) {
        // Keeps the preceding byte so that the LF of a CR LF pair is not counted again: after "a",
        // CR, LF linea is 2, not 3.
        const char previo = std::exchange(antes, c);
        if (c == '\n' || c == '\r') {
            // CR LF, LF and CR each end one line.
            if (!(c == '\n' && previo == '\r'))
                ++linea;
            entradas += con_texto;
            largo = 0;
            con_texto = false;
            continue;
        }
        ++largo;
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters below.
        const auto u = static_cast<unsigned char>(c);
        if (!binario && (u == 0 || (u < 32 && u != '\t' && u != 0x1A))) {
            binario = true;
            m << QStringLiteral("%1, line %2: binary data where text was expected; the table may be wrong")
                     .arg(nombre)
                     .arg(linea);
        }
        if (!larga && largo > kMaxLineaTabla) {
            larga = true;
            m << QStringLiteral("%1, line %2: longer than %3 characters; the rest of the line is not read")
                     .arg(nombre)
                     .arg(linea)
                     .arg(kMaxLineaTabla);
        }
        // A line of blanks alone is not an entry.
        if (u > ' ')
            con_texto = true;
    }
    // Counts a last line that has no line end.
    entradas += con_texto;
    if (t.truncado)
        m << QStringLiteral("%1, line %2: the file is larger than %3 bytes; what follows is not read")
                 .arg(nombre)
                 .arg(linea)
                 .arg(kMaxTablaBytes);
    if (entradas == 0)
        m << QStringLiteral("%1, line 1: the file holds no entries").arg(nombre);
    return m;
}

} // namespace qx4
