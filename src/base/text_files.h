// Bounded reading and writing of the program's 8-bit text files (Latin-1, CR LF).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qx4 {

// Upper bound for the small text tables beside the program; anything larger is not ours.
constexpr qint64 kMaxTablaBytes = 1 << 20;

struct LecturaTexto {
    bool ok = false;       // the file could be opened
    bool truncado = false; // the file was larger than the bound; only its head was read
    QByteArray bytes;
    QString error;         // the system's description when ok is false
};

// Why the file (or what a link leads to) is no plain file, empty when it is one or is not there.
QString NoRegular(const QString &path);

// Reads at most maxBytes of a plain file; never allocates more than that, never waits on a
// FIFO, never reads a device (ok false, error saying what it is).
LecturaTexto LeerAcotado(const QString &path, qint64 maxBytes = kMaxTablaBytes);

// Lines of a Latin-1 text, split at CR LF, LF or CR; each line cut at maxLine characters.
// The last piece is returned only when it is not empty.
QStringList LineasLatin1(const QByteArray &bytes, int maxLines = -1, int maxLine = 4096);

// Writes a text file whole (or leaves the old one untouched): Latin-1, every line ended by CR LF.
bool EscribirLineas(const QString &path, const QStringList &lines, QString *error);

} // namespace qx4
