// What is wrong with a table file beside the program (channels, inertias, lambda, language)
// before it is read: binary data, a line beyond the readers' limit, a file cut at the size
// bound, no entries at all. Each warning names the file and the line.
#pragma once

#include <QStringList>

namespace qx4 {

// Longest line the table readers keep whole.
constexpr int kMaxLineaTabla = 4096;

// Empty when the file looks like a table (or does not exist: its reader says so).
QStringList RevisarTabla(const QString &path);

} // namespace qx4
