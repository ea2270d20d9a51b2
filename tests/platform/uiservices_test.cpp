#include "platform/uiservices.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(UiServices, FilterConversion)
{
    // Windows separates names and patterns by |, Qt wants the patterns in brackets, parted by
    // spaces. A name that already ends in its pattern does not get it twice.
    struct Case
    {
        const char *windows;
        const char *qt;
    } cases[] = {
        {"Bibliotheken (*.asc)|*.asc|Alle Dateien|*.*", "Bibliotheken (*.asc);;Alle Dateien (*.*)"},
        {"Bilder|*.bmp;*.jpg", "Bilder (*.bmp *.jpg)"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(qtFilterFromWindows(QString::fromUtf8(c.windows)), QString::fromUtf8(c.qt));
    }
}

TEST(UiServices, ScriptedServiceRecordsAndAnswers)
{
    test::ScriptedUi ui;
    ui.answerMessage(IDNO);
    EXPECT_EQ(messageBox(QStringLiteral("Frage?"), QStringLiteral("*qor"), MB_YESNO | MB_ICONQUESTION), IDNO);
    // 36 is MB_YESNO (4) with MB_ICONQUESTION (32); 33 below has MB_OKCANCEL (1) instead.
    EXPECT_EQ(messageBox(QStringLiteral("Noch einmal?"), QStringLiteral("*qor"), 36), IDYES)
        << "first button";
    EXPECT_EQ(messageBox(QStringLiteral("OK?"), QStringLiteral("*qor"), 33), IDOK);
    ASSERT_EQ(ui.messages().size(), 3);
    EXPECT_EQ(ui.messages()[0].flags, 36);
    EXPECT_EQ(ui.messageTexts()[1], QStringLiteral("Noch einmal?"));

    ui.answerSave(QStringLiteral("Z:\\tmp\\x.qor"));
    FileDialogOptions o;
    o.title = QStringLiteral("Speichern");
    // Qualified because the local ui hides the function.
    EXPECT_EQ(qor::ui().saveFile(o), QStringLiteral("Z:\\tmp\\x.qor"));
    EXPECT_EQ(qor::ui().saveFile(o), std::nullopt) << "unscripted: cancelled";
    EXPECT_EQ(ui.fileDialogs().size(), 2);
}
