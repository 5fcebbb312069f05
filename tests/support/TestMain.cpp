#include <gtest/gtest.h>

#include "platform/PasswordHash.h"
#include "program/WindowOpener.h"
#include "shell/WindowCatalog.h"

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    platform::UseCheapPasswordHashes(true);
    // As at the program's start: windows open one another through the catalogue.
    // A test that records which window opens sets its own opener and puts this
    // one back.
    program::SetWindowOpener(WindowCatalog::OpenModal);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("guardtour"));
    return RUN_ALL_TESTS();
}
