/*
 * Checks ComPortFromPortText on a table of texts: a COM number or a bare number gives the port,
 * trimming is done, and empty or unreadable text falls back to the current port.
 */
#include "shell/PortText.h"

#include <gtest/gtest.h>

TEST(ComPort, FromStoredPortText)
{
    struct Case {
        const char* text;
        const char* current;
        const char* expected;
    };
    // COM13 expects 3, not 13, and the COMX case expects its current value 5, so text that has no
    // usable number keeps the port in force.
    const Case cases[] = {
        {"COM1", "", "1"},   {"COM2", "", "2"},   {"COM10", "", "10"}, {"COM11", "", "11"},
        {"COM12", "", "12"}, {"3", "", "3"},      {" COM4 ", "", "4"}, {"", "", ""},
        {"", "7", "7"},      {"COMX", "5", "5"},  {"COM13", "", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComPortFromPortText(QString::fromUtf8(c.text), QString::fromUtf8(c.current)),
                  QString::fromUtf8(c.expected))
            << c.text;
}
