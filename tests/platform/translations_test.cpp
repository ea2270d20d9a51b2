// Qt's standard dialogs speak German once the programs load Qt's translations.
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

TEST(Translations, QtsOwnTextsAreGerman)
{
    // A QLocale made without arguments is a copy of the current default, kept so it can be put
    // back at the end.
    const QLocale before;
    ASSERT_TRUE(qor::installQtTranslations()) << "qt6-translations-l10n is missing";
    // The text is the lookup key and must match Qt's source exactly, with the & that marks the
    // shortcut letter.
    const struct
    {
        const char *context;
        const char *text;
        const char *german;
    } cases[] = {
        {"QPlatformTheme", "Cancel", "Abbrechen"},
        {"QFileDialog", "File &name:", "Datei&name:"},
        {"QColorDialog", "&Red:", "&Rot:"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.text), QString::fromUtf8(c.german)) << c.text;
    QLocale::setDefault(before);
}
