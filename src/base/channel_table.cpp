/*
 * Loads the channel table from a text file, writes it back, and works out which matrix column each
 * recorded channel gets. LeerCanales comes first: it fills the per-row arrays and num_canales,
 * which is the last row's index and not a count. MapaCanales then works on those rows and has to
 * run again after a reload, since reading leaves the presence and column arrays as they were.
 * Limit and factor of code "I" are kept in the settings store too, and stored values win over the
 * file.
 */
#include "base/channel_table.h"

#include "base/numbers.h"
#include "base/settings_store.h"
#include "base/text_files.h"

namespace qx4 {

// Exact, case-sensitive match; the first row wins when a code is repeated. The loop includes
// num_canales because that is the last index.
int TablaCanales::LineaDeCodigo(const QString &codigo) const
{
    for (int i = 0; i <= num_canales && i < kMaxCanales; ++i)
        if (codigo_canal[i] == codigo)
            return i;
    return -1;
}

namespace {

// Splits off the next field at the first "|"; a missing separator leaves the rest in this field.
QString campo(QString &resto)
{
    // "2|Power|CV" gives "2" and leaves "Power|CV". Once resto is empty, further calls give an
    // empty text, which Val turns into 0.
    const qsizetype p = resto.indexOf(u'|');
    QString f;
    if (p < 0) {
        f = resto;
        resto.clear();
    } else {
        f = resto.left(p);
        resto.remove(0, p + 1);
    }
    return f;
}

} // namespace

ResultadoCanales LeerCanales(TablaCanales &t, const QString &fichero, const AlmacenAjustes &store)
{
    ResultadoCanales r;
    t.num_canales = 0;
    LecturaTexto lt = LeerAcotado(fichero, kMaxTablaBytes);
    if (!lt.ok) {
        r.mensaje = QStringLiteral("file: CHANNELS.INI not found!");
        return r;
    }
    // The loop below indexes the arrays by line number without a check of its own and relies on
    // the limit passed here.
    const QStringList lineas = LineasLatin1(lt.bytes, kMaxCanales);
    if (lineas.isEmpty()) {
        r.mensaje = QStringLiteral("file: CHANNELS.INI is empty!");
        return r;
    }
    t.linea_canal0 = t.linea_canal1 = t.linea_canal2 = t.linea_canal3 = -1;
    t.linea_canalA = t.linea_canalI = t.linea_canalJ = -1;
    for (int i = 0; i < kMaxCanales; ++i) {
        t.codigo_canal[i].clear();
        t.nombre_canal[i].clear();
        t.unidad_canal[i].clear();
        t.vmax_canal[i] = 0;
        t.factor_canal[i] = 0;
        t.opcion_canal[i] = 0;
    }
    for (int i = 0; i < lineas.size(); ++i) {
        // A line is read up to its end or a comma.
        QString resto = lineas[i];
        const qsizetype coma = resto.indexOf(u',');
        if (coma >= 0)
            resto.truncate(coma);
        t.codigo_canal[i] = campo(resto);
        t.nombre_canal[i] = campo(resto);
        t.unidad_canal[i] = campo(resto);
        // A short line such as "2|Power" is accepted: limit and decimals become 0, and the zero
        // factor is replaced by 0.1 just below.
        t.vmax_canal[i] = float(Val(campo(resto)));
        t.factor_canal[i] = float(Val(campo(resto)));
        t.opcion_canal[i] = CInt(Val(campo(resto)));
        if (t.factor_canal[i] == 0)
            t.factor_canal[i] = 0.1f;
        // With a repeated code the last row takes the role, unlike LineaDeCodigo, which finds the
        // first.
        const QString &c = t.codigo_canal[i];
        if (c == u"0") t.linea_canal0 = i;
        else if (c == u"1") t.linea_canal1 = i;
        else if (c == u"2") t.linea_canal2 = i;
        else if (c == u"3") t.linea_canal3 = i;
        else if (c == u"A") t.linea_canalA = i;
        else if (c == u"J") t.linea_canalJ = i;
        else if (c == u"I") {
            t.linea_canalI = i;
            // The file's own value goes in as the default text, so it stands when the store has no
            // entry. A stored factor that reads as 0 is caught again afterwards.
            t.factor_canal[i] = float(Val(store.GetSetting(QStringLiteral("channels"), QStringLiteral("I_factor"),
                                                           TextoCorto(t.factor_canal[i]))));
            t.vmax_canal[i] = float(Val(store.GetSetting(QStringLiteral("channels"), QStringLiteral("I_vmax"),
                                                         TextoCorto(t.vmax_canal[i]))));
            if (t.factor_canal[i] == 0)
                t.factor_canal[i] = 0.1f;
        }
    }
    t.num_canales = int(lineas.size()) - 1;
    r.ok = true;
    return r;
}

QString LineaCanal(const TablaCanales &t, int i)
{
    // The field order must match the campo calls in LeerCanales. The index is not checked, so it
    // must be 0..40.
    return t.codigo_canal[i] + u'|' + t.nombre_canal[i] + u'|' + t.unidad_canal[i] + u'|' +
           TextoCorto(t.vmax_canal[i]) + u'|' + TextoCorto(t.factor_canal[i]) + u'|' +
           TextoCorto(t.opcion_canal[i]) + u'|';
}

bool EscribirCanales(const TablaCanales &t, const QString &fichero, AlmacenAjustes &store, QString *error)
{
    QStringList lineas;
    for (int i = 0; i <= t.num_canales && i < kMaxCanales; ++i) {
        QString l = LineaCanal(t, i);
        l.replace(u',', u' '); // a comma would end the line for the reader
        lineas << l;
    }
    if (!EscribirLineas(fichero, lineas, error))
        return false;
    // LeerCanales prefers these settings to the file, so without this step an edited limit or
    // factor would revert on the next read. They are saved only once the file has been written.
    if (t.linea_canalI >= 0) {
        store.SaveSetting(QStringLiteral("channels"), QStringLiteral("I_factor"), TextoCorto(t.factor_canal[t.linea_canalI]));
        store.SaveSetting(QStringLiteral("channels"), QStringLiteral("I_vmax"), TextoCorto(t.vmax_canal[t.linea_canalI]));
    }
    return true;
}

// A code counts as recorded when it occurs anywhere in codigos. Columns follow the table's order,
// not that of codigos: with rows 0, 1, 2, A and codigos "A1", row 1 gets column 1, row 2 gets -1,
// row A gets column 2 and the result is 3.
int MapaCanales(TablaCanales &t, const QString &codigos)
{
    // Row 0 is taken whatever codigos says, so d starts at 1 and the result is at least 1.
    t.canal_presente[0] = true;
    t.columna_canal[0] = 0;
    t.columna_canalA = t.columna_canalI = t.columna_canalJ = -1;
    int d = 1;
    const int ultimo = std::min(t.num_canales, kMaxCanales - 1);
    for (int i = 1; i <= ultimo; ++i) {
        const QString &c = t.codigo_canal[i];
        if (!c.isEmpty() && codigos.contains(c)) {
            t.canal_presente[i] = true;
            t.columna_canal[i] = int16_t(d);
            if (c == u"A") t.columna_canalA = d;
            else if (c == u"I") t.columna_canalI = d;
            else if (c == u"J") t.columna_canalJ = d;
            ++d;
        } else {
            t.canal_presente[i] = false;
            t.columna_canal[i] = -1;
        }
    }
    // Rows past the table's end may still hold marks from an earlier, longer table.
    for (int i = ultimo + 1; i < kMaxCanales; ++i) {
        t.canal_presente[i] = false;
        t.columna_canal[i] = -1;
    }
    return d;
}

} // namespace qx4
