#pragma once

#include <QByteArray>
#include <QString>

namespace platform {
class SerialPort;
}

// How every request and frame goes to a reader: the input is emptied and the
// receive threshold set before the bytes leave, so the receive event counts
// only bytes of the reply.
namespace readerlink {

// Empties the input, sets the receive threshold (0: no receive event) and
// writes the bytes. A step that fails (a port that is not open) is passed
// over; the result says whether the bytes were written.
bool SendBuffer(platform::SerialPort& port, const QByteArray& bytes, int threshold);

// SendBuffer of the bytes of a hex text (HexToBytes); the text carries its own
// checksum. A text that is not hex sends nothing but still empties the input
// and sets the threshold.
bool SendHexFrame(platform::SerialPort& port, const QString& hex, int threshold);

} // namespace readerlink
