#include "platform/Installation.h"
#include "platform/QtTranslations.h"
#include "platform/SingleInstance.h"
#include "program/ProgramState.h"
#include "program/WindowOpener.h"
#include "shell/DatabaseBackup.h"
#include "shell/LoginWindow.h"
#include "shell/ProgramEmblem.h"
#include "shell/SingleInstanceCheck.h"
#include "shell/WindowCatalog.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("guardtour"));
    // The program ends through its own exit paths (the login's cancel, the
    // exit question), not when the login window gives way to the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before the first box: the lock's own notices close with 확인 too.
    platform::LoadQtKoreanTranslations();

    std::optional<platform::SingleInstance> instance(std::in_place, platform::DatabaseFile());
    if (!CheckSingleInstance(*instance))
        return 0;
    // No other copy runs on this database: what a killed restore left beside
    // it goes.
    DatabaseBackup::RemoveStaleCopies(platform::DatabaseFile(), *instance);
    // Every ending releases the lock before the process goes.
    program::SetEndProgramHandler([&instance](int code) {
        instance.reset();
        std::fflush(nullptr);
        std::_Exit(code);
    });

    QApplication::setWindowIcon(QIcon(ProgramEmblem(64)));
    program::ReadShownMenusAtStart();
    // Windows below the shell open one another by name through the catalogue.
    program::SetWindowOpener(WindowCatalog::OpenModal);
    auto* login = new LoginWindow;
    login->show();
    return QApplication::exec();
}
