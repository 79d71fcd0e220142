// A fresh core for each test: its own settings file, the program-folder tables of the source
// tree, a test folder in a temporary directory.
#pragma once

#include "app/core.h"
#include "app/settings_store.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "tests/test_file.h"
#include "tests/test_table.h"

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

struct Banco {
    QTemporaryDir dir;
    std::unique_ptr<qx4::AlmacenAjustes> ajustes;
    std::unique_ptr<qx4::Nucleo> n;
    QString carpeta; // the test folder, with its trailing separator

    // ini: settings file contents (INI sections), applied before the tables are loaded.
    explicit Banco(const QByteArray &ini = QByteArray())
    {
        const QString fichero = dir.filePath(QStringLiteral("settings.ini"));
        Escribir(fichero, ini);
        ajustes = std::make_unique<qx4::AlmacenAjustes>(fichero);
        n = std::make_unique<qx4::Nucleo>(QStringLiteral(QX4_DATA_DIR), *ajustes);
        n->CargarTablas();
        n->unidades->ActualizarUnidades();
        qx4::MapaCanales(n->canal, n->g.canales);
        n->tabla->DisponerTabla();
        n->unidades->UnidadesTabla();
        QDir().mkpath(dir.filePath(QStringLiteral("tests")));
        n->ficheros->CambiarCarpeta(dir.filePath(QStringLiteral("tests")));
        carpeta = n->g.path;
        n->avisos->registro.clear();
    }
    QString Ruta(const QString &nombre) const { return QDir(carpeta).filePath(nombre); }
    qx4::TablaEnsayos &t() { return *n->tabla; }
    QString Celda(int fila, int col) const { return n->tabla->Celda(fila, col); }
};

} // namespace banco
