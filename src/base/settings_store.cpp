/*
 * Passes text settings to and from a single QSettings object, which either constructor creates and
 * every other method shares. Values are addressed as section/key, so callers never build the path
 * themselves. Writes may stay in memory until a sync, which is why the copy-and-empty operation
 * syncs before it copies and again after it clears.
 */
#include "base/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace qx4 {

AlmacenAjustes::AlmacenAjustes()
{
#ifdef Q_OS_WIN
    // Where the classic GetSetting/SaveSetting calls keep an application's settings.
    s_ = std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\QX4"),
        QSettings::NativeFormat);
#else
    s_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("QX4"), QStringLiteral("QX4"));
#endif
}

AlmacenAjustes::AlmacenAjustes(const QString &iniPath)
    : s_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

AlmacenAjustes::~AlmacenAjustes() = default;

QString AlmacenAjustes::GetSetting(const QString &section, const QString &key, const QString &def) const
{
    // Only a missing key gives an invalid QVariant, so a stored empty text comes back empty, not
    // as def.
    const QVariant v = s_->value(section + u'/' + key);
    if (!v.isValid())
        return def;
    // A value written as a list by another tool still reads as text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

void AlmacenAjustes::SaveSetting(const QString &section, const QString &key, const QString &value)
{
    s_->setValue(section + u'/' + key, value);
}

bool AlmacenAjustes::Contiene(const QString &section, const QString &key) const
{
    return s_->contains(section + u'/' + key);
}

QStringList AlmacenAjustes::Claves(const QString &section) const
{
    // The group prefixes every later key until endGroup, so the two calls must stay paired. Keys
    // come back without the section: main/dientes is listed as dientes under main.
    s_->beginGroup(section);
    QStringList k = s_->childKeys();
    s_->endGroup();
    return k;
}

void AlmacenAjustes::Sincronizar() { s_->sync(); }

QString AlmacenAjustes::Ubicacion() const { return s_->fileName(); }

void AlmacenAjustes::BorrarSeccion(const QString &section)
{
    // QSettings::remove with an empty name would delete every key in the store.
    if (!section.isEmpty())
        s_->remove(section);
}

QString AlmacenAjustes::CopiarYBorrarTodo()
{
    s_->sync();
    QString copia;
    if (s_->format() == QSettings::IniFormat) {
        copia = s_->fileName() + QStringLiteral(".bak");
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(copia);
        // A store that was never written has no file yet: an empty copy says so.
        const bool ok = QFile::exists(s_->fileName()) ? QFile::copy(s_->fileName(), copia)
                                                       : [&] {
                                                             QFile f(copia);
                                                             return f.open(QIODevice::WriteOnly);
                                                         }();
        if (!ok)
            return {};
    } else {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QDir().mkpath(dir);
        copia = QDir(dir).filePath(QStringLiteral("QX4.ini.bak"));
        QFile::remove(copia);
        QSettings bak(copia, QSettings::IniFormat);
        for (const QString &k : s_->allKeys())
            bak.setValue(k, s_->value(k));
        // setValue only buffers; the sync makes status() reflect the actual write before the store
        // is cleared.
        bak.sync();
        if (bak.status() != QSettings::NoError)
            return {};
    }
    s_->clear();
    s_->sync();
    return copia;
}

} // namespace qx4
