/*
 * Fills the text table from a .lan file and puts its entries onto a window. LeerIdioma comes
 * first: lines before the first "#" line fill the table by their order, lines after it rename
 * channels by their code. AplicarTextos then visits the window and its descendants and uses each
 * one's Tag as an index into that table.
 */
#include "base/language.h"

#include "base/channel_table.h"
#include "base/text_files.h"

#include <QDir>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace qx4 {

QString Idioma::Caption(int i) const
{
    QString t = Texto(i);
    const qsizetype p = t.indexOf(u'~');
    if (p >= 0)
        t.truncate(p);
    return t;
}

ResultadoIdioma LeerIdioma(Idioma &idioma, TablaCanales &canales, const QString &carpeta, const QString &nombre)
{
    ResultadoIdioma r;
    const QString fichero = QDir(carpeta).filePath(nombre + QStringLiteral(".lan"));
    const QString no_hallado = QStringLiteral("file: ") + nombre.toUpper() + QStringLiteral(".LAN not found!");
    // The language name comes from the settings: it must name a file in the program's folder.
    if (nombre.isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\') || nombre.contains(QLatin1String(".."))) {
        r.mensaje = no_hallado;
        return r;
    }
    LecturaTexto lt = LeerAcotado(fichero, kMaxTablaBytes);
    if (!lt.ok) {
        r.mensaje = no_hallado;
        return r;
    }
    // Refused before the table is touched, so that a cut file cannot replace just part of the
    // texts.
    if (lt.truncado) {
        r.mensaje = QStringLiteral("file: ") + nombre.toUpper() + QStringLiteral(".LAN is too large!");
        return r;
    }
    const QByteArray &b = lt.bytes;
    int entrada = 0;
    bool seccion_canales = false;
    // Only this counter starts afresh: entries that the file does not reach keep the text they
    // had.
    idioma.entradas_ignoradas = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype fin = b.indexOf("\r\n", start);
        if (fin < 0)
            break; // text after the last CR LF is not used
        const QString linea = QString::fromLatin1(b.constData() + start, fin - start);
        start = fin + 2;
        if (linea.startsWith(u'#')) {
            seccion_canales = true;
            continue;
        }
        const qsizetype p = linea.indexOf(u';');
        if (p < 0)
            continue;
        const QString texto = linea.mid(p + 1);
        if (!seccion_canales) {
            // The n-th line with a semicolon becomes entry n; what stands before the semicolon is
            // not read here. Inserting or removing such a line therefore shifts every later text.
            ++entrada;
            if (entrada <= kMaxTextos)
                idioma.textos[entrada] = texto;
            else
                ++idioma.entradas_ignoradas;
        } else {
            // The code must match exactly, case and blanks included. There is no break after a
            // match, so channels that share a code all get the name.
            const QString codigo = linea.left(p);
            for (int i = 0; i <= canales.num_canales && i < kMaxCanales; ++i)
                if (canales.codigo_canal[i] == codigo)
                    canales.nombre_canal[i] = texto;
        }
    }
    r.ok = true;
    return r;
}

namespace {

bool ponerPropiedad(QObject *o, const char *nombre, const QString &valor)
{
    // setProperty with an undeclared name would quietly add a dynamic property. Asking the
    // meta-object first gives the false that lets aplicarControl go on from "text" to "title".
    const int idx = o->metaObject()->indexOfProperty(nombre);
    if (idx < 0 || !o->metaObject()->property(idx).isWritable())
        return false;
    o->setProperty(nombre, valor);
    return true;
}

void aplicarControl(const Idioma &idioma, QObject *o)
{
    bool ok = false;
    // An object without Tag yields an invalid QVariant, so ok is false and the object keeps its
    // texts.
    const int tag = o->property("Tag").toInt(&ok);
    if (!ok)
        return;
    const QString &t = idioma.Texto(tag);
    const qsizetype p = t.indexOf(u'~');
    const QString caption = p >= 0 ? t.left(p) : t;
    const QString tooltip = p >= 0 ? t.mid(p + 1) : QString();
    if (!caption.isEmpty()) {
        // Buttons, labels, check boxes and actions have "text"; frames and menus have "title".
        if (!ponerPropiedad(o, "text", caption))
            ponerPropiedad(o, "title", caption);
    }
    if (!tooltip.isEmpty())
        ponerPropiedad(o, "toolTip", tooltip);
}

} // namespace

void AplicarTextos(const Idioma &idioma, QObject *form)
{
    if (!form)
        return;
    bool ok = false;
    const int tag = form->property("Tag").toInt(&ok);
    if (ok)
        ponerPropiedad(form, "windowTitle", idioma.Texto(tag));
    const auto hijos = form->findChildren<QObject *>();
    for (QObject *o : hijos)
        aplicarControl(idioma, o);
}

} // namespace qx4
