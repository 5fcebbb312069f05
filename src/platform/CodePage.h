#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The system's ANSI code page: texts for the display reader are converted into
// it and their lengths measured in its bytes; reader numbers are read back
// from it. An installation setting ("codepage" in installation.conf), CP949
// (Korean) by default. Converted with iconv: glibc's CP949 is the Windows
// Korean table.
QString AnsiCodePage();
void SetAnsiCodePage(const QString& name);

// Text → code-page bytes. A character the code page lacks becomes '?'.
QByteArray ToAnsi(const QString& text);
// Code-page bytes → text. A byte sequence the code page cannot read becomes
// U+FFFD; a lead byte cut off at the end is dropped.
QString FromAnsi(const QByteArray& bytes);
// The length of a text in code-page bytes.
int AnsiLength(const QString& text);

} // namespace platform
