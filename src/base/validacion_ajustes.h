// Settings that make a run or its evaluation impossible, found at start-up and named, instead
// of surfacing later as an empty run or a power of zero.
#pragma once

#include <QStringList>

namespace qx4 {

struct GlobalState;

// Longest run the settings may ask for: a day at 200 samples per second.
constexpr int32_t kMaxEnsayoTope = 24 * 3600 * 200;

// One text per impossible setting, each naming its section/key, its value and what it breaks.
QStringList AjustesImposibles(const GlobalState &g);

} // namespace qx4
