// The acquisition unit types a run is recorded from end to end, as the rows of a _data() table
// with the column "tipo": type 1 and type 3 (50 samples a second) and type 4 (200), the types
// whose frames and rates differ.
#pragma once

#include <QTest>

namespace qx4test {

inline void FilasTipoEquipo()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("type 1") << 1;
    QTest::newRow("type 3") << 3;
    QTest::newRow("type 4") << 4;
}

} // namespace qx4test
