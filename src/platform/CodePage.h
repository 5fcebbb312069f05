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

// The code page as one operation uses it: the setting is read once, when the
// value is made, not at every conversion (a dialog checks lengths at each key).
class CodePage {
public:
    // The installation's code page as set now.
    static CodePage Current();
    explicit CodePage(QString name);

    const QString& name() const { return m_name; }
    // False when iconv does not know the name.
    bool isKnown() const;

    QByteArray toAnsi(const QString& text) const;
    QString fromAnsi(const QByteArray& bytes) const;
    int length(const QString& text) const;
    // The text's bytes cut to at most maxBytes at a character boundary, so no
    // double-byte character is split.
    QByteArray cutToBytes(const QString& text, int maxBytes) const;
    // The same, padded with zero bytes to exactly width bytes.
    QByteArray fixedWidth(const QString& text, int width) const;

private:
    QString m_name;
};

// Shorthands that read the setting at each call.
// Text → code-page bytes. A character the code page lacks becomes '?'.
QByteArray ToAnsi(const QString& text);
// Code-page bytes → text. A byte sequence the code page cannot read becomes
// U+FFFD; a lead byte cut off at the end is dropped.
QString FromAnsi(const QByteArray& bytes);
// The length of a text in code-page bytes.
int AnsiLength(const QString& text);

} // namespace platform
