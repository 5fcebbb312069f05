#pragma once

#include <QString>

// The port number in force, from a stored or typed port text: for n = 1 to 12,
// when the decimal text of n occurs anywhere in the trimmed text, n is taken,
// so the last match wins ("COM1" gives "1", "COM12" gives "12", "3" gives "3").
// A text holding none of them leaves the current value.
QString ComPortFromPortText(const QString& portText, const QString& current);
