/*
 * Works out, from the executable's folder, where data files and the gauge library may lie.
 * CarpetaCon searches for one file, trying the program's folder ahead of a list such as the one
 * CarpetasDatos builds. Nothing is remembered between calls, so each one looks at the disk as it
 * is then.
 */
#include "base/data_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Paths from the installed bin folder to the data and library folders, set by the build from
// the install layout; the defaults are the usual one.
#ifndef QX4_DATOS_RELATIVOS
#define QX4_DATOS_RELATIVOS "../share/veltramox"
#endif
#ifndef QX4_BIBLIOTECA_RELATIVA
#define QX4_BIBLIOTECA_RELATIVA "../lib/veltramox"
#endif

namespace qx4 {

namespace {

const QString kTablaMarca = QStringLiteral("channels.ini");

QString Limpia(const QString &carpeta, const char *relativa)
{
    // cleanPath works on the text alone, turning /opt/x/bin/../share/veltramox into
    // /opt/x/share/veltramox; the folder need not exist.
    return QDir::cleanPath(QDir(carpeta).filePath(QString::fromUtf8(relativa)));
}

} // namespace

QString CarpetaDatosInstalada(const QString &carpeta_programa)
{
    return Limpia(carpeta_programa, QX4_DATOS_RELATIVOS);
}

QStringList CarpetasDatos(const QString &carpeta_programa)
{
    QStringList r;
    const QString instalada = CarpetaDatosInstalada(carpeta_programa);
    if (QFileInfo(instalada).isDir())
        r << instalada;
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!usuario.isEmpty()) {
        const QString propia = QDir(usuario).filePath(QStringLiteral("veltramox"));
        if (QFileInfo(propia).isDir() && !r.contains(propia))
            r << propia;
    }
    return r;
}

QStringList CarpetasBiblioteca(const QString &carpeta_programa)
{
    // Neither folder is checked for existence here, unlike in CarpetasDatos.
    return {carpeta_programa, Limpia(carpeta_programa, QX4_BIBLIOTECA_RELATIVA)};
}

bool ProgramaInstalado(const QString &carpeta_programa)
{
    // The first test rules out a build folder even when an installed data folder lies beside it.
    return !QFileInfo::exists(QDir(carpeta_programa).filePath(kTablaMarca))
        && QFileInfo::exists(QDir(CarpetaDatosInstalada(carpeta_programa)).filePath(kTablaMarca));
}

QString CarpetaCon(const QString &fichero, const QString &carpeta_programa, const QStringList &carpetas)
{
    // filePath returns an absolute fichero unchanged, so an existing absolute path ends the search
    // here.
    if (QFileInfo::exists(QDir(carpeta_programa).filePath(fichero)))
        return carpeta_programa;
    for (const QString &c : carpetas)
        if (QFileInfo::exists(QDir(c).filePath(fichero)))
            return c;
    return carpeta_programa;
}

} // namespace qx4
