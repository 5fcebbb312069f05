#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

#include <sys/stat.h>

// Where the installation keeps its files. Everything reads the environment at
// each call, so a test can point a process at its own folders.
namespace platform {

// The program folder: MAIN.MDB, the pictures, the busy animation, help files.
// GUARDTOUR_HOME when set, otherwise the per-user data folder.
QString ProgramFolder();

// A file of the program folder named as the program names it ("\MAIN.MDB",
// "main.mdb", "\001.gif"). The leading backslash is dropped, and the name
// matches an existing file without regard to letter case.
QString ProgramFile(const QString& name);

// The database file of the program folder.
QString DatabaseFile();

// Empty when folder belongs to the user who runs the program (or to root)
// and only its owner may write it (or it does not exist); otherwise the
// refusal, with the mend. Whoever else may write the program folder may put
// another MAIN.MDB in place or move it from under a running copy.
QString ProgramFolderProblem(const QString& folder);
// The same judged on what fstat gave for the folder already open.
QString ProgramFolderProblem(const QString& folder, const struct stat& info);

// A path as a shell takes it whole, blanks and quotes and all: the mends the
// notices name are meant to be pasted.
QString ShellQuoted(const QString& path);

// The user's configuration folder of this program (created when missing).
QString ConfigFolder();

// The file that holds the database password: GUARDTOUR_DB_KEY_FILE when set,
// otherwise "db.key" in the configuration folder.
QString KeyFilePath();

// The shortest database password accepted.
constexpr int MinimumKeyLength = 32;

// The database password, or nothing when the key file is missing, unreadable,
// not the running user's (nor root's) or open to group or others (as ssh
// treats a private key), or holds fewer than MinimumKeyLength bytes. problem,
// when given, gets the reason in words that tell the administrator how to
// mend it.
std::optional<QByteArray> ReadDatabaseKey(QString* problem = nullptr);

// Reads the key file, creating it with a new random password when there is
// none: owner-only from its first byte, the write checked, the file and its
// folder flushed to disk. Never overwrites an existing key file. Empty, with
// the reason in problem, when there is no usable key.
QByteArray EnsureDatabaseKey(QString* problem = nullptr);

// Installation settings kept beside the key in the configuration folder
// ("installation.conf"): the serial port map and the code page.
QString InstallationFilePath();
QVariant InstallationValue(const QString& key, const QVariant& defaultValue = {});
void SetInstallationValue(const QString& key, const QVariant& value);
// Whether the installation file is there but cannot be read, so every value
// reads as its default. A missing file is no fault: it holds the defaults.
bool InstallationFileUnreadable();

// "[menus] shown=" of the installation file: "delivered" (the default) or
// "all". What either shows is decided where the menus are built.
enum class ShownMenus { Delivered, All };

// Reads the setting. Any other value gives Delivered, and unknown, when
// given, receives the value as written; it stays null for a known value.
ShownMenus ReadShownMenus(QString* unknown = nullptr);

} // namespace platform
