// The decoders of the contact and RFID readers' replies on arbitrary bytes:
// none may read past the reply or crash, and a record line is whole or absent.
#include "link/PollReplies.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // QByteArray::fromRawData keeps the fuzzer's buffer, so a read past the
    // end is seen by the address sanitizer.
    const QByteArray reply = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    static const QDateTime now(QDate(2025, 1, 2), QTime(10, 0));

    for (const auto layout : {readerlink::RecordLayout::Contact, readerlink::RecordLayout::Rfid}) {
        const QString line = readerlink::DecodePolledRecord(reply, layout, now);
        const bool end = size >= 2 && data[1] == 0xFF;
        const int whole = layout == readerlink::RecordLayout::Contact ? 32 : 33;
        if (end ? line != QLatin1String("FF") : !(line.isEmpty() ? size < 9 : line.size() == whole))
            std::abort();
    }
    const QString number = readerlink::ReplyReaderNumber(reply);
    if (number.size() != (size >= 9 ? 4 : 0))
        std::abort();
    const int count = readerlink::ReplyRecordCount(reply);
    if (count < 0 || count > 8191)
        std::abort();
    return 0;
}
