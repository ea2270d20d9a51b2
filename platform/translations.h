#pragma once

// Qt's own texts (the standard file, colour and print dialogs, the buttons of message boxes) in
// German, from the Qt translations the system installs; the programs speak German throughout.
namespace qor {

// Loads Qt's German translations into the application; false when they are not installed, in
// which case Qt's own English texts stay. Call once after the application object exists.
bool installQtTranslations();

} // namespace qor
