/*
 * Exercises the recordings dialog at two levels: RecordingsDialogModel is called directly, and the
 * Qt form TWaveDB is driven by field changes and synthetic mouse and key events. Model and form
 * work on the global WaveBase, which the fixture creates together with OwnWaveDir before a test
 * builds either of them. Answers to message boxes and file dialogs are queued in the fixture's ui
 * before the action, and the same ui records what was shown. Results are then read back from the
 * database: entry order, current index, stored path and the Modified flag.
 */
#include "coursedata/xwavebase.h"
#include "engine/colorbutton.h"
#include "engine/sampleplayer.h"
#include "platform/soundfile.h"
#include "platform/winpath.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/trainer/settings_fixture.h"
#include "trainer/common/recordingsdialogmodel.h"
#include "trainer/common/wavedb.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>

using namespace qor;
using namespace qor::test;

namespace {

// Shown when a move or an add is refused because the current entry lacks its file.
const QString kNotComplete = QStringLiteral("Der aktuelle Eintrag ist nicht vollständig!");
const QString kDeleteQuestion = QStringLiteral(u"Diesen Eintrag wirklich löschen?");

// The own-recordings folder "other\own\" with two takes, a folder elsewhere, and WaveBase with
// three entries: "chat" in "other\rec\", "chien" behind the course alias (no course folder set)
// and "moi" behind the own-recordings alias.
struct RecordingsFixture : SettingsFixture
{
    // The entries end up as index 0 chat, 1 chien and 2 moi; the tests set Current to these
    // numbers, so a new entry here would shift their expectations.
    RecordingsFixture()
    {
        for (const char *f :
             {"other/own/moi.wav", "other/own/sub/toi.wav", "other/own2/lui.wav", "other/rec/chat.wav"})
            make(QString::fromLatin1(f));
        // OwnWaveDir is a global in Windows notation with a closing backslash, whereas make takes
        // forward slashes. "XU:\moi.wav" therefore stands for the file made as
        // "other/own/moi.wav".
        OwnWaveDir = otherDir() + QStringLiteral(u"own\\");
        WaveBase = new TXWaveBase;
        WaveBase->Add(QStringLiteral("chat"), otherDir() + QStringLiteral(u"rec\\chat.wav"));
        WaveBase->Add(QStringLiteral("chien"), QStringLiteral(u"XF:\\chien.wav"));
        WaveBase->Add(QStringLiteral("moi"), QStringLiteral(u"XU:\\moi.wav"));
    }
    // Models and dialogs hand the change event back to WaveBase when they go. Declared after the
    // fixture, they are destroyed before it, while the database still exists; keep that order.
    ~RecordingsFixture()
    {
        delete WaveBase;
        WaveBase = nullptr;
    }
    TXWaveBase &base() { return *WaveBase; }
    // Reads Items in stored order, so comparing the result checks the sorting as well as the
    // contents.
    QStringList texts() const
    {
        QStringList out;
        for (const TXWave &w : WaveBase->Items)
            out.append(w.Text);
        return out;
    }
};

// Presses and releases the left button inside a colour button.
void click(tXColorButton *button)
{
    // A point in the button's own coordinates. sendEvent delivers synchronously, so the button's
    // handler has finished when click returns and no event loop has to run.
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    // Qt reports the buttons still held after the event, hence NoButton here, although the left
    // button is the one that caused it.
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}

} // namespace

TEST(RecordingsDialog, TheFormFollowsTheDatabase)
{
    RecordingsFixture f;
    int before = 0;
    // Bound before the model exists, so that the test can tell whether the model takes the event
    // over and later restores it.
    f.base().OnChange = [&](TXWaveBase *) { ++before; };
    {
        RecordingsDialogModel model(WaveBase);
        int refreshes = 0;
        model.OnRefresh = [&] { ++refreshes; };

        struct Case
        {
            // Used for SCOPED_TRACE, which names the failing row in the output.
            const char *name;
            int current;
            QString text;
            QString datei;
            // The play button is offered only if the stored path resolves to an existing file:
            // "XU:\moi.wav" leads to other\own\moi.wav, while "XF:\chien.wav" has no folder to
            // lead to.
            bool play;
        };
        const Case cases[] = {
            {"a plain path that exists", 0, "chat", f.otherDir() + QStringLiteral(u"rec\\chat.wav"), true},
            {"an alias without its folder", 1, "chien", "XF:\\chien.wav", false},
            {"the own-recordings alias", 2, "moi", "XU:\\moi.wav", true},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Assigning the field does not raise OnChange; these three assignments are absent from
            // the two refreshes counted below. The model reads the entry on each call, so it still
            // gives the right values.
            f.base().Current = c.current;
            EXPECT_EQ(model.Text(), c.text);
            EXPECT_EQ(model.Datei(), c.datei);
            EXPECT_EQ(model.PlayVisible(), c.play);
        }
        EXPECT_EQ(model.Counter(), QStringLiteral("3 Einträge"));

        f.base().First();
        f.base().SetDatei(QStringLiteral("x.wav"));
        EXPECT_EQ(refreshes, 2) << "every change of the database refreshes the form";
        EXPECT_EQ(before, 0) << "the dialog's handler replaces the one bound before";
    }
    // The model's scope has ended, so this change must reach the first handler again.
    f.base().First();
    EXPECT_EQ(before, 1) << "closing gives the change event back";
}

TEST(RecordingsDialog, TheCounterNamesOneEntryInTheSingular)
{
    RecordingsFixture f;
    RecordingsDialogModel model(WaveBase);
    struct Case
    {
        int entries;
        const char16_t *counter;
    };
    // The counts must fall, because one database serves all rows and the loop can only delete.
    // Zero takes the plural, like two and three.
    const Case cases[] = {{3, u"3 Einträge"}, {2, u"2 Einträge"}, {1, u"1 Eintrag"}, {0, u"0 Einträge"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entries);
        // Deletes through the database and not through model.Delete, which would ask a question
        // each time.
        while (f.base().Count() > c.entries)
            f.base().DeleteCurrent();
        EXPECT_EQ(model.Counter(), QString::fromUtf16(c.counter));
    }
}

TEST(RecordingsDialog, MovingAndAddingNeedACompleteEntry)
{
    struct Case
    {
        const char *name;
        int count; // entries of the fixture kept
        int current;
        // The marker "=" is needed because an empty string is a real value here: it makes the
        // entry incomplete.
        QString datei; // given to the current entry first; "=" unchanged
        // Holds member pointers such as &M::First as well as lambdas; both are called with the
        // model as argument.
        std::function<void(RecordingsDialogModel &)> action;
        int currentAfter;
        QStringList texts;
        QStringList messages;
        // Only the rows with a successful add set this to true: moving, and a refused action, must
        // leave the database unmodified.
        bool modified = false;
    };
    using M = RecordingsDialogModel;
    const QStringList all{"chat", "chien", "moi"};
    // A refused action shows one message and leaves index, order and flag as they were. Moving
    // past either end stays put without a message. In the row "add" the index goes from 2 to 0,
    // since the empty text sorts before "chat" and the new entry becomes current.
    const Case cases[] = {
        {"first", 3, 2, "=", &M::First, 0, all, {}},
        {"previous", 3, 2, "=", &M::Previous, 1, all, {}},
        {"previous at the first", 3, 0, "=", &M::Previous, 0, all, {}},
        {"next", 3, 0, "=", &M::Next, 1, all, {}},
        {"next at the last", 3, 2, "=", &M::Next, 2, all, {}},
        {"last", 3, 0, "=", &M::Last, 2, all, {}},
        {"first from an entry without a file", 3, 2, "", &M::First, 2, all, {kNotComplete}},
        {"next from an entry without a file", 3, 0, "", &M::Next, 0, all, {kNotComplete}},
        {"last from an entry without a file", 3, 0, "", &M::Last, 0, all, {kNotComplete}},
        {"previous from an entry without a file", 3, 1, "", &M::Previous, 1, all, {kNotComplete}},
        // The new entry has no text yet and so stands first.
        {"add", 3, 2, "=", [](M &m) { m.Add(); }, 0, {"", "chat", "chien", "moi"}, {}, true},
        {"add from an entry without a file", 3, 1, "", [](M &m) { m.Add(); }, 1, all, {kNotComplete}},
        // There is nothing to complete in an empty database: its first entry can be made.
        {"add to an empty database", 0, 0, "=", [](M &m) { m.Add(); }, 0, {""}, {}, true},
        {"move in an empty database", 0, 0, "=", &M::Last, 0, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingsFixture f;
        // Trims the list itself, which raises no change event and asks nothing.
        while (f.base().Count() > c.count)
            f.base().Items.removeLast();
        f.base().Current = c.current;
        // Rows with an empty database keep "=", so Items is not indexed when it has no entry.
        if (c.datei != QLatin1String("="))
            f.base().Items[c.current].Datei = c.datei;
        f.base().Modified = false;
        RecordingsDialogModel model(WaveBase);
        c.action(model);
        EXPECT_EQ(f.base().Current, c.currentAfter);
        EXPECT_EQ(f.texts(), c.texts);
        EXPECT_EQ(f.ui.messageTexts(), c.messages);
        EXPECT_EQ(f.base().Modified, c.modified);
    }

    // The rows above lack a file; here the text is missing. The first Add gives an entry with the
    // preset file ".wav" and no text, so the second is refused and the count stops at 3 + 1 = 4.
    RecordingsFixture f;
    RecordingsDialogModel model(WaveBase);
    EXPECT_TRUE(model.Add());
    EXPECT_EQ(model.Datei(), QStringLiteral(".wav"));
    EXPECT_FALSE(model.Add()) << "the new entry has no text";
    EXPECT_EQ(f.base().Count(), 4);
}

TEST(RecordingsDialog, EditedFieldsGoIntoTheEntry)
{
    RecordingsFixture f;
    RecordingsDialogModel model(WaveBase);
    f.base().Current = 1;

    // Both calls pass what entry 1 already holds. Modified was not cleared beforehand, so this
    // also relies on the fixture's Add calls leaving it false.
    model.EditText(QStringLiteral("chien"));
    model.EditDatei(QStringLiteral(u"XF:\\chien.wav"));
    EXPECT_FALSE(f.base().Modified) << "the stored values are not written again";

    // A new file does not affect the sorting, so the entry can still be found at index 1.
    model.EditDatei(QStringLiteral(u"XU:\\chien.wav"));
    EXPECT_EQ(f.base().Items[1].Datei, QStringLiteral(u"XU:\\chien.wav"));
    EXPECT_TRUE(f.base().Modified);

    // A text that sorts elsewhere moves the entry, which stays the current one.
    model.EditText(QStringLiteral("aller"));
    // The entry went from index 1 to 0 and chat from 0 to 1. The file read below belongs to the
    // edited entry, which shows that Current moved along with it.
    EXPECT_EQ(f.texts(), (QStringList{"aller", "chat", "moi"}));
    EXPECT_EQ(model.Text(), QStringLiteral("aller"));
    EXPECT_EQ(model.Datei(), QStringLiteral(u"XU:\\chien.wav"));

    // Without an entry nothing is written and the database stays unchanged.
    f.base().Items.clear();
    // The edits above have set the flag, so it must be cleared before the check that edits without
    // an entry leave it alone.
    f.base().Modified = false;
    model.EditText(QStringLiteral("vide"));
    model.EditDatei(QStringLiteral("vide.wav"));
    EXPECT_EQ(f.base().Count(), 0);
    EXPECT_FALSE(f.base().Modified);
}

TEST(RecordingsDialog, DeletingAsksFirst)
{
    struct Case
    {
        const char *name;
        int count;
        int answer;
        QStringList texts;
        QStringList messages;
    };
    // Each row starts on "chien", the middle entry, so a wrong index would remove a different
    // text. The empty database must not use the Yes that is queued for it.
    const Case cases[] = {
        {"answered Yes", 3, IDYES, {"chat", "moi"}, {kDeleteQuestion}},
        {"answered No", 3, IDNO, {"chat", "chien", "moi"}, {kDeleteQuestion}},
        {"an empty database asks nothing", 0, IDYES, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingsFixture f;
        while (f.base().Count() > c.count)
            f.base().Items.removeLast();
        // Gives 1 for three entries and 0 for none, so the index stays within what an empty list
        // allows.
        f.base().Current = qMin(1, c.count);
        f.ui.answerMessage(c.answer);
        RecordingsDialogModel model(WaveBase);
        model.Delete();
        EXPECT_EQ(f.texts(), c.texts);
        EXPECT_EQ(f.ui.messageTexts(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(f.ui.messages()[0].flags, MB_YESNO);
        }
    }
}

TEST(RecordingsDialog, SearchAndSort)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString found;
    };
    // The search stops at the first text, in sorted order and ignoring case, that is not below
    // what was typed. "ci" comes after "chien" because i follows h, so it finds "moi". Past the
    // end the last entry is taken, and an empty search finds the first.
    const Case cases[] = {
        {"a whole text", "chien", "chien"}, {"the start of a text", "ch", "chat"},
        {"between two texts", "ci", "moi"}, {"in other case", "CHI", "chien"},
        {"beyond the last", "zz", "moi"},   {"nothing typed", "", "chat"},
    };
    RecordingsFixture f;
    RecordingsDialogModel model(WaveBase);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each search starts from the same entry, so a row does not depend on the one before.
        f.base().Current = 1;
        model.Search(c.typed);
        EXPECT_EQ(model.Text(), c.found);
    }

    // Swapping the ends gives moi, chien, chat behind the database's back; Sort has to restore the
    // order and mark the change.
    f.base().Items.swapItemsAt(0, 2);
    f.base().Modified = false;
    model.Sort();
    EXPECT_EQ(f.texts(), (QStringList{"chat", "chien", "moi"}));
    EXPECT_TRUE(f.base().Modified);
}

TEST(RecordingsDialog, PlayingARecording)
{
    RecordingsFixture f;
    // Clock and device are declared before the player is created and outlive it, as the player is
    // deleted at the end of the test body.
    FakeClock clock;
    FakeAudio device;
    audio::Sound sound;
    sound.format = {22050, 1};
    // 100 ms at 22050 frames per second are 2205 frames. Their constant value 1000 serves as a
    // mark to look for in what the device received.
    sound.samples = QList<qint16>(audio::msToFrames(100, 22050), 1000);
    // Writes real audio to the path of the fixture's moi.wav, so that the player has something to
    // decode.
    audio::writeWaveFile(f.otherDir() + QStringLiteral(u"own\\moi.wav"), sound);
    SamplePlayer = new TSamplePlayer;

    RecordingsDialogModel model(WaveBase);
    f.base().Current = 2;
    model.Play();
    EXPECT_TRUE(SamplePlayer->Playing());
    EXPECT_EQ(SamplePlayer->FileName(), f.otherDir() + QStringLiteral(u"own\\moi.wav"))
        << "the alias resolved";
    // The device has to advance before Poll, or the player could not yet notice that the sound has
    // ended.
    device.advance(200);
    SamplePlayer->Poll();
    EXPECT_EQ(SamplePlayer->BusyCount(), 0) << "played once";
    EXPECT_GT(device.played().count(1000), 0);

    // This entry's alias has no folder. The message must quote the path as stored, alias included,
    // and nothing may start playing.
    f.base().Current = 1;
    model.Play();
    EXPECT_FALSE(SamplePlayer->Playing());
    EXPECT_EQ(f.ui.messageTexts(),
              QStringList{QStringLiteral(u"XF:\\chien.wav konnte nicht gefunden werden.\nPrüfe unter "
                                         u"\"Verzeichnisse\", ob der Ordner der Sprachaufnahmen richtig "
                                         u"eingestellt ist.")});
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONEXCLAMATION);

    // Drops the message recorded above; otherwise the check that an entry without a file stays
    // silent would fail.
    f.ui.clear();
    f.base().Items[1].Datei.clear();
    model.Play();
    EXPECT_TRUE(f.ui.messages().isEmpty()) << "no file, nothing to play";
    EXPECT_FALSE(SamplePlayer->Playing());

    // The player is a global, so it is removed while the fake device still exists and set to null
    // for the tests that follow.
    delete SamplePlayer;
    SamplePlayer = nullptr;
}

TEST(RecordingsDialog, ChoosingAFile)
{
    // The placeholder %1 takes the folder of the chosen file in its display form.
    const QString question =
        QStringLiteral(u"Soll das Verzeichnis %1 als Verzeichnis für eigene Sprachaufnahmen\n"
                       u"definiert werden (empfohlen)? Bei einer späteren Änderung des "
                       u"Verzeichnisses muß\n"
                       u"dann nicht jede einzelne Verknüpfung von Hand angepaßt werden.");
    struct Case
    {
        const char *name;
        bool ownFolderSet;
        QStringList chosen; // below "<O>"; empty: cancelled
        int answer;         // to the question, when asked
        QString stored;     // in the entry afterwards; "=" unchanged
        QString asked;      // the folder the question names; empty: not asked
        QString ownFolder;  // OwnWaveDir afterwards, below "<O>"
    };
    const Case cases[] = {
        {"below the own-recordings folder",
         true,
         {u"<O>own\\sub\\toi.wav"_qs},
         0,
         "XU:\\sub\\toi.wav",
         "",
         u"own\\"_qs},
        {"below it in other case", true, {u"<O>OWN\\moi.wav"_qs}, 0, "XU:\\moi.wav", "", u"own\\"_qs},
        {"elsewhere", true, {u"<O>rec\\chat.wav"_qs}, 0, u"<O>rec\\chat.wav"_qs, "", u"own\\"_qs},
        {"in a folder whose name begins like it",
         true,
         {u"<O>own2\\lui.wav"_qs},
         0,
         u"<O>own2\\lui.wav"_qs,
         "",
         u"own\\"_qs},
        {"no own folder yet, made one",
         false,
         {u"<O>own2\\lui.wav"_qs},
         IDOK,
         "XU:\\lui.wav",
         u"own2\\"_qs,
         u"own2\\"_qs},
        {"no own folder yet, declined",
         false,
         {u"<O>own2\\lui.wav"_qs},
         IDCANCEL,
         u"<O>own2\\lui.wav"_qs,
         u"own2\\"_qs,
         ""},
        {"a file that is not there", true, {u"<O>own\\weg.wav"_qs}, 0, "=", "", u"own\\"_qs},
        {"cancelled", false, {}, 0, "=", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingsFixture f;
        if (!c.ownFolderSet)
            OwnWaveDir.clear();
        // Without a queued answer the file dialog counts as cancelled.
        if (!c.chosen.isEmpty())
            f.ui.answerOpen({f.expand(c.chosen.first())});
        if (!c.asked.isEmpty())
            f.ui.answerMessage(c.answer);
        // Taken after the fixture's own setup, so the later comparison contains only what choosing
        // a file has stored.
        const auto before = f.settings();
        f.base().Current = 1;
        RecordingsDialogModel model(WaveBase);
        const QString shown = model.Browse();

        const QString stored =
            c.stored == QLatin1String("=") ? QStringLiteral(u"XF:\\chien.wav") : f.expand(c.stored);
        EXPECT_EQ(f.base().Items[1].Datei, stored);
        // Browse returns the path as stored in the entry, or an empty string if nothing was taken,
        // in which case the field keeps its content.
        EXPECT_EQ(shown, c.stored == QLatin1String("=") ? QString() : stored) << "what the file field takes";
        // The dialog opens once in each row, the cancelled one included. ASSERT stops the test
        // here, so the list is not indexed when empty.
        ASSERT_EQ(f.ui.fileDialogs().size(), 1);
        EXPECT_EQ(f.ui.fileDialogs()[0].filter, QStringLiteral("Wave (*.wav)|*.wav"));
        EXPECT_EQ(f.ui.fileDialogs()[0].fileName, QStringLiteral("*.wav"));
        if (c.asked.isEmpty()) {
            EXPECT_TRUE(f.ui.messages().isEmpty());
        } else {
            ASSERT_EQ(f.ui.messages().size(), 1);
            EXPECT_EQ(f.ui.messages()[0].text, question.arg(path::display(f.otherDir() + c.asked)));
            EXPECT_EQ(f.ui.messages()[0].flags, 33);
        }
        EXPECT_EQ(OwnWaveDir, c.ownFolder.isEmpty() ? QString() : f.otherDir() + c.ownFolder);
        // The new folder is kept for the next run; nothing else is stored.
        QStringList expected;
        // Rows in which nothing is asked carry 0 as answer, so they expect no stored change, just
        // like the declined one.
        if (c.answer == IDOK)
            expected.append(
                f.expand(u"reg Software\\qor\\qor französisch\\5\\Anonym Eigene Waves = <O>own2\\"_qs));
        EXPECT_EQ(lines(SettingsFixture::changes(before, f.settings())), expected);
    }
}

TEST(RecordingsDialog, StoredPaths)
{
    struct Case
    {
        const char *name;
        QString own;
        QString file;
        QString stored;
    };
    // The folder is compared without regard to case and only up to a backslash: "Z:\recordings"
    // begins with "Z:\rec", but an o follows, so the path stays whole. The part after the folder
    // keeps its own spelling. The last row yields 4 + 300 + 4 = 308 characters, more than the
    // classic Windows limit of 260, and must not be cut.
    const Case cases[] = {
        {"directly below", "Z:\\rec\\", "Z:\\rec\\a.wav", "XU:\\a.wav"},
        {"deeper", "Z:\\rec\\", "Z:\\rec\\b\\c.wav", "XU:\\b\\c.wav"},
        {"other case", "Z:\\Rec\\", "z:\\REC\\a.wav", "XU:\\a.wav"},
        {"the folder without its closing backslash", "Z:\\rec", "Z:\\rec\\a.wav", "XU:\\a.wav"},
        {"a namesake folder", "Z:\\rec", "Z:\\recordings\\a.wav", "Z:\\recordings\\a.wav"},
        {"elsewhere", "Z:\\rec\\", "Z:\\other\\a.wav", "Z:\\other\\a.wav"},
        {"no own folder", "", "Z:\\rec\\a.wav", "Z:\\rec\\a.wav"},
        {"a long rest is kept whole", "Z:\\r\\", "Z:\\r\\" + QString(300, u'x') + ".wav",
         "XU:\\" + QString(300, u'x') + ".wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // StoredPath depends on the global OwnWaveDir and this test has no fixture, so each row
        // starts from reset folders.
        ResetFolderGlobals();
        OwnWaveDir = c.own;
        EXPECT_EQ(RecordingsDialogModel::StoredPath(c.file), c.stored);
    }
    ResetFolderGlobals();
}

TEST(RecordingsDialog, TheForm)
{
    RecordingsFixture f;
    // Must precede the dialog, which fills its fields from the current entry when it is built.
    f.base().Current = 2;
    {
        TWaveDB dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Verwaltung der Sprachaufnahmen"));
        QStringList labels;
        // The counter is left out because its text depends on the number of entries; it is checked
        // separately.
        for (const QLabel *l : dialog.findChildren<QLabel *>())
            if (l != dialog.Counter)
                labels.append(l->text());
        EXPECT_EQ(labels, (QStringList{"Suche: ", "Text:", "Datei:"}));
        struct Hint
        {
            tXColorButton *button;
            const char16_t *hint;
        };
        const Hint hints[] = {
            {dialog.dFirst, u"Zum ersten Eintrag"},   {dialog.dPrevious, u"Zum vorangehenden Eintrag"},
            {dialog.dNext, u"Zum nächsten Eintrag"},  {dialog.dLast, u"Zum letzten Eintrag"},
            {dialog.dAdd, u"Neuen Eintrag erzeugen"}, {dialog.dDelete, u"Aktuellen Eintrag löschen"},
            {dialog.Durchsuchen, u"Durchsuchen..."},  {dialog.bPlay, u"Vorlesen"},
            {dialog.sort, u"Alphabetisch sortieren"},
        };
        for (const Hint &h : hints)
            EXPECT_EQ(h.button->toolTip(), QString::fromUtf16(h.hint));
        EXPECT_EQ(dialog.sort->Caption(), QStringLiteral("abc"));

        // Opened on the current entry.
        EXPECT_EQ(dialog.eText->text(), QStringLiteral("moi"));
        EXPECT_EQ(dialog.eDatei->text(), QStringLiteral(u"XU:\\moi.wav"));
        // The dialog is not shown, so isVisible would be false for all its children. isHidden
        // tells whether the button itself was hidden.
        EXPECT_FALSE(dialog.bPlay->isHidden());
        EXPECT_EQ(dialog.Counter->text(), QStringLiteral("3 Einträge"));

        // The buttons move; the form follows.
        click(dialog.dPrevious);
        EXPECT_EQ(dialog.eText->text(), QStringLiteral("chien"));
        EXPECT_TRUE(dialog.bPlay->isHidden()) << "its recording does not resolve";
        click(dialog.dFirst);
        EXPECT_EQ(dialog.eText->text(), QStringLiteral("chat"));
        // Each move refills the text and file fields, and that must not count as an edit.
        EXPECT_FALSE(f.base().Modified);

        // Typing searches.
        dialog.Suchen->setText(QStringLiteral("m"));
        // setText emits textChanged but not textEdited, so the search has to follow textChanged to
        // react here.
        EXPECT_EQ(dialog.eText->text(), QStringLiteral("moi"));

        // A new entry gets the focus of the text field, and what is typed goes into it.
        click(dialog.dAdd);
        // focusWidget also works in a dialog that is not shown, whereas hasFocus would need an
        // active window.
        EXPECT_EQ(dialog.focusWidget(), dialog.eText);
        EXPECT_EQ(dialog.eDatei->text(), QStringLiteral(".wav"));
        EXPECT_EQ(dialog.Counter->text(), QStringLiteral("4 Einträge"));
        dialog.eText->setText(QStringLiteral("cafe"));
        // The cursor stands behind the e, the letter the accent key turns into é.
        dialog.eText->setCursorPosition(4);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.eText, &f1);
        EXPECT_EQ(dialog.eText->text(), QStringLiteral("café")) << "the accent key works in the fields";
        // The accented text has reached the entry too, not just the field. It stays first, since
        // "ca" sorts before "ch".
        EXPECT_EQ(f.texts(), (QStringList{"café", "chat", "chien", "moi"}));
        dialog.eDatei->setText(QStringLiteral(u"XU:\\cafe.wav"));
        EXPECT_EQ(f.base().GetDatei(), QStringLiteral(u"XU:\\cafe.wav"));

        // Has to be queued before the click, because the question is asked while the click is
        // being handled.
        f.ui.answerMessage(IDYES);
        click(dialog.dDelete);
        EXPECT_EQ(f.texts(), (QStringList{"chat", "chien", "moi"}));
        // The deleted entry stood at index 0, so the one that moves up into its place becomes
        // current.
        EXPECT_EQ(dialog.eText->text(), QStringLiteral("chat"));
        EXPECT_EQ(dialog.Counter->text(), QStringLiteral("3 Einträge"));

        // The own folder is set and contains this file, so no question comes up and no answer is
        // queued for one.
        f.ui.answerOpen({f.otherDir() + QStringLiteral(u"own\\sub\\toi.wav")});
        click(dialog.Durchsuchen);
        EXPECT_EQ(dialog.eDatei->text(), QStringLiteral(u"XU:\\sub\\toi.wav"));
        EXPECT_EQ(f.base().GetDatei(), QStringLiteral(u"XU:\\sub\\toi.wav"));
    }
    // No handler was bound before the dialog, so giving the event back leaves it empty.
    EXPECT_FALSE(f.base().OnChange) << "closing unbinds the change event";
}

// The editor enters a saved take: a new entry, then the dialog with both fields filled.
TEST(RecordingsDialog, TheEditorFillsANewEntry)
{
    RecordingsFixture f;
    f.base().Current = 1;
    // Inserts through the database, without the completeness check of the model's Add. The dialog
    // must be built afterwards to open on the new entry.
    f.base().InsertNew();
    TWaveDB dialog;
    // The text moves the entry from index 0 to 3, behind "moi". The file set next must still land
    // in it, which works only if Current follows the move.
    dialog.eText->setText(QStringLiteral("nous"));
    dialog.eDatei->setText(f.otherDir() + QStringLiteral(u"own\\nous.wav"));
    EXPECT_EQ(f.texts(), (QStringList{"chat", "chien", "moi", "nous"}));
    EXPECT_EQ(f.base().GetText(), QStringLiteral("nous"));
    // A path put into the field is stored as it stands, even below the own folder; the alias form
    // comes from choosing the file through Browse.
    EXPECT_EQ(f.base().GetDatei(), f.otherDir() + QStringLiteral(u"own\\nous.wav"));
    EXPECT_EQ(dialog.eText->text(), QStringLiteral("nous"));
}
