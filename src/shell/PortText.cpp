/*
 * Tries n upward, so a longer number such as 12 replaces an earlier match of 1 or 2.
 */
#include "shell/PortText.h"

QString ComPortFromPortText(const QString& portText, const QString& current)
{
    const QString text = portText.trimmed();
    QString port = current;
    for (int n = 1; n <= 12; ++n) {
        const QString number = QString::number(n);
        if (text.contains(number))
            port = number;
    }
    return port;
}
