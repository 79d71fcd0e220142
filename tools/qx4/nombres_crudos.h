// File names the system cannot spell in Unicode (bytes that are not UTF-8 on a UTF-8 system)
// still open: Qt decodes such an argument lossily, so the tool reaches the file through a link
// whose name it can spell.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QTemporaryDir;

// args[k] is argv[k + 1] as Qt decoded it. An argument that names an existing file under bytes
// the decoding lost is replaced by a link in dir to that file; *mostrar maps each link back to
// the name as decoded, for the output.
void AbrirNombresCrudos(int argc, char **argv, QStringList &args, QTemporaryDir &dir, QHash<QString, QString> *mostrar);
