/*
 * Converts between text and the installation's code-page bytes through iconv, with Convert as the
 * one converting loop. toAnsi feeds it UTF-32LE so that a character the code page lacks is skipped
 * whole as '?', and fromAnsi turns bytes into UTF-8 with U+FFFD for each bad byte. cutToBytes
 * converts one character at a time so that it stops between characters. The free shorthands make a
 * CodePage from the setting at each call.
 */
#include "platform/CodePage.h"

#include "platform/Installation.h"

#include <QtEndian>

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

const QString DefaultCodePage = QStringLiteral("CP949");

// One conversion with iconv; an input sequence that cannot be converted is
// replaced by `replacement` and the conversion goes on with the next unit.
QByteArray Convert(const QByteArray& input, const QByteArray& from, const QByteArray& to,
                   const QByteArray& replacement, int unitSize)
{
    iconv_t cd = iconv_open(to.constData(), from.constData());
    // An unknown code page name gives an empty array, not partial text.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray output;
    QByteArray buffer(4096, Qt::Uninitialized);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    while (inLeft > 0) {
        char* out = buffer.data();
        size_t outLeft = static_cast<size_t>(buffer.size());
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer.constData(), buffer.size() - static_cast<qsizetype>(outLeft));
        if (rc != static_cast<size_t>(-1))
            continue;
        // E2BIG only means the 4096-byte buffer filled; its bytes are already appended, so the
        // loop calls again with an empty buffer.
        if (errno == E2BIG)
            continue;
        if (errno == EINVAL) // incomplete sequence at the end
            break;
        // EILSEQ: skip one unit of input
        output.append(replacement);
        // qMin keeps the skip inside the remaining input.
        const size_t skip = qMin(inLeft, static_cast<size_t>(unitSize));
        in += skip;
        inLeft -= skip;
    }
    char* out = buffer.data();
    size_t outLeft = static_cast<size_t>(buffer.size());
    // The call with no input writes any sequence that returns a stateful encoding to its initial
    // state.
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    output.append(buffer.constData(), buffer.size() - static_cast<qsizetype>(outLeft));
    iconv_close(cd);
    return output;
}

} // namespace

QString AnsiCodePage()
{
    const QString name = InstallationValue(QStringLiteral("codepage"), DefaultCodePage).toString().trimmed();
    // A blank setting falls back to CP949 as a missing one does.
    return name.isEmpty() ? DefaultCodePage : name;
}

void SetAnsiCodePage(const QString& name)
{
    SetInstallationValue(QStringLiteral("codepage"), name);
}

CodePage CodePage::Current()
{
    return CodePage(AnsiCodePage());
}

CodePage::CodePage(QString name) : m_name(std::move(name)) {}

bool CodePage::isKnown() const
{
    iconv_t cd = iconv_open("UTF-8", m_name.toLatin1().constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

QByteArray CodePage::toAnsi(const QString& text) const
{
    // UTF-32 input lets an unconvertible character be skipped as one unit.
    QByteArray utf32;
    const QList<uint> codes = text.toUcs4();
    utf32.reserve(codes.size() * 4);
    for (const uint code : codes) {
        // quint32_le stores each code point little-endian whatever the host order, as UTF-32LE
        // needs.
        const quint32_le little(code);
        utf32.append(reinterpret_cast<const char*>(&little), 4);
    }
    return Convert(utf32, "UTF-32LE", m_name.toLatin1(), "?", 4);
}

QString CodePage::fromAnsi(const QByteArray& bytes) const
{
    const QByteArray utf8 = Convert(bytes, m_name.toLatin1(), "UTF-8", "\xEF\xBF\xBD", 1);
    return QString::fromUtf8(utf8);
}

int CodePage::length(const QString& text) const
{
    // Counts bytes after conversion, so a character the code page lacks counts as its one '?'
    // byte.
    return static_cast<int>(toAnsi(text).size());
}

QByteArray CodePage::cutToBytes(const QString& text, int maxBytes) const
{
    // Characters are added whole while they fit.
    QByteArray kept;
    for (const uint code : text.toUcs4()) {
        // Each character is measured alone: with maxBytes 3 and two double-byte characters, the
        // first takes 2 bytes, the second would make 4, so only the first is kept.
        const QByteArray bytes = toAnsi(QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
        if (kept.size() + bytes.size() > maxBytes)
            break;
        kept += bytes;
    }
    return kept;
}

QByteArray CodePage::fixedWidth(const QString& text, int width) const
{
    QByteArray bytes = cutToBytes(text, width);
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

QByteArray ToAnsi(const QString& text)
{
    return CodePage::Current().toAnsi(text);
}

QString FromAnsi(const QByteArray& bytes)
{
    return CodePage::Current().fromAnsi(bytes);
}

int AnsiLength(const QString& text)
{
    return CodePage::Current().length(text);
}

} // namespace platform
