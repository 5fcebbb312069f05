// Downloads kept on disk until their rows are committed: the file's form and
// rights, storing with the database refusing, files that are not ours, and
// what the notices say.

#include "records/KeptDownloadNotices.h"
#include "records/KeptDownloads.h"
#include "support/TableRows.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace records;

namespace {

// The download time used throughout; it appears as 20240517-090815 in the kept file names.
const QDateTime At(QDate(2024, 5, 17), QTime(9, 8, 15));

// Members initialise in declaration order, so env exists before db is opened from it and before
// kept is given its program folder.
struct Folder {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();
    KeptDownloads kept {env.programFolder()};

    Folder()
    {
        // Registers card A001 as a checkpoint of the Gorse series, so it is stored with a
        // checkpoint name, while A002 is left unregistered.
        db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('00000000A001', '정문', 'Gorse시리즈')"));
    }
    // Each gtmain row is joined with "|" by TableRows, in id order, which is the form
    // StoredDownload uses.
    QStringList Stored() const
    {
        return TableRows(*db, QStringLiteral("SELECT nh, dd, sj, sblb FROM gtmain ORDER BY id"));
    }
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(env.programFolder()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Owner-only rights are set after writing, so a case's result depends on its bytes alone
        // and not on its file mode.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
};

// A stream download of the Gorse series: a registered checkpoint, a record
// that never came (an empty line) and an unregistered card.
KeptDownload Download(const QDateTime& at = At)
{
    return {LinePath::Stream,
            QStringLiteral("2B01"),
            QStringLiteral("Gorse시리즈"),
            at,
            {QStringLiteral("2024-05-17 08:00:00 00000000A001"), QString(), QStringLiteral("2024-05-17 08:30:00 00000000A002")},
            {},
            EventNaming::ByEventCards};
}

// Rows expected from one store of Download(): the registered card with its checkpoint, the
// unregistered card under a placeholder place and event, and no row for the empty line.
const QStringList StoredDownload = {"00000000A001|정문|순찰내역상황발생 없슴|Gorse시리즈",
                                    "00000000A002|확인요망 장소|확인요망|Gorse시리즈"};

} // namespace

// A second Keep at the same time does not overwrite the first: it gets a "-2" suffix.
TEST(KeptDownloads, AKeptFileIsOwnerOnlyAndReadsBackAsItWasWritten)
{
    Folder f;
    const QString first = f.kept.Keep(Download());
    const QString second = f.kept.Keep(Download());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("kept-download-20240517-090815.txt"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("kept-download-20240517-090815-2.txt"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(first).constData(), &info), 0);
    // Only the permission bits are compared: the kept file must be readable and writable by its
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // An earlier download is stored first, whatever its name.
    ASSERT_FALSE(f.kept.Keep(Download(At.addSecs(-60))).isEmpty());
    // Three files are listed, ordered by their recorded download time, so the one made for a
    // minute earlier comes first.
    const KeptScan scan = f.kept.Scan();
    EXPECT_TRUE(scan.unreadable.empty());
    ASSERT_EQ(scan.downloads.size(), 3u);
    EXPECT_EQ(scan.downloads[0].downloadedAt, At.addSecs(-60));
    EXPECT_EQ(scan.downloads[1].file, first);
    EXPECT_EQ(scan.downloads[2].file, second);
    const KeptDownload& read = scan.downloads[1];
    const KeptDownload written = Download();
    EXPECT_EQ(read.path, written.path);
    EXPECT_EQ(read.readerNumber, written.readerNumber);
    EXPECT_EQ(read.series, written.series);
    EXPECT_EQ(read.downloadedAt, written.downloadedAt);
    EXPECT_EQ(read.lines, written.lines);
    EXPECT_EQ(read.naming, written.naming);
}

TEST(KeptDownloads, ARefusedStoreKeepsTheFileAndALaterStoreTakesItOnce)
{
    Folder f;
    // Another connection holds the write lock.
    auto other = f.env.open();
    // A write lock taken on a second connection makes the store's commit fail while the download
    // is still written to its file.
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    const KeptStore refused = f.kept.StoreDownload(f.db, Download(), {});
    EXPECT_EQ(refused.outcome.kind, StoreOutcome::Kind::Failed);
    ASSERT_FALSE(refused.file.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(refused.file));
    // Releasing the lock lets the later StoreKept commit.
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(f.Stored().isEmpty());

    const KeptScan scan = f.kept.Scan();
    ASSERT_EQ(scan.downloads.size(), 1u);
    const KeptStore stored = f.kept.StoreKept(f.db, scan.downloads[0], {});
    EXPECT_EQ(stored.outcome.kind, StoreOutcome::Kind::Stored);
    // Two rows stored and one line counted as not stored: the empty line in Download().
    EXPECT_EQ(stored.outcome.storedCount, 2);
    EXPECT_EQ(stored.outcome.notStored, 1);
    // After a successful commit the kept file is removed, so a new scan offers nothing.
    EXPECT_FALSE(stored.fileLeft);
    EXPECT_FALSE(QFileInfo::exists(refused.file));
    EXPECT_EQ(f.Stored(), StoredDownload);
    EXPECT_TRUE(f.kept.Scan().downloads.empty());

    // Stored at once: the file is gone as soon as the rows are committed.
    const KeptStore direct = f.kept.StoreDownload(f.db, Download(), {});
    EXPECT_EQ(direct.outcome.kind, StoreOutcome::Kind::Stored);
    // A store that succeeds at once still writes the file first, then removes it after the commit.
    EXPECT_FALSE(direct.file.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(direct.file));
    // Four rows: the two stored from the kept file and the two stored directly.
    EXPECT_EQ(f.Stored().size(), 4);
}

TEST(KeptDownloads, AFolderThatTakesNoFileStillStores)
{
    Folder f;
    // The folder is never created, so Keep cannot write into it.
    const KeptDownloads nowhere(QDir(f.env.programFolder()).filePath(QStringLiteral("missing")));
    const KeptStore result = nowhere.StoreDownload(f.db, Download(), {});
    // An empty file name means nothing was kept, yet the rows are still committed.
    EXPECT_TRUE(result.file.isEmpty());
    EXPECT_EQ(result.outcome.kind, StoreOutcome::Kind::Stored);
    EXPECT_EQ(f.Stored(), StoredDownload);

    // Neither stored nor kept: the notice promises nothing.
    auto other = f.env.open();
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    const KeptStore lost = nowhere.StoreDownload(f.db, Download(), {});
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(lost.outcome.kind, StoreOutcome::Kind::Failed);
    // Called with the three received lines and the empty file name, the notice says nothing was
    // kept on disk.
    EXPECT_EQ(DownloadNotStoredText(3, lost.file),
              QStringLiteral("기록을 저장하지 못했고, 받은 기록 3건을 파일에 보관하지도 못했습니다.\n"
                             "저장된 기록은 없으며, 리더기에 기록이 남아 있는지는 알 수 없습니다."));
}

TEST(KeptDownloads, TheStoringNoticeTellsEachOutcome)
{
    // Builds a result with the given outcome and stored-row count, no not-stored lines, its file,
    // and whether that file was left behind.
    const auto result = [](StoreOutcome::Kind kind, int rows, const char* file, bool left = false) {
        return KeptStore {{kind, rows, 0}, QString::fromLatin1(file), left};
    };
    const std::vector<KeptStore> results = {result(StoreOutcome::Kind::Stored, 2, "/p/a.txt"),
                                            result(StoreOutcome::Kind::Failed, 0, "/p/b.txt"),
                                            result(StoreOutcome::Kind::Stored, 3, "/p/c.txt", true),
                                            result(StoreOutcome::Kind::Failed, 0, "/p/d.txt")};
    // Stored counts add up (2 + 3 = 5); the failed files are listed in input order; c.txt is both
    // counted as stored and named as left behind.
    EXPECT_EQ(KeptStoredText(results),
              QStringLiteral("보관했던 다운로드 2개를 저장했습니다. 저장된 기록: 5건\n\n"
                             "보관했던 다운로드 2개는 저장하지 못해 파일을 그대로 두었습니다.\n/p/b.txt\n/p/d.txt\n\n"
                             "기록은 저장했으나 보관 파일을 지우지 못했습니다.\n/p/c.txt\n"
                             "이 파일의 기록은 저장된 것으로 기록해 두었으니 다시 저장되지 않으며, "
                             "이 창을 다시 열 때 파일을 다시 지웁니다."));
}

TEST(KeptDownloads, FilesThatAreNotWholeKeptDownloadsAreReportedAndLeftAlone)
{
    Folder f;
    const QString good = f.kept.Keep(Download());
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray whole = goodFile.readAll();
    goodFile.close();

    using Reason = UnreadableKeptFile::Reason;
    struct Case {
        const char* name;
        QByteArray bytes;
        Reason reason;
    };
    // Each of these copies changes a single header field of a good file, so every case tests only
    // one check.
    QByteArray wrongCount = whole;
    wrongCount.replace("records 3", "records 4");
    QByteArray badPath = whole;
    badPath.replace("path stream", "path frames");
    QByteArray badNaming = whole;
    badNaming.replace("events cards", "events both");
    QByteArray badTime = whole;
    badTime.replace("2024-05-17 09:08:15", "2024-02-30 09:08:15");
    // Every case must be reported as Damaged and left on disk untouched.
    const Case cases[] = {
        {"kept-download-foreign.txt", "이것은 다른 프로그램의 파일입니다\n", Reason::Damaged},
        {"kept-download-cut.txt", whole.left(whole.size() - 4), Reason::Damaged},
        {"kept-download-count.txt", wrongCount, Reason::Damaged},
        {"kept-download-path.txt", badPath, Reason::Damaged},
        {"kept-download-naming.txt", badNaming, Reason::Damaged},
        {"kept-download-time.txt", badTime, Reason::Damaged},
        {"kept-download-latin1.txt", QByteArray(whole).replace("Gorse\xec\x8b\x9c\xeb\xa6\xac\xec\xa6\x88", "Gorse\xbd\xc3"),
         Reason::Damaged},
        {"kept-download-empty.txt", QByteArray(), Reason::Damaged},
    };
    QStringList expected;
    for (const Case& c : cases)
        expected << f.Write(QString::fromLatin1(c.name), c.bytes);
    // Open for others to write, a link to a good file, and a folder.
    const QString open = f.Write(QStringLiteral("kept-download-open.txt"), whole);
    // Read and write rights for owner, user, group and others, so the file is no longer private.
    QFile::setPermissions(open, QFileDevice::Permissions(0x6666));
    const QString link = QDir(f.env.programFolder()).filePath(QStringLiteral("kept-download-link.txt"));
    // A symbolic link to a good kept file is refused even though its target reads correctly.
    ASSERT_TRUE(QFile::link(good, link));
    const QString folder = QDir(f.env.programFolder()).filePath(QStringLiteral("kept-download-folder.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));

    // Of all the files written here, only the original good file is offered.
    const KeptScan scan = f.kept.Scan();
    ASSERT_EQ(scan.downloads.size(), 1u);
    EXPECT_EQ(scan.downloads[0].file, good);
    std::map<QString, Reason> found;
    for (const UnreadableKeptFile& file : scan.unreadable)
        found[file.file] = file.reason;
    // One entry for each damaged case plus the open file, the link and the folder.
    EXPECT_EQ(found.size(), std::size(cases) + 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(found[expected[i]], cases[i].reason);
        EXPECT_TRUE(QFileInfo::exists(expected[i]));
    }
    EXPECT_EQ(found[open], Reason::NotPrivate);
    EXPECT_EQ(found[link], Reason::NotPrivate);
    EXPECT_EQ(found[folder], Reason::NotPrivate);
    // For the link, isSymLink covers the case where exists() follows the link instead of looking
    // at the link itself.
    for (const QString& path : {open, link, folder})
        EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << path.toStdString();
}

namespace {

// A removal that never happens: what a program stopped between the commit and
// the removal leaves behind.
bool NotRemoved(const QString&)
{
    // Stands in for the file removal and never succeeds, so each committed file stays on disk.
    return false;
}

// Counts the gtkeptfile rows, which here stand for committed files that could not yet be removed.
int StoredMarks(platform::Database& db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM gtkeptfile")).toInt();
}

} // namespace

TEST(KeptDownloads, AFileLeftAfterItsCommitIsRemovedAtTheNextOpeningAndNeverStoredAgain)
{
    Folder f;
    // Stores through a KeptDownloads whose removal always fails, while f.kept removes files
    // normally.
    const KeptDownloads stopped(f.env.programFolder(), NotRemoved);
    // Stored straight after the download, and stored from its file after a refusal.
    const KeptStore direct = stopped.StoreDownload(f.db, Download(), {});
    ASSERT_EQ(direct.outcome.kind, StoreOutcome::Kind::Stored);
    ASSERT_TRUE(direct.fileLeft);
    auto other = f.env.open();
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    // Made a minute later, so in the scan this refused file comes after the file of the direct
    // store.
    const KeptStore refused = f.kept.StoreDownload(f.db, Download(At.addSecs(60)), {});
    other->exec(QStringLiteral("ROLLBACK"));
    ASSERT_EQ(refused.outcome.kind, StoreOutcome::Kind::Failed);
    const KeptScan listed = f.kept.Scan();
    ASSERT_EQ(listed.downloads.size(), 2u);
    // Stored through the failing removal, so the second file is left behind too, and each download
    // has now been committed once.
    ASSERT_TRUE(stopped.StoreKept(f.db, listed.downloads[1], {}).fileLeft);
    const QStringList storedTwice = StoredDownload + StoredDownload;
    EXPECT_EQ(f.Stored(), storedTwice);

    // A list made before the commit cannot store the file again.
    EXPECT_EQ(f.kept.StoreKept(f.db, listed.downloads[0], {}).outcome.kind, StoreOutcome::Kind::Failed);

    // Neither is offered; while they cannot be removed they are named and
    // still known as stored.
    KeptScan stuck = stopped.Scan();
    // SettleStored drops both left files from the scan and returns their paths, because it cannot
    // remove them.
    EXPECT_EQ(stopped.SettleStored(f.db, stuck), (QStringList {direct.file, refused.file}));
    EXPECT_TRUE(stuck.downloads.empty());
    EXPECT_EQ(StoredMarks(*f.db), 2);

    KeptScan scan = f.kept.Scan();
    // With normal removal both files are removed, an empty list is returned, and their marks are
    // cleared.
    EXPECT_TRUE(f.kept.SettleStored(f.db, scan).isEmpty());
    EXPECT_TRUE(scan.downloads.empty());
    EXPECT_FALSE(QFileInfo::exists(direct.file));
    EXPECT_FALSE(QFileInfo::exists(refused.file));
    EXPECT_EQ(f.Stored(), storedTwice);
    EXPECT_EQ(StoredMarks(*f.db), 0);
}

TEST(KeptDownloads, AFileOfAStoredNameButOtherContentIsStillOffered)
{
    Folder f;
    const KeptStore stored = KeptDownloads(f.env.programFolder(), NotRemoved).StoreDownload(f.db, Download(), {});
    ASSERT_TRUE(stored.fileLeft);
    // Removed by hand, and the name taken by a later download (a clock set back).
    ASSERT_TRUE(QFile::remove(stored.file));
    KeptDownload later = Download();
    later.readerNumber = QStringLiteral("2B02");
    // The same download time gives the same name again, because the earlier file with that name is
    // gone.
    ASSERT_EQ(f.kept.Keep(later), stored.file);

    KeptScan scan = f.kept.Scan();
    // The file has a stored name but different content, so SettleStored neither removes it nor
    // withholds it, and it drops the stale mark.
    EXPECT_TRUE(f.kept.SettleStored(f.db, scan).isEmpty());
    ASSERT_EQ(scan.downloads.size(), 1u);
    EXPECT_EQ(scan.downloads[0].readerNumber, QStringLiteral("2B02"));
    EXPECT_TRUE(QFileInfo::exists(stored.file));
    EXPECT_EQ(StoredMarks(*f.db), 0);
    EXPECT_EQ(f.kept.StoreKept(f.db, scan.downloads[0], {}).outcome.kind, StoreOutcome::Kind::Stored);
}

TEST(KeptDownloads, AKeptDownloadIsStoredWithTheEventNamingOfItsDownload)
{
    // An RFID reader's visit with key 3, then an event card.
    const QStringList lines = {QStringLiteral("2024-05-17 08:00:00 00000000A0013"),
                               QStringLiteral("2024-05-17 08:00:10 00000000E0010")};
    // A file written before the naming was recorded.
    const QByteArray firstForm = "guardtour kept download 1\npath polled\nreader 0C0D\nseries 0\n"
                                 "downloaded 2024-05-17 09:08:15\nrecords 2\n"
        + lines.join(QLatin1Char('\n')).toUtf8() + "\nend\n";
    struct Case {
        const char* what;
        // A null seriesAtDownload means the case writes the first-form file rather than making one
        // through a refused store.
        const char* seriesAtDownload; // null: a file of the first form
        const char* seriesAtStoring;
        const char* event;
    };
    const Case cases[] = {
        {"keyed at download, stored under Moss", "Fern시리즈", "Moss시리즈", "도난"},
        {"by cards at download, stored under Fern", "Moss시리즈", "Fern시리즈", "창문깨짐"},
        {"first form, stored under Fern", nullptr, "Fern시리즈", "도난"},
        {"first form, stored under Moss", nullptr, "Moss시리즈", "창문깨짐"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh folder and database.
        Folder f;
        f.db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('00000000A001', '정문', '0')"));
        // E001 is an event card, so under card naming the second line names its event from this
        // row.
        f.db->exec(QStringLiteral("INSERT INTO gtsjsz (nh, sj, sblb) VALUES ('00000000E001', '창문깨짐', '0')"));
        // Sets the series in gtsys and loads the keyed-event table for it, which is then passed to
        // the store.
        const auto storedSeries = [&](const char* series) {
            f.db->exec(QStringLiteral("UPDATE gtsys SET sblb = ?"), {QString::fromUtf8(series)});
            KeyedEventTable keyed;
            LoadKeyedEvents(f.db, keyed);
            return keyed;
        };
        if (c.seriesAtDownload) {
            const KeyedEventTable keyed = storedSeries(c.seriesAtDownload);
            auto other = f.env.open();
            other->exec(QStringLiteral("BEGIN IMMEDIATE"));
            // The refused store records in its kept file the naming that was in force at download
            // time.
            const KeptStore refused =
                f.kept.StoreDownload(f.db, {LinePath::Polled, QStringLiteral("0C0D"), QStringLiteral("0"), At, lines}, keyed);
            other->exec(QStringLiteral("ROLLBACK"));
            ASSERT_EQ(refused.outcome.kind, StoreOutcome::Kind::Failed);
        } else {
            f.Write(QStringLiteral("kept-download-20240517-090815.txt"), firstForm);
        }

        const KeyedEventTable keyed = storedSeries(c.seriesAtStoring);
        const KeptScan scan = f.kept.Scan();
        ASSERT_EQ(scan.downloads.size(), 1u);
        EXPECT_EQ(f.kept.StoreKept(f.db, scan.downloads[0], keyed).outcome.kind, StoreOutcome::Kind::Stored);
        // Under the Fern series the key sent with A001 names the event; under Moss the E001 card
        // does. A kept file follows the series at download, and a first-form file follows the
        // series at storing.
        EXPECT_EQ(f.Stored(), QStringList {QStringLiteral("00000000A001|정문|%1|0").arg(QString::fromUtf8(c.event))});
    }
}
