/*
 * Loads the two "number|text" tables and answers lookups in them. Both loaders split the file
 * through leerFilas and convert the columns themselves. The lookups take the first row that
 * reaches the value, in file order and without sorting, so the rows must stand in ascending order.
 */
#include "base/lookup_tables.h"

#include "base/language.h"
#include "base/numbers.h"
#include "base/text_files.h"
#include "base/textos.h"

#include <QDir>

namespace qx4 {

namespace {

// Rows "number|text", at most 41 of them.
bool leerFilas(const QString &fichero, QStringList *izq, QStringList *der)
{
    LecturaTexto lt = LeerAcotado(fichero, kMaxTablaBytes);
    if (!lt.ok)
        return false;
    // Each line adds one item to both lists, an empty one when "|" is missing, so the callers can
    // index the second list by the size of the first.
    for (const QString &l : LineasLatin1(lt.bytes, kMaxFilasTabla)) {
        const qsizetype p = l.indexOf(u'|');
        *izq << (p < 0 ? l : l.left(p));
        *der << (p < 0 ? QString() : l.mid(p + 1));
    }
    return true;
}

} // namespace

QString CargarInercias(TablaInercias &t, const QString &carpeta)
{
    t.filas.clear();
    QStringList a, b;
    if (!leerFilas(QDir(carpeta).filePath(QStringLiteral("inertia.ini")), &a, &b))
        return QStringLiteral("file: INERTIA.INI not found!");
    for (int i = 0; i < a.size(); ++i)
        t.filas.emplace_back(float(Val(a[i])), float(Val(b[i])));
    return {};
}

QString CargarLambdas(TablaLambdas &t, const QString &carpeta, const Idioma &idioma)
{
    t.filas.clear();
    QStringList a, b;
    if (!leerFilas(QDir(carpeta).filePath(QStringLiteral("lambda.ini")), &a, &b))
        return QStringLiteral("file: LAMBDA.INI not found!");
    for (int i = 0; i < a.size(); ++i) {
        QString etiqueta = b[i];
        // The words are translated once, at loading; after a change of language the table must be
        // loaded again.
        etiqueta.replace(QLatin1String("LEAN"), idioma.Texto(txt::kWordLean));
        etiqueta.replace(QLatin1String("RICH"), idioma.Texto(txt::kWordRich));
        t.filas.emplace_back(float(Val(a[i])), etiqueta);
    }
    return {};
}

QString InerciaMotor(const TablaInercias &t, double cc)
{
    for (const auto &f : t.filas)
        if (f.first >= cc)
            return TextoCorto(f.second);
    return {};
}

QString EtiquetaLambda(const TablaLambdas &t, double x)
{
    if (t.filas.empty())
        return {};
    // With bounds 0.5 and 1.5, x = 1 takes the second label, and so does x = 2 through the
    // fallback below.
    for (const auto &f : t.filas)
        if (f.first >= x)
            return f.second;
    return t.filas.back().second;
}

} // namespace qx4
