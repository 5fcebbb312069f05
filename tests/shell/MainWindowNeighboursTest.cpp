/*
 * Tests the main-window commands that hand work to other parts of the program: backup and restore
 * through the platform file dialog, and the device-series chooser. Dialog requests go through a
 * handler installed by the test, which records each request's mode and answers as if cancelled.
 * The chooser test uses the real WindowCatalog opener and drives the modal chooser from a
 * zero-delay timer. It then checks the picture on the main window and the series stored in gtsys.
 */
#include "ShellFixture.h"

#include "platform/FileDialog.h"
#include "program/ProgramState.h"
#include "program/WindowOpener.h"
#include "shell/MainWindow.h"
#include "shell/WindowCatalog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using Mode = platform::FileDialogRequest::Mode;

TEST(MainWindowNeighbours, BackupAndRestoreFromTheMenuAndTheToolbars)
{
    // Each role gets a fresh fixture, and the handler is installed before ShowMain.
    for (const char* role : {"최고관리자", "중간관리자"}) {
        SCOPED_TRACE(role);
        ShellFixture fixture;
        std::vector<Mode> dialogs;
        platform::SetFileDialogHandler([&dialogs](QWidget*, const platform::FileDialogRequest& request) {
            dialogs.push_back(request.mode);
            return QString(); // cancelled
        });
        MainWindow* window = fixture.ShowMain(QString::fromUtf8(role));
        MenuItem(window, QStringLiteral("BFSJK"))->trigger();
        ToolbarButton(window, 2, QStringLiteral("SJBF"))->trigger();
        ToolbarButton(window, 1, QStringLiteral("SJBF"))->trigger();
        MenuItem(window, QStringLiteral("HYSJK"))->trigger();
        // The handler captures `dialogs` by reference, so it must be removed before the vector
        // goes out of scope.
        platform::SetFileDialogHandler({});

        // A disabled QAction does nothing when triggered. So 중간관리자, whose backup and restore items
        // are withheld, must raise no dialog at all.
        const bool top = QString::fromUtf8(role) == QStringLiteral("최고관리자");
        EXPECT_EQ(dialogs, top ? std::vector<Mode>({Mode::Save, Mode::Save, Mode::Save, Mode::Open})
                               : std::vector<Mode>{});
        EXPECT_TRUE(fixture.opened.isEmpty());
    }
}

TEST(MainWindowNeighbours, TheChooserSetsTheSeriesAndThePicture)
{
    ShellFixture fixture;
    program::SetWindowOpener(WindowCatalog::OpenModal); // the real chooser
    QImage sedge(7, 5, QImage::Format_RGB32);
    sedge.fill(Qt::green);
    // The picture is saved into the program folder so that the chooser's choice has a file to
    // load. Its 7x5 size marks it apart from any other picture.
    ASSERT_TRUE(sedge.save(QDir(fixture.env.programFolder()).filePath(QStringLiteral("Sedge.jpg")), "JPG"));
    // Storing Gorse makes the main window show the T-Reed model, which the chooser is expected to
    // read back as Option2.
    fixture.StoreSettings(QStringLiteral("sblb"), QStringLiteral("Gorse시리즈"));
    MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));

    bool chosen = false;
    QTimer::singleShot(0, [&chosen] {
        QWidget* chooser = QApplication::activeModalWidget();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->objectName(), QStringLiteral("FrmSbXz"));
        // It read the main window's device-model panel: T-Reed is selected.
        EXPECT_TRUE(chooser->findChild<QRadioButton*>(QStringLiteral("Option2"))->isChecked());
        chooser->findChild<QRadioButton*>(QStringLiteral("Option1"))->click(); // T-Sedge
        chooser->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        chosen = true;
    });
    // This call blocks until the timer's lambda clicks Command2. The `chosen` flag shows that the
    // lambda ran to the end.
    MenuItem(window, QStringLiteral("sbxz"))->trigger();

    ASSERT_TRUE(chosen);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().size(), QSize(7, 5));
    EXPECT_EQ(fixture.env.open()->scalar(QStringLiteral("SELECT sblb FROM gtsys")).toString(),
              QStringLiteral("Moss시리즈"));
    // The activation after it put the stored series into its run-time form.
    EXPECT_EQ(program::Program().CurrentSeries, QStringLiteral("0"));
}
