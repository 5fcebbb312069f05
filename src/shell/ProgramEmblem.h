#pragma once

#include <QPixmap>

// The program's emblem: the login window's picture and the windows' icon.
QPixmap ProgramEmblem(int size);
