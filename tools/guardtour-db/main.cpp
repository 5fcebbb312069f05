// guardtour-db: prepares a program folder for the guard-tour program.
//
//   guardtour-db create FOLDER   new database (or missing tables, columns and
//                                role rows added to an existing one), the
//                                pictures and the busy animation; the
//                                database key is created in the configuration
//                                folder when there is none
//   guardtour-db key             creates the database key when there is none
//                                and prints where it is

#include "platform/Installation.h"
#include "shell/DatabaseSetup.h"
#include "shell/ProgramAssets.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: guardtour-db create FOLDER\n       guardtour-db key\n");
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
    if (args.value(0) != QLatin1String("create") || args.size() != 2)
        return Usage();

    const QString folder = QDir(args.at(1)).absolutePath();
    QDir().mkpath(folder);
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
