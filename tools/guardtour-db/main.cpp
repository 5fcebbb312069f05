// guardtour-db: prepares a program folder for the guard-tour program.
//
//   guardtour-db create FOLDER   new database (or missing tables, columns and
//                                role rows added to an existing one), the
//                                pictures and the busy animation; the
//                                database key is created in the configuration
//                                folder when there is none
//   guardtour-db key             creates the database key when there is none
//                                and prints where it is
//   guardtour-db series FOLDER NAME
//                                stores the device series of the settings
//                                row: Moss시리즈, Fern시리즈, Gorse시리즈,
//                                Thorn시리즈 or 0; refused while the program
//                                runs
//
// A program folder of another user, or that the group or others may write, is
// refused; create makes a missing one, and the missing folders above it,
// owner-only.

#include "platform/Installation.h"
#include "platform/SingleInstance.h"
#include "program/DatabaseSetup.h"
#include "shell/ProgramAssets.h"
#include "shell/SeriesChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: guardtour-db create FOLDER\n       guardtour-db key\n"
                         "       guardtour-db series FOLDER NAME\n");
    return 2;
}

QByteArray KeyOrFail()
{
    QString problem;
    const QByteArray key = platform::EnsureDatabaseKey(&problem);
    if (key.isEmpty())
        std::fprintf(stderr, "guardtour-db: %s\n", qPrintable(problem));
    return key;
}

// Made owner-only whatever the umask (under 002 it would be group-writable,
// which the program refuses), and so are the missing folders above it; an
// existing folder must be so already.
bool MakeProgramFolder(const QString& folder)
{
    if (!QFileInfo::exists(folder)) {
        const mode_t previous = ::umask(077);
        const bool made = QDir().mkpath(folder);
        const int error = errno;
        ::umask(previous);
        if (!made) {
            std::fprintf(stderr, "guardtour-db: cannot make the folder %s: %s\n", qPrintable(folder),
                         std::strerror(error));
            return false;
        }
    }
    const QString problem = platform::ProgramFolderProblem(folder);
    if (!problem.isEmpty())
        std::fprintf(stderr, "guardtour-db: %s\n", qPrintable(problem));
    return problem.isEmpty();
}

int StoreSeries(const QString& folder, const QString& series)
{
    if (!SeriesChoice::StorableSeries().contains(series)) {
        std::fprintf(stderr, "guardtour-db: unknown series \"%s\"; one of: %s\n", qPrintable(series),
                     qPrintable(SeriesChoice::StorableSeries().join(QStringLiteral(", "))));
        return 2;
    }
    qputenv("GUARDTOUR_HOME", folder.toLocal8Bit());
    // The program reads the series once, at its load; holding its lock also
    // keeps it from starting while the row changes.
    platform::SingleInstance lock(platform::DatabaseFile());
    switch (lock.acquire()) {
    case platform::SingleInstance::Outcome::Held:
        break;
    case platform::SingleInstance::Outcome::Running:
        std::fprintf(stderr, "guardtour-db: the program is running (프로그램 운행중); end it, then run this again\n");
        return 1;
    case platform::SingleInstance::Outcome::OpenFolder:
        std::fprintf(stderr, "guardtour-db: %s\n", qPrintable(lock.folderProblem()));
        return 1;
    case platform::SingleInstance::Outcome::NoFolder:
    case platform::SingleInstance::Outcome::Unavailable:
        std::fprintf(stderr, "guardtour-db: cannot make the lock file %s\n", qPrintable(lock.lockPath()));
        return 1;
    case platform::SingleInstance::Outcome::Unlockable:
        std::fprintf(stderr, "guardtour-db: cannot lock the program folder %s (a file system without locks?)\n",
                     qPrintable(folder));
        return 1;
    case platform::SingleInstance::Outcome::Undecided:
        std::fprintf(stderr,
                     "guardtour-db: what is in the place of the lock file %s cannot be removed; "
                     "remove it and run this again\n",
                     qPrintable(lock.lockPath()));
        return 1;
    }
    QString problem;
    const std::optional<QByteArray> key = platform::ReadDatabaseKey(&problem);
    if (!key) {
        std::fprintf(stderr, "guardtour-db: %s\n", qPrintable(problem));
        return 1;
    }
    try {
        const auto db = platform::Database::open(platform::DatabaseFile(), *key);
        if (SeriesChoice::StoreSeries(db, series) == 0) {
            std::fprintf(stderr, "guardtour-db: %s has no settings row; run 'guardtour-db create %s' first\n",
                         qPrintable(platform::DatabaseFile()), qPrintable(folder));
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "guardtour-db: %s\n", error.what());
        return 1;
    }
    std::printf("series %s stored in %s; the program takes it at its next start\n", qPrintable(series),
                qPrintable(platform::DatabaseFile()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("key") && args.size() == 1) {
        if (KeyOrFail().isEmpty())
            return 1;
        std::printf("%s\n", qPrintable(platform::KeyFilePath()));
        return 0;
    }
    if (args.value(0) == QLatin1String("series") && args.size() == 3)
        return StoreSeries(QDir(args.at(1)).absolutePath(), args.at(2));
    if (args.value(0) != QLatin1String("create") || args.size() != 2)
        return Usage();

    const QString folder = QDir(args.at(1)).absolutePath();
    if (!MakeProgramFolder(folder))
        return 1;
    const QByteArray key = KeyOrFail();
    if (key.isEmpty())
        return 1;
    qputenv("GUARDTOUR_HOME", folder.toLocal8Bit());
    try {
        const bool created = DatabaseSetup::CreateOrUpgrade(platform::DatabaseFile(), key);
        std::printf("%s %s\n", created ? "created" : "upgraded", qPrintable(platform::DatabaseFile()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "guardtour-db: %s\n", error.what());
        return 1;
    }
    for (const QString& file : ProgramAssets::WriteMissing(folder))
        std::printf("wrote %s\n", qPrintable(file));
    return 0;
}
