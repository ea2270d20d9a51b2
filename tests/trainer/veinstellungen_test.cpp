/*
 * Exercises the training settings dialog on two levels: most tests drive the model alone, and two
 * open the real form to check its wiring and its layout. A fixture writes a settings file, loads
 * it into a library and publishes that library globally; the model built on it fits the words per
 * round, writes the settings once, and from then on changes them in memory with each control.
 * Since the model works on the library's own settings object, the tests compare that object with
 * what the model reports. The settings must be prepared before the model or form is constructed,
 * because construction already adjusts and saves them.
 */
#include "tests/support/text_fit.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/trainingsettingsmodel.h"
#include "trainer/veinstellungen.h"
#include "trainer/voceinstellungen.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeView>
#include <functional>

using namespace qor;
using namespace qor::test;

namespace {

// The meaning is derived from the word, so every entry has a distinct, non-empty one. The
// difficulty stays 0 unless a test needs a certain level.
TVokabel entry(const QString &word, quint8 wortart, bool deutsch, quint8 schwierigkeit = 0)
{
    TVokabel v;
    v.Vokabel = word;
    v.Bedeutung[0] = QStringLiteral("Bedeutung von ") + word;
    v.Wortart = wortart;
    v.Deutsch = deutsch;
    v.Schwierigkeit = schwierigkeit;
    return v;
}

// The program's library with loaded settings (prefs.ini, or the user's file when Bob is logged in)
// and the given entries plus the trailing empty one. Selections load nothing here.
struct DialogFixture : UserFixture
{
    // The prefs are plain key lines separated by \n; the section header is added here. With empty
    // prefs no file is written and loading starts from the defaults.
    explicit DialogFixture(const QList<TVokabel> &entries, const QString &prefs = {}, bool logIn = false,
                           const QString &records = {})
    {
        if (!prefs.isEmpty()) {
            QString text = QStringLiteral("[*qor]\n") + prefs + u'\n';
            // Done after the parts are joined, so the header and the last line get the same line
            // ends as the caller's lines.
            text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            tmp.write(logIn ? QStringLiteral("prog/Benutzer/Bob/qor_F.ini")
                            : QStringLiteral("prog/prefs.ini"),
                      toCp1252(text));
        }
        // Must be in place before either branch below loads the settings, since loading may ask
        // for a selection. It notes the name and leaves Items alone.
        library.Einstellungen->LoadSelection = [this](const QString &name) {
            selections.append(name);
            return 0;
        };
        Bibliothek = &library;
        if (logIn) {
            // The user's file has to exist before LogIn reads it. The records follow directly
            // after the fixed head of the line.
            writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|") + records);
            makeUserBase().LogIn(QStringLiteral("Bob"), QString());
        } else {
            library.Einstellungen->Load();
        }
        // Filled after loading, so the entries are exactly the caller's. The empty one at the end
        // belongs to the library's layout and is not counted as a row by the model.
        library.Items = entries;
        library.Items.append(TVokabel());
    }
    // The body runs before the members are destroyed, so the global never points at a dead
    // library.
    ~DialogFixture() { Bibliothek = nullptr; }

    TVocEinstellungen &settings() { return *library.Einstellungen; }
    // Chooses the file by the login state at the time of the call. The marker keeps a file that is
    // not there apart from one that is empty.
    QByteArray settingsFile() const
    {
        const QString name = UserBase && UserBase->IsLoggedIn()
                                 ? QStringLiteral("prog/Benutzer/Bob/qor_F.ini")
                                 : QStringLiteral("prog/prefs.ini");
        return tmp.exists(name) ? tmp.read(name) : QByteArray("<missing>");
    }

    TTrainerBibliothek library;
    QStringList selections;
};

// All are French-first words of class 0 named mot0, mot1 and so on, so just their number matters
// to a test.
QList<TVokabel> entries(int n)
{
    QList<TVokabel> out;
    for (int i = 0; i < n; ++i)
        out.append(entry(QStringLiteral("mot%1").arg(i), 0, false));
    return out;
}

// A German noun, French noun (Leicht), French verb (Tödlich), French adjective and a French small word.
const QList<TVokabel> Mixed = {
    entry(QStringLiteral("Haus"), 0, true),      entry(QStringLiteral("chat"), 0, false, 1),
    entry(QStringLiteral("aller"), 1, false, 4), entry(QStringLiteral("grand"), 2, false, 2),
    entry(QStringLiteral("et"), 3, false),
};

// Every setting the dialog edits, in one line.
QString fields(const TVocEinstellungen &s)
{
    // One digit per difficulty level, level 0 first: 11110 admits all but level 4.
    QString difficulty;
    for (bool allowed : s.NichtZuSchwer)
        difficulty += allowed ? u'1' : u'0';
    return QStringLiteral("R=%1 S=%2 MC=%3 K=%4 W=%5 NZS=%6 Scores=%7..%8 PR=%9")
        .arg(int(s.Richtung))
        .arg(int(s.Sprache))
        .arg(s.MultipleChoice)
        .arg(int(s.Kontext))
        .arg(s.Wortarten)
        .arg(difficulty)
        .arg(s.MinScore)
        .arg(s.MaxScore)
        .arg(s.ProRunde);
}

} // namespace

// Words per round are fitted while the model is constructed. In the random order the range starts
// at 5 and ends at the entry count, held between 6 and 100: 3 entries give 5..6, 7 give 5..7, 300
// give 5..100. The value is then pulled into that range and written back to the settings. In the
// other orders, or with no entries, the slider shows 0 as 5 but the setting itself remains 0.
TEST(TrainingSettingsDialog, OpeningFitsWordsPerRoundToTheSlider)
{
    struct Case
    {
        const char *name;
        int entryCount;
        const char *richtung;
        int proRunde;
        bool enabled;
        int min, max, position;
        int proRundeAfter;
    };
    const Case cases[] = {
        {"3 entries in the random order offer 5..6", 3, "kreuzundquer", 10, true, 5, 6, 6, 6},
        {"words per round 0 become the lower end", 20, "kreuzundquer", 0, true, 5, 20, 5, 5},
        {"7 entries and 10 per round give 7", 7, "kreuzundquer", 10, true, 5, 7, 7, 7},
        {"a big library ends the range at 100", 300, "kreuzundquer", 150, true, 5, 100, 100, 100},
        {"a value inside the range stays", 50, "kreuzundquer", 12, true, 5, 50, 12, 12},
        {"the forward order leaves the slider idle", 3, "vor", 0, false, 5, 100, 5, 0},
        {"the backward order too", 30, "zurück", 40, false, 5, 100, 40, 40},
        {"an empty library leaves it idle", 0, "kreuzundquer", 0, false, 5, 100, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The order comes from the file as text; the conversion from UTF-8 matters for the umlaut
        // in one of the cases.
        DialogFixture f(entries(c.entryCount), QStringLiteral("Richtung=") + QString::fromUtf8(c.richtung));
        // Set directly because words per round are not stored in the file, and before the model
        // exists because its constructor does the fitting.
        f.settings().ProRunde = c.proRunde;
        TrainingSettingsModel m(f.library);
        EXPECT_EQ(m.ProRunde.Enabled, c.enabled);
        // An idle slider has no range worth checking, only a position.
        if (c.enabled) {
            EXPECT_EQ(m.ProRunde.Min, c.min);
            EXPECT_EQ(m.ProRunde.Max, c.max);
        }
        EXPECT_EQ(m.ProRunde.Position, c.position);
        EXPECT_EQ(f.settings().ProRunde, c.proRundeAfter);
        EXPECT_EQ(m.EntryCount, c.entryCount) << "the trailing empty entry is no row";
    }
}

// Every value comes from the file, so a key read wrongly shows up in the texts. The share of
// typing is the rest to 100: 30 gives 70.
TEST(TrainingSettingsDialog, OpeningShowsTheSettingsAndSavesThemForCancel)
{
    DialogFixture f(Mixed,
                    QStringLiteral("Sprache=F-D\nMultiple Choice/Eintippen=30\nMinScore=-20\nMaxScore=60\n"
                                   "Wortarten=13\nNichtZuSchwer2=0\nKontext=0\nRichtung=vor"));
    TrainingSettingsModel m(f.library);
    EXPECT_EQ(m.Title(), QStringLiteral(u"*qor französisch - Einstellungen für den Vokabeltrainer"));
    EXPECT_FALSE(m.LoggedIn);
    EXPECT_EQ(m.HistogramCaption(), QStringLiteral("Werte-Histogramm:"));
    EXPECT_EQ(m.WertVon, QStringLiteral("-20"));
    EXPECT_EQ(m.WertBis, QStringLiteral("60"));
    EXPECT_EQ(m.MultipleChoiceText(), QStringLiteral("Multiple Choice 30%"));
    EXPECT_EQ(m.TypingText(), QStringLiteral("70% Eintippen"));
    // The counts cover the whole library, not the admitted entries: Wortarten=13 has bits 0, 2 and
    // 3 set, yet the verbs of bit 1 are still counted as 1.
    const QStringList captions = {u"Nomen (2)"_qs,      u"Verben (1)"_qs,       u"Adjektive (1)"_qs,
                                  u"kl. Wörter (1)"_qs, u"Rw. mit Verb (0)"_qs, u"Rw. ohne Verb (0)"_qs,
                                  u"Adverbien (0)"_qs,  u"Präpositionen (0)"_qs};
    for (int tag = 0; tag < 8; ++tag)
        EXPECT_EQ(m.WortartCaption(tag), captions[tag]) << tag;
    EXPECT_TRUE(f.tmp.read(QStringLiteral("prog/prefs.ini")).contains("Selection=Grundwortschatz\\\r\n"))
        << "every key written on opening";
    // Nobody is logged in: no score column, no histogram.
    EXPECT_EQ(m.RowScore(0), QString());
    EXPECT_TRUE(m.Histogram().isNull());
    // The row's word begins with a blank, which belongs to the expected text.
    EXPECT_EQ(m.RowWord(1), QStringLiteral(" chat"));
}

// After one action three views must agree: the settings, the summary line with its usable flag,
// and the row pictures. A picture is 1 for an admitted entry plus 2 for a French-first one, so the
// German noun shows 0 or 1 and the four French entries show 2 or 3.
TEST(TrainingSettingsDialog, EachControlWritesAtOnceAndTheStateFollows)
{
    struct Case
    {
        const char *name;
        std::function<void(TrainingSettingsModel &)> act;
        QString fields;
        QString info;
        bool usable;
        QString pictures; // of the five rows
    };
    // The word classes are a bit mask; 16777215 has the lower 24 bits set, and switching off class
    // 0 takes away 1, giving 16777214.
    const QString start = QStringLiteral("R=0 S=2 MC=50 K=1 W=16777215 NZS=11111 Scores=-100..75 PR=0");
    const Case cases[] = {
        {"nothing changed", [](TrainingSettingsModel &) {}, start, "5/5 Vokabeln aktiv", true, "13333"},
        {"French first sides only", [](TrainingSettingsModel &m) { m.SetSprache(1); },
         "R=0 S=1 MC=50 K=1 W=16777215 NZS=11111 Scores=-100..75 PR=0", "4/5 Vokabeln aktiv", true, "03333"},
        {"German first sides only", [](TrainingSettingsModel &m) { m.SetSprache(0); },
         "R=0 S=0 MC=50 K=1 W=16777215 NZS=11111 Scores=-100..75 PR=0", "1/5 Vokabeln aktiv", true, "12222"},
        {"no nouns", [](TrainingSettingsModel &m) { m.SetWortart(0, false); },
         "R=0 S=2 MC=50 K=1 W=16777214 NZS=11111 Scores=-100..75 PR=0", "3/5 Vokabeln aktiv", true, "02333"},
        {"nothing Tödlich", [](TrainingSettingsModel &m) { m.SetNichtZuSchwer(4, false); },
         "R=0 S=2 MC=50 K=1 W=16777215 NZS=11110 Scores=-100..75 PR=0", "4/5 Vokabeln aktiv", true, "13233"},
        {"nothing admitted is not usable",
         [](TrainingSettingsModel &m) {
             // German first sides leave just Haus, and Haus is a noun, so the second step takes
             // away the last entry.
             m.SetSprache(0);
             m.SetWortart(0, false);
         },
         "R=0 S=0 MC=50 K=1 W=16777214 NZS=11111 Scores=-100..75 PR=0", "0/5 Vokabeln aktiv", false, "02222"},
        // The random order needs a round's worth: 5 entries fill the smallest round of 5.
        {"the random order with five admitted", [](TrainingSettingsModel &m) { m.SetRichtung(2); },
         "R=2 S=2 MC=50 K=1 W=16777215 NZS=11111 Scores=-100..75 PR=5", "5/5 Vokabeln aktiv", true, "13333"},
        {"the random order with four admitted",
         [](TrainingSettingsModel &m) {
             // Switching to the random order raises the words per round from 0 to 5. Leaving out
             // Haus then admits 4 entries, one short of a round.
             m.SetRichtung(2);
             m.SetSprache(1);
         },
         "R=2 S=1 MC=50 K=1 W=16777215 NZS=11111 Scores=-100..75 PR=5", "4/5 Vokabeln aktiv", false, "03333"},
        {"more words per round than admitted",
         [](TrainingSettingsModel &m) {
             // With 5 entries the slider's range is 5..6, so 6 can be set although it asks for
             // more words than there are. The choice is stored and the dialog reports itself
             // unusable.
             m.SetRichtung(2);
             m.SetProRundePosition(6);
         },
         "R=2 S=2 MC=50 K=1 W=16777215 NZS=11111 Scores=-100..75 PR=6", "5/5 Vokabeln aktiv", false, "13333"},
        {"a slider position past the range is its end",
         [](TrainingSettingsModel &m) {
             // The range 5..6 has to be set up by the random order first; 500 then ends at 6.
             m.SetRichtung(2);
             m.SetProRundePosition(500);
         },
         "R=2 S=2 MC=50 K=1 W=16777215 NZS=11111 Scores=-100..75 PR=6", "5/5 Vokabeln aktiv", false, "13333"},
        {"multiple choice and cloze tasks",
         [](TrainingSettingsModel &m) {
             m.SetMultipleChoice(80);
             m.SetKontext(false);
         },
         "R=0 S=2 MC=80 K=0 W=16777215 NZS=11111 Scores=-100..75 PR=0", "5/5 Vokabeln aktiv", true, "13333"},
        {"values beyond the controls are kept within them",
         [](TrainingSettingsModel &m) {
             // 140 becomes 100, order 9 becomes 2 and language -3 becomes 0. Class 12 has no
             // control, so the mask stays untouched. German first sides admit one entry, too few
             // for the round of 5.
             m.SetMultipleChoice(140);
             m.SetRichtung(9);
             m.SetSprache(-3);
             m.SetWortart(12, false);
         },
         "R=2 S=0 MC=100 K=1 W=16777215 NZS=11111 Scores=-100..75 PR=5", "1/5 Vokabeln aktiv", false,
         "12222"},
    };
    // One fixture serves all cases, which works because the controls never write the file: each
    // Load finds the starting values again.
    DialogFixture f(Mixed, QStringLiteral("Richtung=vor"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.settings().Load();
        // Load does not bring this value back, as it is not in the file; without the reset the 5
        // or 6 of an earlier case would carry over.
        f.settings().ProRunde = 0;
        TrainingSettingsModel m(f.library);
        c.act(m);
        EXPECT_EQ(fields(f.settings()), c.fields);
        EXPECT_EQ(m.InfoText(), c.info);
        EXPECT_EQ(m.Usable(), c.usable);
        QString pictures;
        for (int row = 0; row < m.EntryCount; ++row) {
            pictures += QString::number(m.RowPicture(row));
            // The lowest bit of the picture stands for admitted, hence the test for an odd number.
            EXPECT_EQ(m.RowAdmitted(row), m.RowPicture(row) % 2 == 1) << "bold rows are the admitted ones";
        }
        EXPECT_EQ(pictures, c.pictures);
    }
}

// Both fields are taken together: while either is empty or holds a bare sign, nothing is stored
// and both texts stay as typed, so 10 next to a plus sign does not count yet. Complete values are
// held within -100..100, and the smaller becomes the lower bound whichever field it stands in.
// Each field goes on showing its own value, so 80 and 20 store 20..80 without trading places.
TEST(TrainingSettingsDialog, ScoreBounds)
{
    struct Case
    {
        const char *name;
        QString von, bis;
        bool changed;
        QString scores;   // MinScore..MaxScore afterwards
        QString shownVon; // the fields afterwards
        QString shownBis;
        QString explanation;
    };
    const QString none;
    const Case cases[] = {
        {"a minus sign alone waits for a digit", "-", "75", false, "-100..75", "-", "75", none},
        {"a plus sign alone waits too", "10", "+", false, "-100..75", "10", "+", none},
        {"an empty field waits", "", "75", false, "-100..75", "", "75", none},
        {"the values as they were", "-100", "75", false, "-100..75", "-100", "75", none},
        {"80 and 20 in that order", "80", "20", true, "20..80", "80", "20",
         u"Es werden nur Vokabeln abgefragt, die überwiegend richtig gemacht wurden, aber keine neuen Vokabeln."_qs},
        {"150 is shown again as 100", "150", "100", true, "100..100", "100", "100",
         u"Es können nur Vokabeln abgefragt werden, die die letzten 5 Mal richtig gemacht wurden. Dies "
         u"dürfte "
         u"kaum sinnvoll sein."_qs},
        {"a text that is no number counts as -100", "ab", "-100", true, "-100..-100", "-100", "-100",
         u"Es können nur Vokabeln abgefragt werden, die die letzten 5 Mal falsch gemacht wurden. Dies dürfte "
         u"kaum sinnvoll sein."_qs},
        {"both below 0", "-50", "-10", true, "-50..-10", "-50", "-10",
         u"Es werden nur Vokabeln abgefragt, die schon falsch gemacht wurden, aber keine neuen Vokabeln."_qs},
        {"below 0 up to 0", "-30", "0", true, "-30..0", "-30", "0",
         u"Es werden nur Vokabeln abgefragt, die entweder neu sind oder überwiegend falsch gemacht wurden."_qs},
        {"from 0 up", "0", "60", true, "0..60", "0", "60",
         u"Es werden nur Vokabeln abgefragt, die entweder neu sind oder überwiegend richtig waren."_qs},
        {"the whole range", "-100", "100", true, "-100..100", "-100", "100",
         u"Es werden alle Vokabeln abgefragt. Der Grenzwert ist inaktiv."_qs},
        {"a range across 0 has no text", "-40", "40", true, "-40..40", "-40", "40", none},
        {"leading zeros and a plus are shown as the value", "+5", "007", true, "5..7", "5", "7",
         u"Es werden nur Vokabeln abgefragt, die überwiegend richtig gemacht wurden, aber keine neuen Vokabeln."_qs},
        {"-999 is shown as -100", "-999", "0", true, "-100..0", "-100", "0",
         u"Es werden nur Vokabeln abgefragt, die entweder neu sind oder überwiegend falsch gemacht wurden."_qs},
    };
    DialogFixture f(Mixed);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.settings().Load(); // bounds -100..75
        TrainingSettingsModel m(f.library);
        // The result is true when the bounds have changed; a waiting field and unchanged values
        // both give false.
        EXPECT_EQ(m.SetScoreTexts(c.von, c.bis), c.changed);
        const TVocEinstellungen &s = f.settings();
        EXPECT_EQ(QStringLiteral("%1..%2").arg(s.MinScore).arg(s.MaxScore), c.scores);
        EXPECT_EQ(m.WertVon, c.shownVon);
        EXPECT_EQ(m.WertBis, c.shownBis);
        EXPECT_EQ(m.ScoreExplanation, c.explanation);
    }
}

// Both runs make the same changes and differ in the last step alone. The inner scope ends the
// model before the comparisons, so they also cover anything its destruction might do.
TEST(TrainingSettingsDialog, CancelReturnsToTheSettingsFoundAndOkKeepsTheChanges)
{
    const QString prefs = QStringLiteral("Richtung=vor\nSprache=F-D\nMultiple Choice/Eintippen=30");
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "OK");
        DialogFixture f(Mixed, prefs);
        // Taken before the model exists, hence with PR=0; the random order chosen below raises it
        // to 5, and Cancel does not undo that.
        const QString before = fields(f.settings());
        QByteArray saved;
        {
            TrainingSettingsModel m(f.library);
            // Read after the constructor, which writes every key; the bytes from before would
            // differ even if no control wrote anything.
            saved = f.settingsFile();
            m.SetRichtung(2);
            m.SetSprache(2);
            m.SetMultipleChoice(90);
            m.SetKontext(false);
            // Class 1 is the bit of value 2, so the mask ends as 16777215 - 2 = 16777213.
            m.SetWortart(1, false);
            m.SetNichtZuSchwer(0, false);
            m.SetScoreTexts(QStringLiteral("10"), QStringLiteral("20"));
            if (cancel)
                m.Cancel();
        }
        EXPECT_EQ(f.settingsFile(), saved) << "the dialog itself writes only on opening";
        if (cancel) {
            // Words per round are not stored: the slider's change stays in memory.
            EXPECT_EQ(fields(f.settings()),
                      QString(before).replace(QStringLiteral("PR=0"), QStringLiteral("PR=5")));
            // Reloading leaves nothing to be saved, so the flag must be down again.
            EXPECT_FALSE(f.settings().Modified);
        } else {
            EXPECT_EQ(fields(f.settings()),
                      QStringLiteral("R=2 S=2 MC=90 K=0 W=16777213 NZS=01111 Scores=10..20 PR=5"));
            EXPECT_TRUE(f.settings().Modified) << "saved later, at log-off or shutdown";
        }
    }
}

// The scores come from the user's records, and an entry without a record counts as 0. The average
// takes in all five entries, admitted or not: (50 - 30 + 0 + 100 - 30) / 5 = 18.
TEST(TrainingSettingsDialog, ScoresAndHistogramOfTheLoggedInUser)
{
    // Haus 50 (German first), chat -30, aller 0 (no record), grand 100, et -30.
    const QString records = QStringLiteral("<0Haus|ZZ|ee|>0chat|22|ee|>2grand|ZZZZ|eeee|>3et|22|mm|");
    DialogFixture f(Mixed, QStringLiteral("MinScore=-50\nMaxScore=60\nRichtung=vor"), true, records);
    TrainingSettingsModel m(f.library);
    ASSERT_TRUE(m.LoggedIn);
    EXPECT_EQ(m.RowScore(0), QStringLiteral("50%"));
    EXPECT_EQ(m.RowScore(1), QStringLiteral("-30%"));
    EXPECT_EQ(m.RowScore(2), QStringLiteral("0%"));
    EXPECT_EQ(m.RowScore(3), QStringLiteral("100%"));
    EXPECT_EQ(m.HistogramCaption(), QStringLiteral("Werte-Histogramm: (Durchschnitt: 18%)"));
    EXPECT_EQ(m.InfoText(), QStringLiteral("4/5 Vokabeln aktiv")) << "grand lies above the bounds";

    const QImage image = m.Histogram();
    // One pixel column per score from -100 to 100 gives the width of 201, so a score stands at x =
    // score + 100. The bounds -50 and 60 lie at x 50 and 160, both included.
    ASSERT_EQ(image.size(), QSize(201, 100));
    // The colours are listed by what they mark: outside the bounds, inside them, the line at score
    // 0 and the columns themselves.
    const QRgb background = qRgb(102, 102, 102), admitted = qRgb(34, 136, 0), zero = qRgb(153, 153, 153),
               white = qRgb(255, 255, 255);
    struct Probe
    {
        const char *name;
        int x, y;
        QRgb colour;
    };
    // Columns grow from the bottom row, y 99, by the share of the entries: two of five fill 40
    // rows, y 60 to 99, and one of five 20 rows, y 80 to 99. They are drawn over the background
    // and the zero line, and also outside the bounds. Probing the top row of a column and the one
    // above it pins its height exactly.
    const Probe probes[] = {
        {"below the bounds", 20, 10, background},
        {"above the bounds", 180, 10, background},
        {"the lowest admitted score", 50, 10, admitted},
        {"the highest admitted score", 160, 10, admitted},
        {"just past the highest", 161, 10, background},
        {"the zero line", 100, 10, zero},
        // Two of five entries score -30: a column of 40 pixels.
        {"-30 at its top", 70, 60, white},
        {"-30 above its top", 70, 59, admitted},
        // One of five at 50, 0 and 100: 20 pixels each.
        {"50 at its top", 150, 80, white},
        {"50 above its top", 150, 79, admitted},
        {"0 over the zero line", 100, 85, white},
        {"100 outside the bounds", 200, 99, white},
        {"100 above its top", 200, 79, background},
        {"a score without entries", 120, 99, admitted},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.name;
}

// Each action goes through the real widget, and both the setting and the dependent labels are read
// back. Two forms are needed because the layout depends on whether somebody is logged in.
TEST(TrainingSettingsDialog, TheFormDrivesTheModel)
{
    DialogFixture f(Mixed, QStringLiteral("Richtung=vor\nKontext=1"));
    {
        TVEinstellungen form(f.library);
        EXPECT_EQ(form.windowTitle(),
                  QStringLiteral(u"*qor französisch - Einstellungen für den Vokabeltrainer"));
        EXPECT_EQ(form.size(), QSize(792, 573));
        EXPECT_FALSE(form.Filter->isEnabled()) << "nobody logged in";
        EXPECT_EQ(form.Liste->height(), 573 - 16) << "the list takes the whole height";
        EXPECT_EQ(form.Liste->model()->rowCount(), 5);
        EXPECT_EQ(form.lInfo->text(), QStringLiteral("5/5 Vokabeln aktiv"));
        // The forward order takes no words per round, so its slider is idle.
        EXPECT_FALSE(form.TrackProRunde->isEnabled());
        EXPECT_EQ(form.Wortart[0]->text(), QStringLiteral("Nomen (2)"));

        // The box starts checked, so one click switches the class off; chat and Haus drop out and
        // 3 of 5 remain.
        form.Wortart[0]->click();
        EXPECT_FALSE(f.settings().HasWortart(0));
        EXPECT_EQ(form.lInfo->text(), QStringLiteral("3/5 Vokabeln aktiv"));
        form.TrackMultiple->setValue(70);
        EXPECT_EQ(f.settings().MultipleChoice, 70);
        EXPECT_EQ(form.mPro->text(), QStringLiteral("Multiple Choice 70%"));
        EXPECT_EQ(form.ePro->text(), QStringLiteral("30% Eintippen"));
        form.cKontext->click();
        EXPECT_FALSE(f.settings().Kontext);
        form.SG[4]->click();
        EXPECT_FALSE(f.settings().GetNichtZuSchwer(4));

        // The form is never run with exec; the button still closes it and sets the result.
        form.Cancel->click();
        EXPECT_EQ(form.result(), int(QDialog::Rejected));
    }
    EXPECT_TRUE(f.settings().HasWortart(0)) << "Cancel reloaded the settings";
    // The file never named this value: 50 is the default, which opening the form had stored along
    // with the other keys before the slider moved.
    EXPECT_EQ(f.settings().MultipleChoice, 50);
    EXPECT_TRUE(f.settings().Kontext);

    // The file must be there before LogIn, while the user base may be created first. The new form
    // has to come after the login, as it arranges itself for the user when built.
    f.makeUserBase();
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|"));
    UserBase->LogIn(QStringLiteral("Bob"), QString());
    TVEinstellungen form(f.library);
    EXPECT_TRUE(form.Filter->isEnabled());
    EXPECT_LT(form.Liste->height(), 450) << "room for the histogram";
    form.WertVon->setText(QStringLiteral("80"));
    // QLineEdit sends textEdited for typing but not for setText, so the signal is given by hand to
    // stand for the user's keystrokes.
    Q_EMIT form.WertVon->textEdited(form.WertVon->text());
    form.WertBis->setText(QStringLiteral("20"));
    Q_EMIT form.WertBis->textEdited(form.WertBis->text());
    EXPECT_EQ(f.settings().MinScore, 20);
    EXPECT_EQ(f.settings().MaxScore, 80);
    // The bounds were put in order in the settings, but the fields keep what was typed where it
    // was typed.
    EXPECT_EQ(form.WertVon->text(), QStringLiteral("80"));
    EXPECT_EQ(form.lScoreExpl->text(), u"Es werden nur Vokabeln abgefragt, die überwiegend richtig gemacht "
                                       u"wurden, aber keine neuen Vokabeln."_qs);
    form.WertBis->setText(QStringLiteral("150"));
    Q_EMIT form.WertBis->textEdited(form.WertBis->text());
    // The corrected value is written back to the field from within the signal, so it can be read
    // straight away.
    EXPECT_EQ(form.WertBis->text(), QStringLiteral("100"));
    form.OK->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.settings().MaxScore, 100) << "OK keeps the changes";
}

// Checks the layout with the longest texts the dialog can be expected to show. It is run for both
// layouts, since the histogram for a logged-in user takes room from the list.
TEST(TrainingSettingsDialog, EveryTextShowsWhole)
{
    // Four-digit counts in every word class, as a large selection gives them.
    QList<TVokabel> many;
    // Eight classes of 1200 entries each, so every caption carries a four-digit count; every
    // second entry is German first.
    for (quint8 wortart = 0; wortart < 8; ++wortart)
        for (int i = 0; i < 1200; ++i)
            many.append(entry(QStringLiteral("mot%1").arg(i), wortart, i % 2 == 0));
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "nobody logged in");
        DialogFixture f(many, QStringLiteral("Richtung=kreuz"), loggedIn);
        TVEinstellungen form(f.library);
        // The form has to be shown before measuring, so that its layout is settled and the widgets
        // have their final sizes.
        form.show();
        FitCheck check(QStringLiteral("training settings"));
        check.Window(&form);
        EXPECT_TRUE(check.Misfits().isEmpty()) << check.Misfits().join(u'\n').toStdString();
        // Every explanation of the score bounds wraps within its label.
        for (const auto &[low, high] :
             {std::pair{-100, -100}, {100, 100}, {-50, -10}, {-50, 0}, {10, 50}, {0, 50}, {-100, 100}}) {
            // Sets the text directly instead of going through the fields. The seven pairs call up
            // the seven different explanations, among them the longest ones for both bounds at
            // -100 or at 100.
            form.lScoreExpl->setText(TrainingSettingsModel::ExplanationFor(low, high));
            // The label wraps, so its width is fixed and the height needed at that width is what
            // decides whether the text fits.
            EXPECT_LE(form.lScoreExpl->heightForWidth(form.lScoreExpl->width()), form.lScoreExpl->height())
                << form.lScoreExpl->text().toStdString();
        }
        // The groups keep clear of each other and of the buttons below them.
        QList<QRect> parts;
        // Direct children alone are compared: a control inside a group naturally overlaps that
        // group, and its geometry is relative to the group and not to the form.
        for (QWidget *w : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(&form) && (qobject_cast<QGroupBox *>(w) || qobject_cast<QPushButton *>(w)))
                parts.append(w->geometry());
        // Starting at i + 1 compares each pair once and never a part with itself.
        for (qsizetype i = 0; i < parts.size(); ++i)
            for (qsizetype j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].intersects(parts[j])) << i << " and " << j;
    }
}
