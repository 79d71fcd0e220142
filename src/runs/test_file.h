// Test files (*.qx4): a text header of key=value lines, a "#" byte, the samples in binary.
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace qx4 {

class PisoEnsayos;

// Position of the last folder separator of a path ("/" everywhere, "\" as well on Windows).
qsizetype UltimoSeparador(const QString &path);

// Why a test name cannot be a file name of its own (empty text when it can): empty, a folder
// part, "." or "..", characters that file systems refuse.
QString NombreNoValido(const QString &nombre);

// The test folder used when the configured one cannot be entered: "c:\temp\" on Windows, a
// folder in the user's documents elsewhere (a temporary folder would lose the tests).
QString CarpetaPorDefecto();

// The header of a test file as it stands, for tools that show it.
struct CabeceraFichero {
    bool ok = false;
    QString error;                               // why it could not be read
    QString titulo;                              // the first line
    std::vector<std::pair<QString, QString>> claves; // key (lower case) and value, in file order
    qint64 inicio_datos = 0;                     // offset of the first sample byte
    qint64 tam = 0;                              // file length
};
CabeceraFichero LeerCabecera(const QString &path);

class FicherosEnsayo {
public:
    explicit FicherosEnsayo(PisoEnsayos &n);

    // Largest header the reader looks through for the "#" that ends it.
    static constexpr qint64 kMaxCabecera = qint64(1) << 20;

    QString CabeceraEnsayo() const;
    // Writes the current test; false when it was not written (the user has been told why).
    bool GuardarEnsayo();
    // Reads one file into a new table row and processes it. False when nothing was loaded.
    bool CargarEnsayo(const QString &path);
    void CambiarCarpeta(const QString &texto);
    void AbrirEnsayo(const QString &texto);
    // Save as: the current test under the name (and in the folder) of the chosen file.
    bool GuardarComo(const QString &fichero);
    // Cut the current test at the cursor's time (seconds: the X value of the last cursor
    // read-out) while the cut mode is armed.
    bool CortarEnsayo(double segundos);

    // The file name of a test in the current test folder.
    QString RutaEnsayo(const QString &nombre) const;

    QString titulo_ventana;  // caption of the main window after the last folder change
    QString ultimo_error;    // the last reason a file was not read or written, for tools

private:
    bool Cargar(const QString &path);
    void Fallo(const QString &titulo, const QString &texto);
    PisoEnsayos &n;
};

} // namespace qx4
