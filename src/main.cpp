#include "shell/ProgramState.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("guardtour"));
    if (!OpenDatabase())
        return 1;
    return 0;
}
