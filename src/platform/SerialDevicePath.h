#pragma once

#include <QString>

namespace platform {

// The device behind port number 1 to 12. GUARDTOUR_COM<n> in the environment
// names it for one run (a test's pseudo-terminal, say); otherwise the entry
// "COM<n>" of the group [serial] in installation.conf (a USB adapter such as
// /dev/ttyUSB0 or a /dev/serial/by-id/... path); otherwise COMn is the n-th
// built-in port, /dev/ttyS(n-1). Other numbers name no device (empty text).
QString SerialDevicePath(int number);

} // namespace platform
