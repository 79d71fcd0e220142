/*
 * Holds the decisions behind the test list's dialogs as functions that keep no state between
 * calls. Comments are converted between table and editor form, properties are read from the table,
 * and a new folder is checked step by step before it is made, with the first failure returned as
 * text.
 */
#include "runs/test_dialogs.h"

#include "runs/test_table.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qx4 {

QString ComentarioParaEditor(const QString &celda)
{
    QString r = celda;
    r.replace(u'|', QStringLiteral("\r\n"));
    return r;
}

// A "|" typed by the user is not escaped, so it comes back as a line break when the comment is
// edited again.
QString ComentarioParaTabla(const QString &editor)
{
    QString r = editor;
    // The pair goes first: replaced one by one, CR and LF would turn a single break into "||".
    r.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    r.replace(u'\n', u'|');
    r.replace(u'\r', u'|');
    // Other line and paragraph separators a pasted text may carry.
    r.replace(QChar(0x2028), u'|');
    r.replace(QChar(0x2029), u'|');
    return r;
}

std::vector<std::pair<QString, QString>> PropiedadesEnsayo(const TablaEnsayos &t, int fila)
{
    std::vector<std::pair<QString, QString>> r;
    if (!t.EsFila(fila))
        return r;
    // Row 0 supplies the header of each pair.
    for (int col = 1; col <= kNumColumnas - 2; ++col)
        r.emplace_back(t.Celda(0, col), t.Celda(fila, col));
    return r;
}

ResultadoCarpeta CrearSubcarpeta(const QString &carpeta, const QString &nombre)
{
    ResultadoCarpeta r;
    // Blanks around the name are dropped before the checks, so " runs " makes "runs".
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty()) {
        r.motivo = QStringLiteral("no folder name was given");
        return r;
    }
    // One name inside the listed folder, never a path that leads elsewhere.
    static const QRegularExpression prohibidos(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])"));
    if (limpio == u"." || limpio == u".." || limpio.contains(prohibidos)) {
        r.motivo = QStringLiteral("\"%1\" is not a plain folder name").arg(limpio);
        return r;
    }
    const QFileInfo base(carpeta);
    if (carpeta.isEmpty() || !base.isDir()) {
        r.motivo = QStringLiteral("the folder %1 is not there").arg(QDir::toNativeSeparators(carpeta));
        return r;
    }
    const QString ruta = QDir(carpeta).filePath(limpio);
    if (QFileInfo::exists(ruta)) {
        r.motivo = QStringLiteral("%1 exists already").arg(QDir::toNativeSeparators(ruta));
        return r;
    }
    // mkdir makes one level only, which is why the parent was checked above.
    if (!QDir(carpeta).mkdir(limpio)) {
        r.motivo = QStringLiteral("%1 could not be created").arg(QDir::toNativeSeparators(ruta));
        return r;
    }
    r.ok = true;
    r.ruta = ruta;
    return r;
}

} // namespace qx4
