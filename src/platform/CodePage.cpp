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
        if (errno == E2BIG)
            continue;
        if (errno == EINVAL) // incomplete sequence at the end
            break;
        // EILSEQ: skip one unit of input
        output.append(replacement);
        const size_t skip = qMin(inLeft, static_cast<size_t>(unitSize));
        in += skip;
        inLeft -= skip;
    }
    char* out = buffer.data();
    size_t outLeft = static_cast<size_t>(buffer.size());
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    output.append(buffer.constData(), buffer.size() - static_cast<qsizetype>(outLeft));
    iconv_close(cd);
    return output;
}

} // namespace

QString AnsiCodePage()
{
    const QString name = InstallationValue(QStringLiteral("codepage"), DefaultCodePage).toString().trimmed();
    return name.isEmpty() ? DefaultCodePage : name;
}

void SetAnsiCodePage(const QString& name)
{
    SetInstallationValue(QStringLiteral("codepage"), name);
}

QByteArray ToAnsi(const QString& text)
{
    // UTF-32 input lets an unconvertible character be skipped as one unit.
    QByteArray utf32;
    const QList<uint> codes = text.toUcs4();
    utf32.reserve(codes.size() * 4);
    for (const uint code : codes) {
        const quint32_le little(code);
        utf32.append(reinterpret_cast<const char*>(&little), 4);
    }
    return Convert(utf32, "UTF-32LE", AnsiCodePage().toLatin1(), "?", 4);
}

QString FromAnsi(const QByteArray& bytes)
{
    const QByteArray utf8 = Convert(bytes, AnsiCodePage().toLatin1(), "UTF-8", "\xEF\xBF\xBD", 1);
    return QString::fromUtf8(utf8);
}

int AnsiLength(const QString& text)
{
    return static_cast<int>(ToAnsi(text).size());
}

} // namespace platform
