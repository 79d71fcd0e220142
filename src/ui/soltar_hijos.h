// Cutting a window's children loose from it before QWidget tears them down.
#pragma once

#include <QObject>

namespace qx4 {

// While a window is destroyed, its focused box loses the focus and reports its edit finished
// (and what that handler writes may report a text change in turn); by then the window's own
// members are gone. Its destructor calls this first, so nothing of the children reaches it.
inline void SoltarHijos(QObject *ventana)
{
    for (QObject *hijo : ventana->findChildren<QObject *>())
        QObject::disconnect(hijo, nullptr, ventana, nullptr);
}

} // namespace qx4
