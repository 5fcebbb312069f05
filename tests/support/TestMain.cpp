#include <gtest/gtest.h>

#include "platform/PasswordHash.h"

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    platform::UseCheapPasswordHashes(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("guardtour"));
    return RUN_ALL_TESTS();
}
