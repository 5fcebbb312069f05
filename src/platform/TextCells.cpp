/*
 * Counts display cells: each UTF-16 unit from U+1100 up counts two.
 */
#include "platform/TextCells.h"

namespace platform {

int DisplayCells(const QString& text)
{
    int cells = 0;
    for (const QChar ch : text)
        cells += ch.unicode() >= 0x1100 ? 2 : 1;
    return cells;
}

} // namespace platform
