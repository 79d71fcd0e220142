// Writing an output file without destroying what it should not: a regular file is replaced
// only once the new one is complete; a character device or a FIFO is written in place, never
// replaced by a file; a block device, a socket or a folder is refused.
#pragma once

#include <QByteArray>
#include <QString>

namespace qx4 {

// False (and *error naming the file and the cause) when nothing was written.
bool EscribirSalida(const QString &fichero, const QByteArray &bytes, QString *error = nullptr);

// Both names reach the same file (the same path, a link to it, a hard link).
bool MismoFichero(const QString &a, const QString &b);

// The text of a system error number, for messages that would otherwise say "Unknown error".
QString TextoErrorSistema(int numero);

} // namespace qx4
