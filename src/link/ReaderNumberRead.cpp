/*
 * Builds the number read's request and, from its reply, the number and a closing frame that awaits
 * no reply.
 */
#include "link/ReaderNumberRead.h"

namespace readerlink {

FrameSend ReaderNumberRead::Start() const
{
    return {FixedFrame(CmdReadReaderNumber), ReaderNumberReplyLength};
}

ReaderNumberRead::Reply ReaderNumberRead::Received(const QByteArray& bytes) const
{
    return {ReaderNumberOf(ReplyView(bytes)), {FixedFrame(CmdEndCommunication), 0}};
}

} // namespace readerlink
