/*
 * Checks how the bytes of a verb file become a list of verbs and how a learner's choice of verbs
 * and tenses is kept. The parser tests build small files in memory, parse them and, where compound
 * tenses matter, let buildCompoundTenses fill these in the same list afterwards. The mask tests
 * use TXVerben with verbs added by hand and need no file. The TVerben tests run the whole start:
 * the constructor reads the file, builds the tenses and loads the stored choice, so files and
 * registry values have to be in place before it. The tests on the course's own file find it
 * through QOR_COURSE_DIR.
 */
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/trainer/user_fixture.h"
#include "tests/trainer/verb_fixture.h"
#include "trainer/verben.h"

#include <QSet>

using namespace qor;
using namespace qor::test;

namespace {

// A verb without forms is enough for the mask tests, since a mask addresses verbs by their
// position in the list and not by what they contain.
TVerb namedVerb(const QString &infinitive)
{
    TVerb verb;
    verb.Infinitiv = infinitive;
    return verb;
}

// The registry values of the verb selection of whoever is logged in.
QString verbKey()
{
    // The key is worked out at each call, so after a LogIn the same call names the new user's key.
    // StoredPerUser relies on this when it writes Bob's values.
    return UserRegistryKey() + QStringLiteral(u"\\Verbtrainer");
}

} // namespace

// Runs each shorthand through the parser as the present tense line of a single record. The head
// "parl-er" does two jobs: without its hyphen it is the infinitive, and the part before the hyphen
// is the stem that a leading hyphen in the fields stands for.
TEST(VerbFile, StemShorthand)
{
    struct Case
    {
        const char *name;
        QString fields; // the six fields of the present tense, after a head line that sets the stem "parl"
        QStringList forms;
    };
    // A field such as "v-ais" gives "vais" and makes "v" the stem, so "-as" after it gives "vas".
    // In "*all-ons" the asterisk stays with that one form and does not enter the stem: "-ez" then
    // gives "allez", not "*allez". A lone hyphen means no form, but behind an asterisk it stands
    // for the bare stem, so "*-" gives "*parl". A field without a hyphen is taken as it stands.
    const Case cases[] = {
        {"whole forms",
         "parle,parles,parle,parlons,parlez,parlent",
         {"parle", "parles", "parle", "parlons", "parlez", "parlent"}},
        {"the stem and an ending",
         "-e,-es,-e,-ons,-ez,-ent",
         {"parle", "parles", "parle", "parlons", "parlez", "parlent"}},
        {"a lone hyphen is no form", "-,-e,-,-,-,-", {"", "parle", "", "", "", ""}},
        {"an asterisk before the stem", "*-e,-e,*-,x,x,x", {"*parle", "parle", "*parl", "x", "x", "x"}},
        // A hyphen after some letters sets a new stem for the fields that follow.
        {"a new stem", "v-ais,-as,-a,*all-ons,-ez,-ent", {"vais", "vas", "va", "*allons", "allez", "allent"}},
        {"an asterisk inside a form stays",
         "v*iens,-*ons,a,b,c,d",
         {"v*iens", "parl*ons", "a", "b", "c", "d"}},
        {"only the first hyphen counts", "-a-b,x,y,z,u,v", {"parla-b", "x", "y", "z", "u", "v"}},
        {"missing fields are empty", "-e,-es", {"parle", "parles", "", "", "", ""}},
        {"the last field runs to the line end", "a,b,c,d,e,f,g,h", {"a", "b", "c", "d", "e", "f,g,h"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The record is filled up with blank lines to its ten, so the line under test is followed
        // by empty tenses and not by the end of the file.
        const QList<TVerb> verbs =
            parseVerbFile(verbFile(record(QStringLiteral("parl-er,sprechen,avoir"), {c.fields})));
        ASSERT_EQ(verbs.size(), 1);
        // The infinitive comes out the same in each case, even where a later field sets another
        // stem.
        EXPECT_EQ(verbs[0].Infinitiv, QStringLiteral("parler"));
        QStringList forms;
        // Tense 0 is the present, the line right behind the head. Collecting its six forms in one
        // list makes a failure print the whole line at once.
        for (const QString &form : verbs[0].Formen[0])
            forms.append(form);
        EXPECT_EQ(forms, c.forms);
    }
}

// Follows a file line by line: leading lines, a full record, a record to be dropped, a short one
// and one cut off by the end of the file.
TEST(VerbFile, RecordLayout)
{
    // Lines that start with "(c)" stand before the first record and are no part of it. Were they
    // counted, the ten-line steps would be off by two and the head line would be read as forms.
    QStringList lines{QStringLiteral(u"(c) qor französisch"), QStringLiteral("(c) second line")};
    // The fields name their own place, digit for the tense and letter for the person, so a line or
    // field read from the wrong place shows up as a wrong label.
    lines += record(QStringLiteral("aller,gehen,être"),
                    {QStringLiteral("0a,0b,0c,0d,0e,0f"), QStringLiteral("1a,1b,1c,1d,1e,1f"),
                     QStringLiteral("2a,2b,2c,2d,2e,2f"), QStringLiteral("3a,3b,3c,3d,3e,3f"),
                     QStringLiteral("4a,4b,4c,4d,4e,4f"), QStringLiteral("5a,5b,5c,5d,5e,5f"),
                     QStringLiteral("va,allons,allez"), QStringLiteral("7a,7b,7c,7d,7e,7f"),
                     QStringLiteral("allant,allé")});
    // A record without an infinitive is left out; the records after it are read as usual.
    lines += record(QStringLiteral(",nichts,avoir"), {QStringLiteral("x,x,x,x,x,x")});
    lines += record(QStringLiteral("finir,beenden,avoir"), {QStringLiteral("finis")});
    // The end of the file in the middle of a record: the rest of it is empty.
    lines += QStringList{QStringLiteral("voir,sehen,avoir"), QStringLiteral("vois,vois")};
    // Four heads give three verbs. The one without an infinitive is dropped, but its ten lines are
    // still used up; otherwise "finir" would not be found at its place.
    const QList<TVerb> verbs = parseVerbFile(verbFile(lines));
    ASSERT_EQ(verbs.size(), 3);

    const TVerb &aller = verbs[0];
    EXPECT_EQ(aller.Bedeutung, QStringLiteral("gehen"));
    // The third field of the head names the auxiliary; "être" there makes Avoir false.
    EXPECT_FALSE(aller.Avoir);
    // Tense 6 is missing from the loop because its line has three fields and is checked below. The
    // expected text is built from the indexes: tense 3 and person 2 give "3c".
    for (int tense : {0, 1, 2, 3, 4, 5, 7})
        for (int person = 0; person < 6; ++person)
            EXPECT_EQ(aller.Formen[tense][person], QString::number(tense) + QChar(u'a' + person));
    // The three fields of the imperative go to persons 1, 3 and 4, the places of tu, nous and
    // vous. The other places stay empty, so person numbers mean the same in each tense.
    EXPECT_EQ(aller.Formen[TenseImperatif], (std::array<QString, 6>{"", "va", "", "allons", "allez", ""}));
    EXPECT_EQ(aller.ParticipePresent, QStringLiteral("allant"));
    EXPECT_EQ(aller.ParticipePasse, QStringLiteral(u"allé"));
    // The participles are held twice: in fields of their own and as persons 0 and 1 of a tense,
    // which lets code that walks tenses and persons reach them too.
    EXPECT_EQ(aller.Formen[TenseParticipes][0], QStringLiteral("allant"));
    EXPECT_EQ(aller.Formen[TenseParticipes][1], QStringLiteral(u"allé"));
    // A verb just read is active until a mask says otherwise.
    EXPECT_TRUE(aller.Aktiv);

    EXPECT_EQ(verbs[1].Infinitiv, QStringLiteral("finir"));
    EXPECT_TRUE(verbs[1].Avoir);
    EXPECT_EQ(verbs[2].Infinitiv, QStringLiteral("voir"));
    EXPECT_EQ(verbs[2].Formen[0][1], QStringLiteral("vois"));
    // The file ends two lines into this record, so its participle line is missing and reads as
    // empty.
    EXPECT_EQ(verbs[2].ParticipePasse, QString());

    // No bytes, or leading lines alone, give an empty list and not one blank verb.
    EXPECT_TRUE(parseVerbFile(QByteArray()).isEmpty());
    EXPECT_TRUE(parseVerbFile(QByteArray("(c) nothing else\r\n")).isEmpty());
}

// The list holds avoir at 0, être at 1, aller at 2 and parler at 3; the cases below use these
// numbers. The two verbs behind the auxiliaries have no simple tenses at all, which shows that a
// compound form needs just the participle and the auxiliary's form.
TEST(VerbFile, CompoundTensesTakeTheAuxiliaryAndTheParticiple)
{
    QStringList lines = auxiliaries();
    lines += record(QStringLiteral("aller,gehen,être"),
                    {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                     QStringLiteral(u"allant,*allé")});
    lines += record(QStringLiteral("parler,sprechen,avoir"),
                    {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                     QStringLiteral(u"parlant,parlé")});
    QList<TVerb> verbs = parseVerbFile(verbFile(lines));
    // Works in place on the parsed list and looks the auxiliaries up there, so it has to follow
    // the parsing of the whole file.
    buildCompoundTenses(verbs);
    ASSERT_EQ(verbs.size(), 4);

    struct Case
    {
        const char *name;
        int verb, tense, person;
        QString form;
    };
    // Tenses 8 to 13 take the auxiliary's tenses 0 to 5, and 15 takes its tense 7. For aller in
    // tense 8, person 3, "*sommes" and "*allé" lose their asterisks and the participle gains a
    // plural s: "sommes allés". The s comes with être in persons 3 to 5; with avoir the participle
    // stays as it is, as in "avons eu".
    const Case cases[] = {
        // être's present of the person, a blank and the participle, asterisks at the start dropped.
        {"passé composé with être, je", 2, 8, 0, u"suis allé"_qs},
        {"passé composé with être, nous", 2, 8, 3, u"sommes allés"_qs},
        {"passé composé with être, ils", 2, 8, 5, u"sont allés"_qs},
        {"plus-que-parfait with être", 2, 9, 2, u"était allé"_qs},
        {"passé antérieur", 2, 10, 4, u"fûtes allés"_qs},
        {"futur antérieur", 3, 11, 1, u"auras parlé"_qs},
        {"subjonctif passé", 3, 12, 0, u"aie parlé"_qs},
        {"subjonctif plus-que-parfait", 3, 13, 5, u"eussent parlé"_qs},
        {"conditionnel passé", 3, 15, 3, u"aurions parlé"_qs},
        {"avoir with avoir, no plural s", 0, 8, 3, u"avons eu"_qs},
        {"être with avoir", 1, 8, 0, u"ai été"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verbs[c.verb].Formen[c.tense][c.person], c.form);
    }
    EXPECT_EQ(verbs[2].Formen[TenseParticipes][1], QStringLiteral(u"*allé"))
        << "the participle keeps its mark";
}

// A compound form that lacks its auxiliary or its participle has to stay empty as a whole. Half a
// form, such as the auxiliary alone, would otherwise be asked as if it were right.
TEST(VerbFile, CompoundTensesWithoutTheirPartsStayEmpty)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        int verb;
    };
    // A file that lacks être cannot give an être verb its compound tenses; reading past the list's
    // end would crash.
    const Case cases[] = {
        {"an être verb in a file without être",
         record(QStringLiteral("aller,gehen,être"),
                {QStringLiteral("vais,vas,va,allons,allez,vont"), QString(), QString(), QString(), QString(),
                 QString(), QString(), QString(), QStringLiteral(u"allant,allé")}),
         0},
        {"a verb without past participle",
         auxiliaries() + record(QStringLiteral("falloir,müssen,avoir"), {QStringLiteral("-,-,faut,-,-,-")}),
         2},
        {"an auxiliary without the form",
         record(QStringLiteral("avoir,haben,avoir"), {QStringLiteral("ai")}) +
             record(QStringLiteral("x,y,avoir"), {QString(), QString(), QString(), QString(), QString(),
                                                  QString(), QString(), QString(), QStringLiteral("-,pp")}),
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<TVerb> verbs = parseVerbFile(verbFile(c.lines));
        buildCompoundTenses(verbs);
        // Stops the case before the index below could leave the list.
        ASSERT_GT(verbs.size(), c.verb);
        // Tense 14 is left out because it holds the participles, which come from the file. Person
        // 0 is left out because the third file does give avoir the form "ai" and the verb the
        // participle "pp", so that one form has both its parts.
        for (int tense : {8, 9, 10, 11, 12, 13, 15})
            for (int person = 1; person < 6; ++person)
                EXPECT_EQ(verbs[c.verb].Formen[tense][person], QString()) << tense << "/" << person;
    }
}

// Sets masks on five verbs and reads back which are active. The text read back has one character
// per verb, whatever the length of the mask that was set.
TEST(VerbSelection, Masks)
{
    TXVerben verbs;
    for (int i = 0; i < 5; ++i)
        verbs.AddVerb(namedVerb(QStringLiteral("v%1").arg(i)));

    struct Case
    {
        const char *name;
        QString mask;
        QString active;
    };
    // An empty mask means all verbs, so choosing none takes a mask that is not empty: "#" has no
    // plus at the first place and nothing at the others. Inside a longer mask "#" counts like "x"
    // or a blank, which is why "+x#+ " gives "+--+-".
    const Case cases[] = {
        {"empty: all", "", "+++++"},
        {"#: none", "#", "-----"},
        {"one character per verb", "+-+-+", "+-+-+"},
        {"verbs past the mask are inactive", "++", "++---"},
        {"characters other than + are inactive", "+x#+ ", "+--+-"},
        {"a longer mask", "-+-+-+++", "-+-+-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        verbs.SetVerbMask(c.mask);
        EXPECT_EQ(verbs.VerbMaskText(), c.active);
        EXPECT_EQ(verbs.ActiveVerbCount(), c.active.count(u'+'));
    }
    // The valid numbers are 0 to 4; the nearest ones on both sides answer false.
    EXPECT_FALSE(verbs.IsVerbActive(-1));
    EXPECT_FALSE(verbs.IsVerbActive(5));

    // "vnone", then the command that activates verb 3.
    verbs.SetVerbMask(QStringLiteral("#"));
    // Switching one verb leaves the others alone. 7 and -1 name no verb and change nothing, so the
    // result shows verb 3 by itself.
    verbs.SetVerbActive(3, true);
    verbs.SetVerbActive(7, true);
    verbs.SetVerbActive(-1, true);
    EXPECT_EQ(verbs.VerbMaskText(), QStringLiteral("---+-"));
}

// Tense masks follow the rules of the verb masks but are kept as text in Zeiten, so the length of
// that text is tested as well.
TEST(VerbSelection, TenseMasks)
{
    struct Case
    {
        const char *name;
        QString start; // Zeiten before
        QString mask;
        QString zeiten;
    };
    // A mask is filled up with minus signs to sixteen characters and cut off after them: "+-+"
    // gains thirteen. A mask equal to the present Zeiten is left as it is, which is why "+-" stays
    // two characters long.
    const Case cases[] = {
        {"empty: all", "", "", "++++++++++++++++"},
        {"vt1", "", "+---------------", "+---------------"},
        {"a short mask", "", "+-+", "+-+-------------"},
        {"past the sixteenth character", "", "-----------------+++", "----------------"},
        {"other characters", "", "x+y", "-+--------------"},
        {"the same mask as before", "+-", "+-", "+-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXVerben verbs;
        verbs.Zeiten = c.start;
        verbs.SetTenseMask(c.mask);
        EXPECT_EQ(verbs.TenseMaskText(), c.zeiten);
    }

    TXVerben verbs;
    // On an empty Zeiten the text grows just as far as the tense needs: tense 3 gives three minus
    // signs and a plus. A place behind the end reads as inactive.
    verbs.SetTenseActive(3, true);
    EXPECT_EQ(verbs.Zeiten, QStringLiteral("---+"));
    EXPECT_TRUE(verbs.IsTenseActive(3));
    EXPECT_FALSE(verbs.IsTenseActive(2));
    EXPECT_FALSE(verbs.IsTenseActive(10)) << "past the mask";
    // Switching off replaces the character and does not shorten the text.
    verbs.SetTenseActive(3, false);
    EXPECT_EQ(verbs.Zeiten, QStringLiteral("----"));
    // A command's number past the sixteen tenses names no tense.
    verbs.SetTenseActive(999, true);
    // 16 is the first number behind the tenses 0 to 15. Zeiten still has four characters
    // afterwards, so a number that is too large does not stretch it either.
    verbs.SetTenseActive(16, true);
    verbs.SetTenseActive(-1, true);
    EXPECT_EQ(verbs.Zeiten, QStringLiteral("----"));
    EXPECT_FALSE(verbs.IsTenseActive(999));
}

// Saves and loads the choice for two users in turn. Before each load the choice in memory differs
// from the expected one, so a load that did nothing would be noticed.
TEST(VerbSelection, StoredPerUser)
{
    UserFixture f;
    TXVerben verbs;
    for (int i = 0; i < 4; ++i)
        verbs.AddVerb(namedVerb(QStringLiteral("v%1").arg(i)));

    // No key "Verbtrainer": everything active.
    verbs.SetVerbMask(QStringLiteral("#"));
    // Both choices are set to none first, so the full masks below can only come from the load.
    verbs.Zeiten = QStringLiteral("-");
    verbs.LoadVerbSelection();
    EXPECT_EQ(verbs.VerbMaskText(), QStringLiteral("++++"));
    EXPECT_EQ(verbs.TenseMaskText(), QString(16, u'+'));

    verbs.SetVerbMask(QStringLiteral("-+-+"));
    verbs.SetTenseMask(QStringLiteral("+--+"));
    ASSERT_TRUE(verbs.SaveVerbSelection());
    // Without a login the key ends in "Anonym". Checking the helper here also backs the reads and
    // writes below that go through it.
    EXPECT_EQ(verbKey(), QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anonym\\Verbtrainer"));
    // The choice is stored as two strings: one character per verb, and the tenses filled up to
    // sixteen.
    EXPECT_EQ(f.registry().readString(verbKey(), QStringLiteral("Verben")), QStringLiteral("-+-+"));
    EXPECT_EQ(f.registry().readString(verbKey(), QStringLiteral("Zeiten")),
              QStringLiteral("+--+------------"));

    // Empty masks switch everything on in memory, which makes the stored choice visible when it
    // comes back.
    verbs.SetVerbMask(QString());
    verbs.SetTenseMask(QString());
    verbs.LoadVerbSelection();
    EXPECT_EQ(verbs.VerbMaskText(), QStringLiteral("-+-+"));
    EXPECT_EQ(verbs.TenseMaskText(), QStringLiteral("+--+------------"));

    // Another user has a selection of their own.
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|"));
    // From here on verbKey() names Bob's key, where nothing is stored yet. The choice of the user
    // before him is still in memory and has to give way to all verbs active.
    f.makeUserBase().LogIn(QStringLiteral("Bob"), QString());
    verbs.LoadVerbSelection();
    EXPECT_EQ(verbs.VerbMaskText(), QStringLiteral("++++"));
    f.registry().writeDword(verbKey(), QStringLiteral("Verben"), 7); // not a string: unreadable
    // The two values are read independently: the unreadable verbs fall back to all active, while
    // the tenses beside them are taken over and "-+" is filled up to sixteen characters.
    f.registry().writeString(verbKey(), QStringLiteral("Zeiten"), QStringLiteral("-+"));
    verbs.LoadVerbSelection();
    EXPECT_EQ(verbs.VerbMaskText(), QStringLiteral("++++"));
    EXPECT_EQ(verbs.TenseMaskText(), QStringLiteral("-+--------------"));
}

// The fixture's program directory holds no verb file, so the constructor reports this once and
// ends without verbs, names or a loaded choice.
TEST(Verben, AMissingFileIsToldAndLeavesTheTrainerEmpty)
{
    SettingsFixture f;
    TVerben verbs;
    ASSERT_EQ(f.ui.messages().size(), 1);
    // The path stands in the text twice; one arg call fills both places, as they carry the same
    // number.
    EXPECT_EQ(f.ui.messages()[0].text,
              QStringLiteral(u"Verben konnten nicht geöffnet werden: %1!!!\nDie Datei %1 kann nicht gelesen "
                             u"werden: Die Datei existiert nicht.")
                  .arg(path::display(f.programDir() + QStringLiteral(u"Verben\\FVerben.txt"))));
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONEXCLAMATION);
    EXPECT_TRUE(verbs.VerbList.isEmpty());
    EXPECT_EQ(verbs.TenseNames[0], QString());
    EXPECT_EQ(verbs.Zeiten, QString()) << "no selection loaded";
}

// The whole start with a file of three verbs and a stored verb mask. Both are written before
// TVerben is created, because its constructor does all the reading.
TEST(Verben, ReadsTheFileBuildsTheTensesAndLoadsTheSelection)
{
    SettingsFixture f;
    QStringList lines = auxiliaries();
    lines += record(QStringLiteral("parl-er,sprechen,avoir"),
                    {QStringLiteral("-e,-es,-e,-ons,-ez,-ent"), QString(), QString(), QString(), QString(),
                     QString(), QStringLiteral("-e,-ons,-ez"), QString(), QStringLiteral(u"-ant,-é")});
    f.tmp.write(QStringLiteral("prog/verben/fverben.txt"), verbFile(lines)); // found in any case
    // One character per verb in file order: avoir and être off, parler on.
    f.registry().writeString(UserRegistryKey() + QStringLiteral(u"\\Verbtrainer"), QStringLiteral("Verben"),
                             QStringLiteral("--+"));

    TVerben verbs;
    EXPECT_TRUE(f.ui.messages().isEmpty());
    ASSERT_EQ(verbs.VerbList.size(), 3);
    // The stem "parl" and "-é" give the participle, and avoir's form for vous stands before it.
    // This shows that the compound tenses are built as part of loading.
    EXPECT_EQ(verbs.VerbList[2].Formen[8][4], QStringLiteral(u"avez parlé"));
    EXPECT_EQ(verbs.Pronouns, (std::array<QString, 6>{"je", "tu", "il", "nous", "vous", "ils"}));
    EXPECT_EQ(verbs.TenseNames[0], QStringLiteral(u"IND Présent"));
    EXPECT_EQ(verbs.TenseNames[15], QStringLiteral(u"Cond. passé"));
    EXPECT_EQ(verbs.VerbMaskText(), QStringLiteral("--+"));
    // No value for the tenses was stored, so all sixteen are active.
    EXPECT_EQ(verbs.TenseMaskText(), QString(16, u'+'));
    // -1 stands for a selection page not shown so far. The page control is assigned from outside
    // after construction.
    EXPECT_EQ(verbs.SelectionStart, -1);
    EXPECT_EQ(verbs.Page, nullptr);
}

// Random bytes read as verb records too (garbage "verbs" the trainer would ask): a file that cannot be
// a verb file is told, naming it, and gives no verbs. What the course ships, and the same file saved as
// UTF-8 by a person's editor, loads untold.
TEST(Verben, ADamagedVerbFileIsToldAndGivesNoVerbs)
{
    const QString course =
        path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")));
    const QByteArray shipped = files::read(course + QStringLiteral(u"Verben\\FVerben.txt"));
    // Without the course's file the first two cases would prove nothing, so the test stops here.
    ASSERT_FALSE(shipped.isEmpty());
    QByteArray random(4096, '\0');
    // A generator with a fixed start gives the same bytes in each run. The unsigned product wraps
    // at 32 bits, and the top byte is taken because the low bits of such a generator repeat after
    // few steps.
    quint32 seed = 27;
    for (char &c : random)
        c = char((seed = seed * 1103515245 + 12345) >> 24);
    // The last case cuts ten lines out of the course's file, 11 to 20 counted from 0. That is one
    // well-formed record, but the list then lacks avoir at its head, and the compound tenses need
    // both auxiliaries.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *reason; // nullptr: loads untold
        int verbs;
    } cases[] = {
        {"the course's verb file", shipped, nullptr, 71},
        {"the course's verb file saved as UTF-8", fromCp1252(shipped).toUtf8(), nullptr, 71},
        {"random bytes", random, "Sie enthält Steuerzeichen", 0},
        {"text that does not begin with avoir and être",
         verbFile(
             record(QStringLiteral("aller,gehen,être"), {QStringLiteral("vais,vas,va,allons,allez,vont")})),
         "Sie beginnt nicht mit den Verben avoir und être", 0},
        {"être alone", fromCp1252(shipped).section(u'\n', 11, 20).toLatin1(),
         "Sie beginnt nicht mit den Verben avoir und être", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture per case, so a message from one case is not counted in the next.
        SettingsFixture f;
        f.tmp.write(QStringLiteral("prog/Verben/FVerben.txt"), c.bytes);
        const QString file = f.programDir() + QStringLiteral(u"Verben\\FVerben.txt");
        TVerben verbs(file);
        EXPECT_EQ(verbs.VerbList.size(), c.verbs);
        if (!c.reason) {
            EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(f.ui.messages().size(), 1);
        const QString told = f.ui.messages()[0].text;
        // The text has to start with the path and the reason and end with what follows for the
        // trainer; what stands between is left open.
        EXPECT_TRUE(told.startsWith(QStringLiteral(u"Die Datei „%1“ ist beschädigt: %2")
                                        .arg(path::display(file), QString::fromUtf8(c.reason))))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("\rDer Verbtrainer bleibt ohne Verben.")));
    }
}

TEST(Verben, EndProgramFreesThem)
{
    SettingsFixture f;
    // The path leads nowhere, which still leaves a trainer object, just an empty one. The fixture
    // comes first because the constructor reports the missing file through it.
    Verbs = new TVerben(QStringLiteral(u"Z:\\nirgends\\FVerben.txt"));
    EndProgram();
    EXPECT_EQ(Verbs, nullptr);
}

// Checks the course's verb file form by form and compares the preset masks with it, since a mask
// refers to verbs by position alone.
TEST(CourseVerbs, TheCoursesVerbFileLoadsCompletely)
{
    SettingsFixture f;
    // The constructor without a path looks below ProgramDir, so this has to be changed before the
    // next line.
    ProgramDir = path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")));
    TVerben verbs;
    ASSERT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();

    // One verb per character of the preset masks.
    const QString vt1 =
        QStringLiteral("+++--+------------------------------------------------++-----------+---");
    const QString vt2 =
        QStringLiteral("+++--+-----+-+-+----------+-+---+-------+-+----------+++--+--------+--+");
    const QString vt3 =
        QStringLiteral("+++-+++-+-++++-+---+--+--++-+-+-+--+-+-++++--+-+---+-++++++-----+--++-+");
    // A verb added to the file without a character in the masks would move the later verbs to
    // other places, and the presets would pick the wrong ones.
    ASSERT_EQ(verbs.VerbList.size(), vt1.size());
    EXPECT_EQ(verbs.VerbList[0].Infinitiv, QStringLiteral("avoir"));
    EXPECT_EQ(verbs.VerbList[1].Infinitiv, QStringLiteral(u"être"));

    QSet<QString> infinitives;
    for (const TVerb &verb : verbs.VerbList) {
        SCOPED_TRACE(verb.Infinitiv.toStdString());
        EXPECT_FALSE(infinitives.contains(verb.Infinitiv));
        infinitives.insert(verb.Infinitiv);
        EXPECT_FALSE(verb.Bedeutung.isEmpty());
        EXPECT_FALSE(verb.Infinitiv.contains(u'*'));
        for (int tense = 0; tense < VerbTenses; ++tense) {
            for (int person = 0; person < VerbPersons; ++person) {
                const QString &form = verb.Formen[tense][person];
                // The imperative has forms for persons 1, 3 and 4, the participles fill places 0
                // and 1, and the remaining tenses need all six. An impersonal verb in the course's
                // file would therefore fail here.
                const bool expected = tense == TenseImperatif    ? (person == 1 || person == 3 || person == 4)
                                      : tense == TenseParticipes ? person < 2
                                                                 : true;
                // pouvoir has no imperative.
                if (tense == TenseImperatif && verb.Infinitiv == QLatin1String("pouvoir"))
                    EXPECT_TRUE(form.isEmpty()) << tense << "/" << person;
                else
                    EXPECT_EQ(!form.isEmpty(), expected) << tense << "/" << person;
                // A comma, a hyphen or a doubled asterisk inside a form would be a piece of the
                // file's shorthand that was not resolved.
                EXPECT_FALSE(form.contains(u',') || form.contains(u'-') || form.contains(u"**"))
                    << form.toStdString();
            }
        }
    }
    EXPECT_EQ(verbs.VerbList[1].Formen[8][0], QStringLiteral(u"ai été"));

    // The presets pick the most common verbs, the first only the basics in the present.
    auto picked = [&](const QString &mask) {
        // Each call replaces the choice of the call before. The names come in file order, so they
        // can be compared as a list: characters 0, 1, 2 and 5 of the first mask give avoir, être,
        // aller and faire.
        verbs.SetVerbMask(mask);
        QStringList names;
        for (const TVerb &verb : verbs.VerbList)
            if (verb.Aktiv)
                names.append(verb.Infinitiv);
        return names;
    };
    EXPECT_EQ(picked(vt1),
              (QStringList{"avoir", u"être"_qs, "aller", "faire", "pouvoir", "venir", "vouloir"}));
    const QStringList second = picked(vt2);
    for (const char *name : {"dire", "savoir", "voir", "devoir", "prendre", "parler", "mettre", "partir"})
        EXPECT_TRUE(second.contains(QLatin1String(name))) << name;
    // For the longest preset the number is enough: a plus behind the end of the list would pick
    // nothing and make the counts differ.
    EXPECT_EQ(picked(vt3).size(), vt3.count(u'+'));
}
