// Whether a box holds a number at all: Val reads "abc" as 0, which must not pass for a value
// typed on purpose.
#pragma once

#include <QString>

namespace qx4 {

// A plain decimal number: optional sign, digits, at most one point (what the numeric key
// filter lets through); blanks around it are allowed.
bool EsNumero(const QString &texto);

} // namespace qx4
