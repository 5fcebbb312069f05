/*
 * Readies the port (empties input, sets the receive threshold) before writing raw bytes or hex
 * text.
 */
#include "link/Send.h"

#include "link/HexBytes.h"
#include "platform/SerialPort.h"

namespace readerlink {

bool SendBuffer(platform::SerialPort& port, const QByteArray& bytes, int threshold)
{
    port.purgeInput();
    port.setReceiveThreshold(threshold);
    return bytes.isEmpty() || port.write(bytes);
}

bool SendHexFrame(platform::SerialPort& port, const QString& hex, int threshold)
{
    bool ok = false;
    const QByteArray bytes = HexToBytes(hex, &ok);
    // Runs before ok is checked, so the port is readied either way.
    const bool written = SendBuffer(port, bytes, threshold);
    return ok && written;
}

} // namespace readerlink
