#pragma once

#include <QString>

// Shortcuts to the trainer on the desktop and in the applications menu: offered at start-up when
// asked for ("register"), taken away again by the page command "unshort".

// The shell folders by number.
enum : int {
    ShortcutDesktop = 0,
    ShortcutQuickLaunch = 1,
    ShortcutSendTo = 2,
    ShortcutStartMenu = 3,
    ShortcutPrograms = 4,
};

// The name every shortcut of the trainer carries.
inline const QString ShortcutName = QStringLiteral(u"qor französisch");

// Creates (Remove false) or removes the shortcut Name in the shell folder Location. A created
// shortcut to Target always ends up as Name + ".desktop", replacing an older one of that name; removing
// deletes only that file. A location without a folder does nothing; failures are not reported.
void MakeShortcut(const QString &Target, const QString &Name, int Location, bool Remove);

namespace qor {

// Start-up with RegisterShortcuts: asks whether a desktop shortcut is wanted and makes it on Yes,
// then makes the applications menu's shortcut whatever the answer.
void offerShortcuts(const QString &programFile);

// The page command "unshort": asks, and on OK removes the shortcuts from the desktop and the
// applications menu.
void removeShortcutsAfterAsking(const QString &programFile);

} // namespace qor
