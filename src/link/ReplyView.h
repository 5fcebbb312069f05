#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace readerlink {

// Read-only positional access to the bytes a reader sent. Every read says
// whether the position lies inside the reply: a reply that came short is a
// failure the protocol reports, never a read past its end.
class ReplyView {
public:
    ReplyView() = default;
    explicit ReplyView(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }

    int size() const { return static_cast<int>(m_bytes.size()); }
    bool has(int index) const { return index >= 0 && index < size(); }
    // Whether count bytes from index on all lie inside the reply.
    bool hasRange(int index, int count) const
    {
        return index >= 0 && count >= 0 && index <= size() && count <= size() - index;
    }

    std::optional<quint8> at(int index) const
    {
        if (!has(index))
            return std::nullopt;
        return static_cast<quint8>(m_bytes[index]);
    }

    // The two upper-case hex digits of a byte; empty beyond the end.
    QString hex(int index) const
    {
        if (!has(index))
            return {};
        return QString::fromLatin1(m_bytes.mid(index, 1).toHex().toUpper());
    }

    // An unsigned number of count bytes (1 to 4), most significant first.
    std::optional<quint32> bigEndian(int index, int count) const
    {
        if (count < 1 || count > 4 || !hasRange(index, count))
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | static_cast<quint8>(m_bytes[index + i]);
        return value;
    }

    // count bytes from index on, or nothing when they are not all there.
    std::optional<QByteArray> slice(int index, int count) const
    {
        if (!hasRange(index, count))
            return std::nullopt;
        return m_bytes.mid(index, count);
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace readerlink
