// The display reader's reply and block decoders on arbitrary bytes: none may
// read past a reply or crash, and the record download keeps its positions
// within the announced count whatever the replies hold. The seeds in
// seeds/FrameReplies are whole downloads (count reply, full 266- and 265-byte
// blocks, a last block, the finish byte, the number reply), so mutations
// start from blocks of the size a reader really sends.
#include "link/BulkHandshake.h"
#include "link/FrameProtocol.h"
#include "link/FrameRecordDownload.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace readerlink;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// The input as a series of replies: each takes as many bytes as its first two
// bytes say, high byte first (at most what is left), so a reply can hold a
// whole block.
QList<QByteArray> Replies(const uint8_t* data, size_t size)
{
    QList<QByteArray> replies;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>((size_t(data[at]) << 8) | data[at + 1], size - at - 2);
        at += 2;
        // fromRawData keeps the fuzzer's buffer, so a read past a reply is seen.
        replies << QByteArray::fromRawData(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(length));
        at += length;
    }
    return replies;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray whole = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ReplyView view(whole);
    Check(RecordCountOf(view).has_value() == (size >= 11));
    const auto number = ReaderNumberOf(view);
    Check(number.has_value() == (size >= 17));
    const auto clock = ClockBytesOf(view);
    Check(clock ? clock->size() == 6 : size < 15);
    KindOfReply(view);
    IsReaderAck(whole);
    IsRefusal(whole);

    const QList<QByteArray> replies = Replies(data, size);
    for (const auto keeper : {FrameRecordDownload::Keeper::RecordsWindow, FrameRecordDownload::Keeper::CheckpointWindow}) {
        FrameRecordDownload download(keeper);
        download.Start();
        for (const QByteArray& reply : replies) {
            const FrameRecordDownload::Step step = download.Received(reply);
            for (const FrameSend& send : step.sends)
                Check(send.threshold >= 0 && send.threshold <= 266 && !send.bytes.isEmpty());
            if (step.outcome != FrameRecordDownload::Outcome::Continue)
                break;
        }
        Check(download.CommCount() >= 0 && download.CommCount() <= 65535);
        Check(download.FrameRecords().isEmpty() || download.FrameRecords().size() == download.CommCount() + 1);
        for (const FrameRecordDownload::Position& p : download.ReceivedPositions()) {
            Check(p.position >= 1 && p.position <= download.CommCount());
            if (keeper == FrameRecordDownload::Keeper::CheckpointWindow)
                Check(p.text.size() == 6);
            else
                Check(p.text.size() == 32);  // whole records only
        }
    }

    BulkHandshake upload({CommandFrame(FrameCommand::Events, QByteArray(3, '\x01'), 2, 0),
                       CommandFrame(FrameCommand::Events, QByteArray(3, '\x02'), 2, 1)});
    upload.Start();
    for (const QByteArray& reply : replies)
        upload.Received(reply);
    return 0;
}
