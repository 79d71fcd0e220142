// Shared by the table fuzz targets: the input written as a file in a scratch folder, since the
// readers take their tables from the program's folder.
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

inline QTemporaryDir &CarpetaFuzz()
{
    static QTemporaryDir dir;
    return dir;
}

inline QByteArray EscribirEntrada(const char *nombre, const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QFile f(CarpetaFuzz().filePath(QLatin1String(nombre)));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return bytes;
}
