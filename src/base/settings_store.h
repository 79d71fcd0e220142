// The per-user settings store: text values addressed by application "QX4", section and key.
// The registry on Windows, an INI file in the user's configuration folder elsewhere
// (XDG_CONFIG_HOME honoured). This class is the only one that touches QSettings.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace qx4 {

class AlmacenAjustes {
public:
    // The user's own store.
    AlmacenAjustes();
    // A store in a given INI file (tests, tools that are told where the settings live).
    explicit AlmacenAjustes(const QString &iniPath);
    ~AlmacenAjustes();
    AlmacenAjustes(const AlmacenAjustes &) = delete;
    AlmacenAjustes &operator=(const AlmacenAjustes &) = delete;

    QString GetSetting(const QString &section, const QString &key, const QString &def = {}) const;
    void SaveSetting(const QString &section, const QString &key, const QString &value);
    bool Contiene(const QString &section, const QString &key) const;
    QStringList Claves(const QString &section) const;
    void Sincronizar();
    QString Ubicacion() const;
    // Removes a whole section with its keys.
    void BorrarSeccion(const QString &section);
    // Keeps a copy of the whole store beside it (an INI file; the registry is copied key by key
    // into an INI file in the user's application data), then empties the store. Returns where
    // the copy is, empty when it could not be written: then nothing is deleted.
    QString CopiarYBorrarTodo();

private:
    std::unique_ptr<QSettings> s_;
};

} // namespace qx4
