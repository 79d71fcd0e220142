// Where the program's data files (channels.ini, inertia.ini, lambda.ini, the .lan files,
// logo.gif) and its gauge library are looked for.
//
// A build runs from its bin folder, which holds everything. An installed program lives in
// PREFIX/bin and finds its data in PREFIX/share/veltramox and libqxgauge in PREFIX/lib/veltramox,
// both found from the executable's folder, so an installation can be moved as a whole.
// The user's copies (veltramox in the user's data folder, ~/.local/share/veltramox) come last.
#pragma once

#include <QString>
#include <QStringList>

namespace qx4 {

// The installed data folder beside a program folder (PREFIX/bin -> PREFIX/share/veltramox).
QString CarpetaDatosInstalada(const QString &carpeta_programa);
// The folders searched after the program's own one: the installed data folder, then the
// user's copies. Folders that do not exist are left out.
QStringList CarpetasDatos(const QString &carpeta_programa);
// The folders searched for libqxgauge: the program's own folder, then the installed library
// folder (PREFIX/lib/veltramox).
QStringList CarpetasBiblioteca(const QString &carpeta_programa);
// True for a program that runs from an installation: its folder holds no tables of its own and
// the installed data folder beside it holds them. A build folder's bin holds the tables.
bool ProgramaInstalado(const QString &carpeta_programa);
// The first of carpeta_programa and then carpetas that holds fichero; carpeta_programa when
// none does (so that a message names the program's folder).
QString CarpetaCon(const QString &fichero, const QString &carpeta_programa, const QStringList &carpetas);

} // namespace qx4
