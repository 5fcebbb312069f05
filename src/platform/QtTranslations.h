#pragma once

#include <QString>

namespace platform {

// Qt's own buttons and dialogs (OK, Yes / No, the print preview, the file
// dialogs) in Korean, like every other text of the program, whatever the
// system's locale. Reads Qt's Korean catalogue from folder (Qt's translation
// folder when empty) and installs it in the running application. False, with
// nothing changed, when the catalogue is not there: Qt's own texts stay as
// they were.
bool LoadQtKoreanTranslations(const QString& folder = {});

} // namespace platform
