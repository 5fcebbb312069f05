#pragma once

#include "link/FrameProtocol.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace readerlink {

// The reader window's read of the display reader's number: CmdReadReaderNumber
// awaited with 24 bytes; the number is taken from bytes 9-16 of whatever
// arrived, the window registers it, and CmdEndCommunication closes the
// exchange (no HostAck before it, no reply awaited). The port stays open.
class ReaderNumberRead {
public:
    struct Reply {
        // Nothing when the bytes do not reach byte 16.
        std::optional<QString> number;
        // Sent once the number has been registered.
        FrameSend end;
    };

    FrameSend Start() const;
    Reply Received(const QByteArray& bytes) const;
};

} // namespace readerlink
