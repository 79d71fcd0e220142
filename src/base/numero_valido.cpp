/*
 * Matches the trimmed text against one pattern: "5." and ".5" pass, "." and "1e3" fail.
 */
#include "base/numero_valido.h"

#include <QRegularExpression>

namespace qx4 {

bool EsNumero(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return re.match(texto.trimmed()).hasMatch();
}

} // namespace qx4
