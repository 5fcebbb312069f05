/*
 * Tests that OpenWithDesktop reports the opener's answer through its callback. FakeDesktop points
 * PATH at a temporary folder that may hold an xdg-open shell script, and restores PATH when
 * destroyed. Open waits in the event loop for the answer. The three cases are a script that
 * records its argument and exits 0, a script that prints an error and exits 3, and no opener at
 * all.
 */
#include "platform/Desktop.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

// PATH holds only a folder in which xdg-open, when given, is a script with
// this body; the real PATH comes back afterwards.
struct FakeDesktop {
    QTemporaryDir folder;
    // Captured before the constructor body replaces PATH, so the destructor can restore it.
    QByteArray path = qgetenv("PATH");

    explicit FakeDesktop(const QByteArray& script = {})
    {
        if (!script.isEmpty()) {
            QFile opener(folder.filePath(QStringLiteral("xdg-open")));
            EXPECT_TRUE(opener.open(QIODevice::WriteOnly));
            opener.write("#!/bin/sh\n" + script);
            opener.close();
            // The execute bit is needed for the script to be run from PATH.
            opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(folder.path()));
    }
    ~FakeDesktop() { qputenv("PATH", path); }

    // Opens a file and waits for the answer.
    std::optional<bool> Open(const QString& file)
    {
        std::optional<bool> opened;
        OpenWithDesktop(file, [&opened](bool answer) { opened = answer; });
        // qWaitFor keeps processing events so the answer can arrive, giving up after 20000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 20000));
        return opened;
    }
};

} // namespace

TEST(Desktop, TheOpenersAnswerIsReported)
{
    {
        SCOPED_TRACE("an application takes the file");
        FakeDesktop desktop("printf '%s\\n' \"$1\" > \"${0%/*}/given\"\nexit 0\n");
        EXPECT_EQ(desktop.Open(QStringLiteral("a b.xlsx")), true);
        QFile given(desktop.folder.filePath(QStringLiteral("given")));
        ASSERT_TRUE(given.open(QIODevice::ReadOnly));
        // The relative name with a space reaches the opener as one argument, made absolute against
        // the current directory.
        EXPECT_EQ(QString::fromLocal8Bit(given.readAll()).trimmed(), QDir::current().absoluteFilePath(QStringLiteral("a b.xlsx")));
    }
    {
        SCOPED_TRACE("no application for the file");
        FakeDesktop desktop("echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
        EXPECT_EQ(desktop.Open(QStringLiteral("x.xlsx")), false);
    }
    {
        SCOPED_TRACE("no opener installed");
        FakeDesktop desktop;
        EXPECT_EQ(desktop.Open(QStringLiteral("x.xlsx")), false);
    }
}
