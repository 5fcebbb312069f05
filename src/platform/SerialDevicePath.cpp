/*
 * Resolves a port number to a device path by trying, in order, the environment variable, the
 * installation setting and the built-in port name, and returns the first non-empty one after
 * trimming.
 */
#include "platform/SerialDevicePath.h"

#include "platform/Installation.h"

namespace platform {

QString SerialDevicePath(int number)
{
    if (number < 1 || number > 12)
        return {};
    const QByteArray variable = "GUARDTOUR_COM" + QByteArray::number(number);
    const QString fromEnvironment = QString::fromLocal8Bit(qgetenv(variable.constData())).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString configured =
        InstallationValue(QStringLiteral("serial/COM%1").arg(number)).toString().trimmed();
    if (!configured.isEmpty())
        return configured;
    // Port 1 gives /dev/ttyS0 and port 12 gives /dev/ttyS11.
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

} // namespace platform
