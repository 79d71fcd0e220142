// The pictures of the main window, drawn here so that no icon theme is needed: the eleven
// toolbar buttons, the connection pictures of the status bar and the table's selection marker.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace qx4 {

// Toolbar button 0..10.
QIcon IconoBoton(int indice);
// picConectado / picDesconectado.
QPixmap PicConexion(bool conectado, int lado = 20);
// The marker of a test drawn on the curve area.
QPixmap PicSeleccion(int lado = 16);

} // namespace qx4
