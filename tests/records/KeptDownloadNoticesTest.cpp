// What 순찰기록 says of a kept file whose records are stored but which cannot
// be removed: at the download that stored them, and when the window finds the
// file again at a later opening.

#include "platform/SerialPort.h"
#include "program/ProgramState.h"
#include "records/KeptDownloadNotices.h"
#include "records/KeptDownloads.h"
#include "records/RecordsWindow.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "support/UnwritableFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace records;

namespace {

// What a program stopped between the commit and the removal leaves behind.
bool NotRemoved(const QString&)
{
    return false;
}

} // namespace

TEST(KeptDownloadNotices, AStoredFileFoundAgainAtAnOpeningIsToldAsStoredEarlier)
{
    TestEnvironment env;
    program::Program().CurrentSeries = QStringLiteral("0");
    auto db = env.open();
    const KeptStore stored =
        KeptDownloads(env.programFolder(), NotRemoved)
            .StoreDownload(db,
                           {LinePath::Polled, QStringLiteral("0C0D"), QStringLiteral("0"),
                            QDateTime(QDate(2024, 5, 17), QTime(9, 8, 15)),
                            {QStringLiteral("2024-05-17 08:00:00 00000000A001")}, {}, {}},
                           {});
    ASSERT_TRUE(stored.fileLeft);
    // At the download itself the records were just stored.
    EXPECT_TRUE(KeptFileLeftText({stored.file}).startsWith(QStringLiteral("기록은 저장했으나 보관 파일을 지우지 못했습니다.")));

    const UnwritableFile stuck(stored.file);
    if (!stuck.made())
        GTEST_SKIP() << "the kept file could not be made unremovable here (the superuser on a file system without "
                        "the immutable attribute)";
    RecordsWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !env.messages().shown().empty(); }, 30000));
    QTest::qWait(100);
    EXPECT_EQ(env.messages().texts(),
              QStringList {QStringLiteral("이미 저장한 다운로드의 보관 파일이 다시 발견되어 지우려 했으나 지우지 "
                                          "못했습니다.\n%1\n이 파일의 기록은 앞서 다운로드할 때나 이 창을 열었을 때 "
                                          "저장했으므로 다시 저장되지 않으며, 이 창을 다시 열 때 파일을 다시 지웁니다.")
                               .arg(stored.file)});
    EXPECT_EQ(env.messages().shown()[0].icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(QFileInfo::exists(stored.file));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gtmain")).toInt(), 1);
}
