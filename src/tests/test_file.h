// Test files (*.qx4): a text header of key=value lines, a "#" byte, the samples in binary.
#pragma once

#include <QString>

namespace qx4 {

class Nucleo;

class FicherosEnsayo {
public:
    explicit FicherosEnsayo(Nucleo &n);

    QString CabeceraEnsayo() const;
    // Writes the current test; false when it was not written (the user has been told why).
    bool GuardarEnsayo();
    // Reads one file into a new table row and processes it. False when nothing was loaded.
    bool CargarEnsayo(const QString &path);
    void CambiarCarpeta(const QString &texto);
    void AbrirEnsayo(const QString &texto);

private:
    Nucleo &n;
};

} // namespace qx4
