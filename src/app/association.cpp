#include "app/association.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace qx4 {

#ifdef Q_OS_WIN

void AsociarFicheros(const QString &carpeta_programa, const QString &programa, const QString &)
{
    // Per-user classes: writing the machine-wide root would need administrator rights.
    QSettings reg(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    const QString dir = QDir::toNativeSeparators(carpeta_programa);
    reg.setValue(QStringLiteral(".qx4/."), QStringLiteral("qx4"));
    reg.setValue(QStringLiteral("qx4/."), QStringLiteral("Dyno run (16 bits)"));
    reg.setValue(QStringLiteral("qx4/DefaultIcon/."), dir + QStringLiteral("\\quenfield.ico"));
    reg.setValue(QStringLiteral("qx4/shell/open/command/."),
                 QLatin1Char('"') + QDir::toNativeSeparators(programa) + QStringLiteral("\" \"%1\""));
}

#else

namespace {

// Writes a file only when its content changes; returns true when it was written.
bool escribirSiCambia(const QString &path, const QByteArray &contenido)
{
    QFile viejo(path);
    if (viejo.open(QIODevice::ReadOnly) && viejo.readAll() == contenido)
        return false;
    viejo.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(contenido);
    return f.commit();
}

// A desktop entry's Exec field: quoted, with the characters the format reserves escaped.
QString citarExec(const QString &p)
{
    QString q = p;
    q.replace(u'\\', QLatin1String("\\\\"));
    q.replace(u'"', QLatin1String("\\\""));
    q.replace(u'`', QLatin1String("\\`"));
    q.replace(u'$', QLatin1String("\\$"));
    q.replace(u'%', QLatin1String("%%"));
    return u'"' + q + u'"';
}

} // namespace

void AsociarFicheros(const QString &carpeta_programa, const QString &programa, const QString &datos)
{
    const QString base = datos.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        : datos;
    if (base.isEmpty())
        return;
    // The desktop entry and the MIME type ship beside the program as templates.
    QFile plantillaEntrada(QDir(carpeta_programa).filePath(QStringLiteral("veltramox.desktop")));
    QFile plantillaMime(QDir(carpeta_programa).filePath(QStringLiteral("veltramox-qx4.xml")));
    if (!plantillaEntrada.open(QIODevice::ReadOnly) || !plantillaMime.open(QIODevice::ReadOnly))
        return;
    const QString icono = QDir(carpeta_programa).filePath(QStringLiteral("quenfield.ico"));
    QString entrada = QString::fromUtf8(plantillaEntrada.read(64 * 1024));
    entrada.replace(QLatin1String("@PROGRAM@"), citarExec(programa));
    entrada.replace(QLatin1String("@ICON@"), icono);
    const QByteArray mime = plantillaMime.read(64 * 1024);
    const QString apps = QDir(base).filePath(QStringLiteral("applications"));
    const QString mimeDir = QDir(base).filePath(QStringLiteral("mime"));
    const bool d = escribirSiCambia(QDir(apps).filePath(QStringLiteral("veltramox-qx4.desktop")), entrada.toUtf8());
    const bool m = escribirSiCambia(QDir(mimeDir).filePath(QStringLiteral("packages/veltramox-qx4.xml")), mime);
    // Refresh the desktop's caches only when something changed, and never wait for them.
    if (m && !QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        QProcess::startDetached(QStringLiteral("update-mime-database"), {mimeDir});
    if (d && !QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
        QProcess::startDetached(QStringLiteral("update-desktop-database"), {apps});
}

#endif

} // namespace qx4
