// Qt's own texts (the Yes/No/OK/Cancel of message boxes, the file and print dialogs) in the
// language of the language file, from the translations Qt ships.
#pragma once

#include <QString>

namespace qx4 {

// The Qt language code ("es") of a language file's name ("Spanish"); empty when Qt knows no
// such language or it is English, Qt's own.
QString CodigoIdiomaQt(const QString &idioma);
// Installs Qt's translation for the language (replacing the one installed before); false when
// Qt ships none for it, and Qt then speaks English.
bool TraduccionQt(const QString &idioma);

} // namespace qx4
