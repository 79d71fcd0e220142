#include "ui/traduccion_qt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qx4 {

QString CodigoIdiomaQt(const QString &idioma)
{
    const QString nombre = idioma.trimmed();
    if (nombre.isEmpty())
        return {};
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        const auto lengua = QLocale::Language(l);
        if (QLocale::languageToString(lengua).compare(nombre, Qt::CaseInsensitive) != 0)
            continue;
        if (lengua == QLocale::English)
            return {};
        return QLocale(lengua).name().section(u'_', 0, 0);
    }
    return {};
}

bool TraduccionQt(const QString &idioma)
{
    if (!qApp)
        return false;
    // One translator, a child of the application, so a change of language replaces it.
    auto *t = qApp->findChild<QTranslator *>(QStringLiteral("traduccionQt"), Qt::FindDirectChildrenOnly);
    if (t) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    const QString codigo = CodigoIdiomaQt(idioma);
    if (codigo.isEmpty())
        return false;
    t = new QTranslator(qApp);
    t->setObjectName(QStringLiteral("traduccionQt"));
    if (!t->load(QStringLiteral("qtbase_") + codigo, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    return true;
}

} // namespace qx4
