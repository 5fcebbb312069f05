#pragma once

#include <QString>
#include <QStringList>

// The texts of a written spreadsheet, in the order they first occur (the
// header row first).
QStringList SheetStrings(const QString& path);
