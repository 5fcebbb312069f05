#pragma once

#include <QString>

namespace platform {

// The width of a text in character cells, as a fixed-width display shows it:
// wide characters (Hangul, CJK) take two cells, others one.
int DisplayCells(const QString& text);

} // namespace platform
