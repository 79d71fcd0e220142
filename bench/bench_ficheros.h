// The sample blocks of the benches' test files, after their header: the roller curve, the engine
// rpm it gives at a ratio of 2.45, then one or two extra channels with a slow saw-tooth.
#pragma once

#include <QByteArray>
#include <cstring>
#include <vector>

inline QByteArray BloquesPrueba(const std::vector<float> &rodillo, int extras)
{
    QByteArray b;
    b.reserve(qsizetype(rodillo.size() * 4 * size_t(2 + extras)));
    auto poner = [&](float v) {
        char c[4];
        std::memcpy(c, &v, 4);
        b.append(c, 4);
    };
    for (float v : rodillo)
        poner(v);
    for (float v : rodillo)
        poner(v * 2.45f);
    const int n = int(rodillo.size());
    for (int e = 0; e < extras; ++e)
        for (int i = 0; i < n; ++i)
            poner(e == 0 ? float(300 + i % 400) : float(280 + i % 300));
    return b;
}
