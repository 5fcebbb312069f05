// Feeds arbitrary bytes to the stream download's receiving side, split into
// reads of arbitrary sizes, and checks what it promises whatever the reader sends.

#include "link/StreamProtocol.h"

#include <QDateTime>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace readerlink;
    if (size < 2)
        return 0;
    static const QDateTime now(QDate(2024, 3, 1), QTime(12, 0));
    // The first byte chooses the read sizes (1 to 256 bytes), the rest is the stream.
    const int step = data[0] + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    DecodeStreamHeader(stream);
    StreamRecordLine(stream.left(StreamRecordSize), now);

    StreamProtocol protocol;
    protocol.Begin();
    for (qsizetype at = 0; at < stream.size() && !protocol.ended(); at += step) {
        protocol.Consume(stream.mid(at, step), now);
        const int threshold = protocol.threshold();
        if (threshold < 0 || threshold > StreamPageSize)
            std::abort();
        if (protocol.lines().size() > protocol.recordCount())
            std::abort();
        // Lines come from whole records only: never more than the bytes read allow.
        if (protocol.lines().size() * StreamRecordSize > stream.size())
            std::abort();
    }
    return 0;
}
