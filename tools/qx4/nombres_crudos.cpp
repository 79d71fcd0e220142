/*
 * Compares each argument's raw bytes with what Qt's decoding gives back and, where they differ and
 * name an existing file, puts a symbolic link in place of the argument. The links live in dir, so
 * the caller must keep it alive while it uses args. On systems other than Unix the arguments stay
 * as they are.
 */
#include "nombres_crudos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <climits>
#include <unistd.h>
#endif

void AbrirNombresCrudos(int argc, char **argv, QStringList &args, QTemporaryDir &dir, QHash<QString, QString> *mostrar)
{
#ifdef Q_OS_UNIX
    // Arguments are paired by position alone, so lists of unequal length cannot be matched.
    if (argc - 1 != args.size())
        return;
    for (int k = 0; k < args.size(); ++k) {
        const QByteArray crudo(argv[k + 1]);
        if (QFile::encodeName(args[k]) == crudo || ::access(crudo.constData(), F_OK) != 0 || !dir.isValid())
            continue;
        QByteArray destino = crudo;
        // A relative link target is resolved from the link's own folder, so the working directory
        // goes in front.
        if (!destino.startsWith('/')) {
            char cwd[PATH_MAX];
            if (!::getcwd(cwd, sizeof cwd))
                continue;
            destino = QByteArray(cwd) + '/' + destino;
        }
        // The link has the name as decoded (the test's name and extension come from it), in a
        // folder of its own per argument.
        const QString carpeta = dir.filePath(QString::number(k));
        if (!QDir().mkpath(carpeta))
            continue;
        const QString enlace = QDir(carpeta).filePath(QFileInfo(args[k]).fileName());
        if (::symlink(destino.constData(), QFile::encodeName(enlace).constData()) != 0)
            continue;
        if (mostrar)
            mostrar->insert(enlace, args[k]);
        // Reached only once the link exists; an argument that failed a step above keeps its
        // decoded name.
        args[k] = enlace;
    }
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    Q_UNUSED(args);
    Q_UNUSED(dir);
    Q_UNUSED(mostrar);
#endif
}
