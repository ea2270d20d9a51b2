// Recording takes on the virtual sound card: the tool-bar actions follow the recorder, and a saved
// take is a complete wave file that goes into the recordings database at its sorted place.
#include "coursedata/xwavebase.h"
#include "editor/takecommands.h"
#include "engine/baserec.h"
#include "platform/files.h"
#include "platform/uiservices.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

// Keeps the last state pushed for each action, so a test compares caption, enabling and picture in
// one step instead of following single calls.
class FakeTakeView : public TakeView
{
public:
    void SetRecAction(const QString &Caption, bool Enabled, int Image) override
    {
        rec = {Caption, Enabled, Image};
    }
    void SetPlayAction(const QString &Caption, bool Enabled, int Image) override
    {
        play = {Caption, Enabled, Image};
    }
    void SetSaveEnabled(bool Enabled) override { save = Enabled; }
    void ProcessPendingMessages() override {}
    QString CurrentWord() const override { return word; }
    void ShowRecordingsDialog(const QString &Text, const QString &File) override
    {
        // Joined into one string so that a single comparison covers the word and the file
        // belonging to it.
        dialogs << Text + u'|' + File;
    }

    struct Action
    {
        QString caption;
        bool enabled = false;
        int image = 0;
        bool operator==(const Action &) const = default;
    };
    Action rec, play;
    // Starts at the opposite of what the first test expects, so its EXPECT_FALSE passes only after
    // SetSaveEnabled(false) has really arrived.
    bool save = true;
    // The word a saved take is entered under. It sorts between the fixture's "le chat" and "le
    // pain".
    QString word = QStringLiteral("le matou");
    QStringList dialogs;
};

// A recorder with its actions, a take of 1.5 s when asked for, and a recordings database.
struct TakeFixture
{
    TakeFixture()
    {
        recordings.Items = {TXWaveBase::NewEntry(QStringLiteral("le chat"), QStringLiteral("XU:\\chat.wav")),
                            TXWaveBase::NewEntry(QStringLiteral("le pain"), QStringLiteral("XU:\\pain.wav"))};
        // The lambda holds the fixture's address, so a fixture must stay where it was constructed.
        // It is set before SetState(), because a notification raised there would otherwise miss
        // the commands.
        rec.OnStateChange = [this](TBaseRec *) { commands.RecStatusChange(); };
        rec.SetState(TBaseRec::Stopped);
    }
    // RecRecX() is a toggle: the first call starts the take, the second ends it. The 1500 ms
    // between them pass on the fake device, not in real time.
    void recordTake()
    {
        commands.RecRecX();
        device.advance(1500);
        commands.RecRecX();
    }

    // Members are constructed in this order and destroyed in reverse, so the fakes exist before
    // the recorder and outlast it.
    FakeClock clock;
    FakeAudio device;
    ScriptedUi ui;
    TempFolder tmp;
    TBaseRec rec;
    TXWaveBase recordings;
    FakeTakeView view;
    // Stays last, because it is built from the recorder, the database and the view above.
    TakeCommands commands{rec, &recordings, view};
};

// Numbers in a wave file are little-endian whatever the host. The offset is not checked here, so
// callers first assert the file size or that the chunk was found.
quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace

// Walks through stopped without a take, recording, stopped with a take, playing and stopped again,
// and checks what the view was told on the way.
TEST(Takes, TheActionsFollowTheRecorder)
{
    using A = FakeTakeView::Action;
    TakeFixture f;
    EXPECT_EQ(f.view.rec, (A{"REC", true, 13})) << "at start";
    EXPECT_EQ(f.view.play, (A{"PLAY", false, 15})) << "no take yet";
    EXPECT_FALSE(f.view.save);

    f.commands.RecRecX();
    ASSERT_EQ(f.rec.State(), TBaseRec::Recording);
    EXPECT_EQ(f.view.rec, (A{"STOP", true, 14}));
    EXPECT_EQ(f.view.play, (A{"PLAY", false, 15}));
    EXPECT_FALSE(f.view.save) << "half a take cannot be saved";
    f.device.advance(1500);
    f.commands.RecRecX();
    EXPECT_EQ(f.rec.State(), TBaseRec::Stopped);
    EXPECT_EQ(f.rec.TakeLength(), 1500);
    EXPECT_EQ(f.view.rec, (A{"REC", true, 13}));
    EXPECT_EQ(f.view.play, (A{"PLAY", true, 15}));
    EXPECT_TRUE(f.view.save);

    f.commands.RecPlayExecute();
    ASSERT_EQ(f.rec.State(), TBaseRec::Playing);
    // While a take plays, the record action keeps its caption and picture and is only disabled;
    // the play action turns into the stop button.
    EXPECT_EQ(f.view.rec, (A{"REC", false, 13}));
    EXPECT_EQ(f.view.play, (A{"STOP", true, 16}));
    EXPECT_FALSE(f.view.save);
    // Called directly, past the disabled button, so the command itself has to refuse.
    f.commands.RecSaveExecute();
    EXPECT_TRUE(f.ui.fileDialogs().isEmpty()) << "no saving while it plays";
    f.commands.RecPlayExecute();
    EXPECT_EQ(f.rec.State(), TBaseRec::Stopped);
    EXPECT_TRUE(f.view.save);
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}

TEST(Takes, ASavedTakeIsAWholeWaveFileInTheRecordings)
{
    TakeFixture f;
    f.recordTake();
    // The chosen name has the wrong extension on purpose: the take must land in matou.wav and
    // leave nothing under the chosen name.
    f.ui.answerSave(f.tmp.path(QStringLiteral("matou.mp3")));
    f.commands.RecSaveExecute();
    ASSERT_EQ(f.ui.fileDialogs().size(), 1);
    EXPECT_EQ(f.ui.fileDialogs()[0].filter, QStringLiteral("Audiodateien (*.wav)|*.wav"));
    EXPECT_TRUE(f.ui.fileDialogs()[0].overwritePrompt);
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("matou.mp3")));
    ASSERT_TRUE(f.tmp.exists(QStringLiteral("matou.wav")));

    const QByteArray wav = files::read(f.tmp.path(QStringLiteral("matou.wav")));
    // The smallest complete header: 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data
    // chunk header.
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wav.mid(8, 4), QByteArray("WAVE"));
    // The size field does not count the 8 bytes of "RIFF" and of itself.
    EXPECT_EQ(le32(wav, 4), quint32(wav.size() - 8));
    // The chunk is searched for, not expected at a fixed place. Its fields follow 8 bytes of name
    // and size: format at 8, channels at 10, rate at 12, bits at 22.
    const int fmt = int(wav.indexOf("fmt "));
    ASSERT_GE(fmt, 0);
    EXPECT_EQ(le16(wav, fmt + 8), 1) << "PCM";
    EXPECT_EQ(le16(wav, fmt + 10), 1) << "mono";
    EXPECT_EQ(le32(wav, fmt + 12), 44100u);
    EXPECT_EQ(le16(wav, fmt + 22), 16) << "bits per sample";
    const int data = int(wav.indexOf("data"));
    ASSERT_GE(data, 0);
    const quint32 bytes = le32(wav, data + 4);
    // The data chunk must be the last one and end exactly with the file.
    EXPECT_EQ(qint64(data) + 8 + bytes, wav.size());
    // 44,100 samples of 2 bytes a second: 88.2 bytes a millisecond.
    EXPECT_EQ(qRound(bytes / 88.2), f.rec.TakeLength());

    ASSERT_EQ(f.recordings.Count(), 3);
    EXPECT_EQ(f.recordings.Items[1].Text, QStringLiteral("le matou")) << "at its sorted place";
    EXPECT_EQ(f.recordings.Items[1].Datei, f.tmp.path(QStringLiteral("matou.wav")));
    // The new entry also becomes the current one.
    EXPECT_EQ(f.recordings.Current, 1);
    EXPECT_EQ(f.view.dialogs,
              QStringList{QStringLiteral("le matou|") + f.tmp.path(QStringLiteral("matou.wav"))});
}

TEST(Takes, FileNamesCancelAndFailures)
{
    struct Case
    {
        const char *chosen;
        // Only the part after the last dot is replaced, so "a.b.c" keeps "a.b"; a name without a
        // dot gets the extension added.
        const char *saved;
    } names[] = {
        {"take.mp3", "take.wav"}, {"take", "take.wav"}, {"take.wav", "take.wav"}, {"a.b.c", "a.b.wav"}};
    for (const Case &c : names)
        EXPECT_EQ(TakeCommands::WaveFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.saved));

    {
        SCOPED_TRACE("cancelled");
        TakeFixture f;
        f.recordTake();
        f.ui.answerSave(std::nullopt);
        f.commands.RecSaveExecute();
        EXPECT_EQ(f.recordings.Count(), 2);
        EXPECT_TRUE(f.view.dialogs.isEmpty());
    }
    {
        SCOPED_TRACE("an existing file is replaced");
        TakeFixture f;
        f.recordTake();
        f.tmp.write(QStringLiteral("alt.wav"), "old");
        // Chosen without extension, so the existing file is met only once the name is completed to
        // alt.wav.
        f.ui.answerSave(f.tmp.path(QStringLiteral("alt")));
        f.commands.RecSaveExecute();
        EXPECT_GT(files::read(f.tmp.path(QStringLiteral("alt.wav"))).size(), 44);
        EXPECT_EQ(f.view.dialogs.size(), 1);
    }
    {
        SCOPED_TRACE("a folder that is not there");
        TakeFixture f;
        f.recordTake();
        // The folder "fehlt" is not created, so the file cannot be written and the command has to
        // stop before touching the database.
        f.ui.answerSave(f.tmp.path(QStringLiteral(u"fehlt\\take.wav")));
        f.commands.RecSaveExecute();
        ASSERT_FALSE(f.ui.messages().isEmpty());
        EXPECT_EQ(f.ui.messages().last().text,
                  QStringLiteral("Sprachaufnahme konnte nicht gespeichert werden.."));
        EXPECT_EQ(f.ui.messages().last().flags, MB_ICONSTOP);
        EXPECT_EQ(f.recordings.Count(), 2) << "nothing entered";
        EXPECT_TRUE(f.view.dialogs.isEmpty());
    }
}
