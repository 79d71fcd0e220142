// Registers test files (*.qx4) with the desktop so that opening one starts the program with the
// file's path as its argument. Failures are silent: the program works without it.
#pragma once

#include <QString>

namespace qx4 {

// carpeta_programa: the folder with the executable and quenfield.ico; programa: its full path.
// Elsewhere than Windows, datos is the user's data folder (XDG_DATA_HOME); empty means default.
void AsociarFicheros(const QString &carpeta_programa, const QString &programa, const QString &datos = {});

} // namespace qx4
