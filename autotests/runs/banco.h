// A fresh core for each test: its own settings file, the program-folder tables of the source
// tree, a test folder in a temporary directory.
#pragma once

#include "app/core.h"
#include "nucleo_fixture.h"
#include "base/settings_store.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace banco {

inline void Escribir(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

inline QByteArray Leer(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline QByteArray Single(float v)
{
    QByteArray b(4, 0);
    quint32 u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i)
        b[i] = char((u >> (8 * i)) & 0xFF);
    return b;
}

inline QByteArray Entero16(int v)
{
    QByteArray b(2, 0);
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}

struct Banco : NucleoPrueba {
    std::unique_ptr<qx4::Nucleo> &n = nucleo;

    // ini: settings file contents (INI sections), applied before the tables are loaded.
    explicit Banco(const QByteArray &ini = QByteArray()) : NucleoPrueba(ini) {}
    QString Ruta(const QString &nombre) const { return QDir(carpeta).filePath(nombre); }
    qx4::TablaEnsayos &t() { return *n->tabla; }
    QString Celda(int fila, int col) const { return n->tabla->Celda(fila, col); }
};

} // namespace banco
