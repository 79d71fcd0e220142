// What the small dialogs of the test list decide, without their widgets: the comment editor's
// text, the properties of a listed test, and a new sub-folder of the folder chooser.
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace qx4 {

class TablaEnsayos;

// A comment as the table keeps it (lines joined by "|") and as the editor shows it (one line
// per line, CR LF between them), both ways.
QString ComentarioParaEditor(const QString &celda);
// Any line break the editor gives (CR LF, LF or CR) becomes "|".
QString ComentarioParaTabla(const QString &editor);

// The properties of the test in table row fila: one (header, value) pair for each of the
// columns 1 to 28. Empty when the row holds no test.
std::vector<std::pair<QString, QString>> PropiedadesEnsayo(const TablaEnsayos &t, int fila);

struct ResultadoCarpeta {
    bool ok = false;
    QString ruta;   // the folder made, when ok
    QString motivo; // why not, otherwise
};

// Makes the sub-folder nombre inside carpeta. The name is one plain folder name: no separator,
// not "." or "..", not empty, and the folder must not exist yet.
ResultadoCarpeta CrearSubcarpeta(const QString &carpeta, const QString &nombre);

} // namespace qx4
