#pragma once
// The standard dialogs and buttons that Qt draws (file, colour, font and print
// dialogs, the buttons of message boxes) speak Russian, as the rest of the
// program does.
class QCoreApplication;

namespace morvi {

// Loads Qt's own Russian translation (qtbase_ru, from Qt's translations
// folder; Debian package qt6-translations-l10n) into the application, once.
// False when it is not installed: the standard dialogs then stay in English.
bool installQtRussianTranslation(QCoreApplication& app);

} // namespace morvi
