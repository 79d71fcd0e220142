// A control shows a text of the language table: it keeps the caption it was designed with and
// carries the table index in "Tag", which AplicarTextos reads when its window loads and when the
// language changes.
#pragma once

#include <QObject>

namespace qx4 {

template <class W> W *ConTag(W *w, int tag)
{
    w->setProperty("Tag", tag);
    return w;
}

} // namespace qx4
