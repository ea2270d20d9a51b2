/*
 * Sends command strings through MciCommand and PageMciCommand to a fake audio device and checks
 * the reply, the error string and the message shown. Both go through the same steps and differ in
 * the icon of the message.
 */
#include "engine/mcicommand.h"
#include "platform/mci.h"
#include "platform/uiservices.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(MciCommand, AnswersTheReplyOrShowsTheError)
{
    test::FakeClock clock;
    test::FakeAudio device;
    test::ScriptedUi ui;
    struct Case
    {
        const char *name;
        std::function<QString(const QString &, bool)> send;
        int icon;
    } cases[] = {
        {"MciCommand", MciCommand, MB_ICONSTOP},
        {"PageMciCommand", PageMciCommand, MB_ICONINFORMATION},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        bool number = false;
        c.send("open new type waveaudio alias test", false).toInt(&number);
        EXPECT_TRUE(number);
        EXPECT_EQ(c.send("status test mode", false), "stopped");
        // No device is open under this alias. The second argument keeps the message away, but the
        // reply still names the error.
        EXPECT_EQ(c.send("close welle", true), "Error263");
        EXPECT_TRUE(ui.messages().isEmpty()) << "silent";
        EXPECT_EQ(c.send("play welle from 0", false), "Error263");
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].text, mci::errorText(263));
        EXPECT_EQ(ui.messages()[0].caption, "*qor");
        EXPECT_EQ(ui.messages()[0].flags, c.icon);
        // Closing the alias also lets the second round open it again.
        EXPECT_EQ(SilentMci("close test"), 0);
        EXPECT_EQ(SilentMci("close test"), 263);
        EXPECT_EQ(ui.messages().size(), 1);
    }
}
