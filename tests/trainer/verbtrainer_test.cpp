/*
 * Plays the trainer as a learner meets it: rounds of questions, the pages around them and the
 * printed tables. A round has a fixed order: masks are set, PrepareVerbSelection collects what
 * takes part, NextVerbQuestion draws and shows a question, CheckVerbAnswer counts the answer and
 * shows the solution. The fixture builds a trainer from a small verb file and ties it to a page
 * control, and the tests read results from the page's variables and the trainer's counters.
 * Scripted or seeded random numbers, a settable clock and a recording printer make the runs
 * repeatable.
 */
#include "engine/xpage.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/coursedata/scripted_random.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_printer.h"
#include "tests/trainer/settings_fixture.h"
#include "tests/trainer/verb_fixture.h"
#include "trainer/verben.h"
#include "trainer/verbprdlg.h"

#include "coursedata/texthelpers.h"
#include "platform/fonts.h"

#include <QSet>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// The numbers are places in the list that trainerVerbs returns and in the masks, so the order has
// to match it. Falloir has to stay last, because verbMask takes its length from it.
enum VerbIndex { Avoir, Etre, Parler, Aller, Payer, Falloir };

// avoir, être, a regular verb, an irregular one with être, one whose forms have two spellings and
// an impersonal one with a single form per tense.
QStringList trainerVerbs()
{
    // An asterisk in front marks a whole form as irregular ("*vais"), one inside marks the rest of
    // the form ("a*ille"), and a slash separates two spellings ("pa*ie/paye"). The gaps matter
    // too: falloir has neither passé simple nor imperative, and payer has no imperfect, which the
    // tests of the preparation use.
    return auxiliaries() +
           record(
               QStringLiteral("parl-er,sprechen,avoir"),
               {QStringLiteral("-e,-es,-e,-ons,-ez,-ent"), QStringLiteral("-ais,-ais,-ait,-ions,-iez,-aient"),
                QStringLiteral(u"-ai,-as,-a,-âmes,-âtes,-èrent"),
                QStringLiteral("-erai,-eras,-era,-erons,-erez,-eront"),
                QStringLiteral("-e,-es,-e,-ions,-iez,-ent"),
                QStringLiteral(u"-asse,-asses,-ât,-assions,-assiez,-assent"), QStringLiteral("-e,-ons,-ez"),
                QStringLiteral("-erais,-erais,-erait,-erions,-eriez,-eraient"), QStringLiteral(u"-ant,-é")}) +
           record(
               QStringLiteral(u"all-er,gehen,être"),
               {QStringLiteral("*vais,*vas,*va,-ons,-ez,*vont"),
                QStringLiteral("-ais,-ais,-ait,-ions,-iez,-aient"),
                QStringLiteral(u"-ai,-as,-a,-âmes,-âtes,-èrent"),
                QStringLiteral("*irai,*iras,*ira,*irons,*irez,*iront"),
                QStringLiteral("a*ille,a*illes,a*ille,-ions,-iez,a*illent"),
                QStringLiteral(u"-asse,-asses,-ât,-assions,-assiez,-assent"), QStringLiteral("*va,-ons,-ez"),
                QStringLiteral("*irais,*irais,*irait,*irions,*iriez,*iraient"), QStringLiteral(u"-ant,-é")}) +
           record(QStringLiteral("pay-er,bezahlen,avoir"),
                  {QStringLiteral("pa*ie/paye,pa*ies/payes,pa*ie/paye,-ons,-ez,pa*ient/payent"), QString(),
                   QString(), QString(), QString(), QString(), QString(), QString(),
                   QStringLiteral(u"-ant,-é")}) +
           record(QStringLiteral(u"fall-oir,müssen,avoir"),
                  {QStringLiteral("-,-,*faut,-,-,-"), QStringLiteral("-,-,-ait,-,-,-"), QString(),
                   QStringLiteral("-,-,*faudra,-,-,-"), QString(), QString(), QString(), QString(),
                   QStringLiteral("-,fallu")});
}

// A tense mask with exactly these tenses active.
QString tenseMask(std::initializer_list<int> tenses)
{
    // The mask starts with all tenses off, so an empty list gives a mask that chooses none. The
    // numbers have to be below VerbTenses, as the text is not made longer.
    QString mask(VerbTenses, u'-');
    for (int t : tenses)
        mask[t] = u'+';
    return mask;
}

// A verb mask with exactly this verb active.
QString verbMask(int verb)
{
    // As long as the list of trainerVerbs. Verbs that a test adds behind it lie past the mask and
    // are therefore inactive.
    QString mask(Falloir + 1, u'-');
    mask[verb] = u'+';
    return mask;
}

QString coursePages()
{
    return path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"))) +
           QStringLiteral(u"hqor\\");
}

// The trainer on a page control showing the course's pages.
class VerbTrainerFixture : public SettingsFixture
{
public:
    // The order counts: the constructor of TVerben reads the file, so this is written first, and
    // it leaves Page null, so the control is tied on last. A test that needs other verbs passes
    // its own lines.
    explicit VerbTrainerFixture(const QStringList &lines = trainerVerbs())
    {
        tmp.write(QStringLiteral("prog/Verben/FVerben.txt"), verbFile(lines));
        verbs = std::make_unique<TVerben>();
        page.SetXPath(coursePages());
        verbs->Page = &page;
    }

    // Only these verbs and tenses, the round prepared.
    void select(const QString &verbs_, const QString &tenses)
    {
        // The masks come first because the preparation reads them. A failed ASSERT leaves just
        // this function; the test that called it runs on.
        verbs->SetVerbMask(verbs_);
        verbs->SetTenseMask(tenses);
        ASSERT_TRUE(verbs->PrepareVerbSelection()) << ui.messageTexts().join(u'\n').toStdString();
    }
    QString var(const QString &name) const { return page.GetVariable(name); }
    // The text runs of the page shown.
    QStringList words() const { return textRuns(page.Page()); }

    FakeClock clock; // the rounds seed the generator from it
    // Declared before the trainer, so it is destroyed after it and the trainer's pointer to the
    // page stays valid for the trainer's whole life.
    TXPage page;
    std::unique_ptr<TVerben> verbs;
};

// Answers the print dialog and keeps the items it was given. Installs itself.
class ScriptedVerbPrintDialog : public VerbPrintDialog
{
public:
    // The dialog is registered for as long as this object lives, so a test has to create it before
    // it prints. The destructor takes the registration back, and the next test does not meet a
    // dead object.
    ScriptedVerbPrintDialog() { setVerbPrintDialog(this); }
    ~ScriptedVerbPrintDialog() override { setVerbPrintDialog(nullptr); }
    std::optional<int> choose(const QStringList &list) override
    {
        items = list;
        return answer;
    }
    // No value means the dialog was cancelled. 0 is the entry for all verbs, and verb n has the
    // number n + 1.
    std::optional<int> answer;
    QStringList items;
};

} // namespace

// Looks at the two lists a round draws from and at the three reasons why it cannot start: no verb,
// no tense, or no form where the two meet.
TEST(VerbRounds, PrepareCollectsTheActiveVerbsAndTenses)
{
    struct Case
    {
        const char *name;
        QString verbs;
        QString tenses;
        QString message; // empty: the round can start
        QList<int> activeVerbs;
        QList<int> activeTenses;
    };
    const Case cases[] = {
        {"verbs and tenses", "--+-+-", "+-----+", {}, {Parler, Payer}, {0, 6}},
        {"no verb", "#", "", u"Keine Verben aktiviert! Was soll ich abfragen?\?\?!"_qs, {}, {}},
        {"no tense",
         "",
         "-",
         u"Keine Zeiten aktiviert! Was soll ich abfragen?\?\?!"_qs,
         {0, 1, 2, 3, 4, 5},
         {}},
        // Nothing could be asked: the selection page lets the learner choose again.
        {"no form in the chosen tenses",
         "-----+",
         tenseMask({2, 6}),
         u"Die gewählten Verben haben in den gewählten Zeiten keine Formen!"_qs,
         {Falloir},
         {2, 6}},
        {"one verb has a form", "----++", tenseMask({1}), {}, {Payer, Falloir}, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VerbTrainerFixture f;
        f.verbs->SetVerbMask(c.verbs);
        f.verbs->SetTenseMask(c.tenses);
        // The result is true exactly in the cases without a message, so a caller can rely on the
        // learner having been told.
        EXPECT_EQ(f.verbs->PrepareVerbSelection(), c.message.isEmpty());
        EXPECT_EQ(f.ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONEXCLAMATION);
        }
        // The verbs are collected even if the round then fails for want of a tense. The tenses are
        // compared just where the case names some.
        EXPECT_EQ(f.verbs->ActiveVerbs, c.activeVerbs);
        if (!c.activeTenses.isEmpty()) {
            EXPECT_EQ(f.verbs->ActiveTenses, c.activeTenses);
        }
    }
}

// Puts 250 verbs behind the six of the fixture and expects the first ones in list order, up to the
// limit.
TEST(VerbRounds, AtMostTwoHundredVerbsTakePart)
{
    VerbTrainerFixture f;
    for (int i = 0; i < 250; ++i) {
        TVerb verb;
        verb.Infinitiv = QStringLiteral("v%1").arg(i);
        verb.Formen[0][0] = QStringLiteral("x");
        f.verbs->AddVerb(verb);
    }
    ASSERT_TRUE(f.verbs->PrepareVerbSelection());
    // The limit cuts off the end of the list and does not pick at random: the numbers run from 0
    // to one below MaxActiveVerbs.
    ASSERT_EQ(f.verbs->ActiveVerbs.size(), TVerben::MaxActiveVerbs);
    EXPECT_EQ(f.verbs->ActiveVerbs.first(), 0);
    EXPECT_EQ(f.verbs->ActiveVerbs.last(), TVerben::MaxActiveVerbs - 1);
}

// Takes a question apart into its pieces: the two spellings of a form, the pronoun in front of it
// and the caption that names the person.
TEST(VerbRounds, FormPieces)
{
    struct Split
    {
        const char *name;
        QString form, main, alternative;
    };
    // With parentheses the main spelling keeps the letters inside and the other drops them. With a
    // slash the words behind it belong to both spellings: "suis/es allé" gives "suis allé" and "es
    // allé". In "a)b(c/d" the parentheses close before they open and are no pair, so the slash
    // decides.
    const Split splits[] = {
        {"plain", "parle", "parle", ""},
        {"parentheses", "parl(e)s", "parles", "parls"},
        {"a slash", "paie/paye", "paie", "paye"},
        {"a slash with words after", u"suis/es allé"_qs, u"suis allé"_qs, u"es allé"_qs},
        {"a closing parenthesis first", "a)b(c/d", "a)b(c", "d"},
    };
    for (const Split &s : splits) {
        SCOPED_TRACE(s.name);
        const FormAlternatives split = SplitAlternatives(s.form);
        EXPECT_EQ(split.main, s.main);
        EXPECT_EQ(split.alternative, s.alternative);
    }

    VerbTrainerFixture f;
    struct Pronoun
    {
        const char *name;
        int verb, tense, person;
        QString pronoun;
    };
    // The asterisk is passed over before the first letter is judged: "*ai" takes "j'". In a
    // compound tense the auxiliary's first letter counts, so "suis allé" takes "je". Pronouns
    // carry their own blank, except "j'", which joins the form directly. A place without a form
    // and a verb number outside the list give an empty text.
    const Pronoun pronouns[] = {
        {"je before a consonant", Parler, 0, 0, "je "},
        {"j' before a vowel behind the irregular mark", Avoir, 0, 0, "j'"},
        {"j' before a vowel of the list", Aller, 1, 0, "j'"},
        {"je in a compound tense with être", Aller, 8, 0, "je "},
        {"nous", Parler, 0, 3, "nous "},
        {"ils", Aller, 3, 5, "ils "},
        {"none in the imperative", Parler, 6, 1, ""},
        {"none for the participles", Parler, 14, 0, ""},
        {"none for an empty form", Falloir, 0, 0, ""},
        {"none for a verb out of range", 99, 0, 0, ""},
    };
    for (const Pronoun &p : pronouns) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(f.verbs->PronounFor(p.verb, p.tense, p.person), p.pronoun);
    }

    struct Caption
    {
        int tense, person;
        QString caption;
    };
    // Persons 0 to 2 are singular and 3 to 5 plural, so 4 is the second person plural. The
    // imperative uses the same numbers. The blank at the end lets the tense name follow; the
    // participles name themselves and have none.
    const Caption captions[] = {
        {0, 0, "1. Person Singular "},  {0, 2, "3. Person Singular "}, {0, 4, "2. Person Plural "},
        {6, 1, "2. Person Singular "},  {6, 3, "1. Person Plural "},   {14, 0, u"Participe présent"_qs},
        {14, 1, u"Participe passé"_qs},
    };
    for (const Caption &c : captions)
        EXPECT_EQ(f.verbs->PersonCaption(c.tense, c.person), c.caption) << c.tense << "/" << c.person;
}

// Tests the choice between "je" and "j'" first on bare forms, then through the pronoun of a
// question and the head of a verb table.
TEST(VerbRounds, JeElidesBeforeEveryVowelAndAMuteH)
{
    struct Form
    {
        const char *name;
        QString form;
        bool elides;
    };
    // The first letter settles vowels, with or without accent and in capitals, but not an h:
    // "habite" elides and "hache" does not. Even the first three letters can be the same, as in
    // "hérite", which elides, and "hérisse", which does not.
    const Form forms[] = {
        {"a", "aime", true},
        {"a circumflex", u"âge"_qs, true},
        {"e acute behind the irregular mark", u"*écris"_qs, true},
        {"e grave", u"ègue"_qs, true},
        {"e diaeresis", u"ëx"_qs, true},
        {"i circumflex", u"îlote"_qs, true},
        {"i diaeresis", u"ïx"_qs, true},
        {"o circumflex", u"ôte"_qs, true},
        {"u circumflex", u"ûx"_qs, true},
        {"u grave", u"ùx"_qs, true},
        {"y", "y vais", true},
        {"oe ligature", u"œuvre"_qs, true},
        {"ae ligature", u"æx"_qs, true},
        {"capital vowel", u"Écoute"_qs, true},
        {"habiter", "habite", true},
        {"habiller", "habillais", true},
        {"habituer", "habituerai", true},
        {"hesiter", u"hésite"_qs, true},
        {"honorer", "honore", true},
        {"humilier", "humilie", true},
        {"heberger", u"hébergeai"_qs, true},
        {"heriter", u"hérite"_qs, true},
        {"hair", "hais", false},
        {"hurler", "hurle", false},
        {"hacher", "hache", false},
        {"hausser", "hausse", false},
        {"heurter", "heurte", false},
        {"hisser", "hisse", false},
        {"huer", "hue", false},
        {"herisser", u"hérisse"_qs, false},
        {"honnir", "honnis", false},
        {"consonant", "parle", false},
        {"empty", "", false},
    };
    for (const Form &f : forms) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(ElidesJe(f.form), f.elides);
    }

    // The question asks "j'habite" but "je hais", and the verb table heads its column so.
    VerbTrainerFixture f(auxiliaries() +
                         record(QStringLiteral("habit-er,wohnen,avoir"),
                                {QStringLiteral("-e,-es,-e,-ons,-ez,-ent"),
                                 QStringLiteral("-ais,-ais,-ait,-ions,-iez,-aient")}) +
                         record(QStringLiteral(u"ha-ïr,hassen,avoir"),
                                {QStringLiteral(u"*hais,*hais,*hait,-ïssons,-ïssez,-ïssent"),
                                 QStringLiteral(u"-ïssais,-ïssais,-ïssait,-ïssions,-ïssiez,-ïssaient")}));
    // The two verbs stand behind the auxiliaries, at places 2 and 3. Only the first person
    // changes: habiter still has "tu " with its blank.
    EXPECT_EQ(f.verbs->PronounFor(2, 0, 0), QStringLiteral("j'"));
    EXPECT_EQ(f.verbs->PronounFor(2, 1, 1), QStringLiteral("tu "));
    EXPECT_EQ(f.verbs->PronounFor(3, 0, 0), QStringLiteral("je "));
    const QString others = QStringLiteral("tu<br>il<br>nous<br>vous<br>ils<br>");
    f.verbs->ShowVerbTable(2);
    // Both first-person forms of habiter elide, so its column is headed by "j'" alone, and haïr's
    // by "je" alone. Neither record has a participle, so no compound form comes in.
    EXPECT_EQ(f.var(QStringLiteral("pron")), QStringLiteral("<+zeit>&nbsp;<p><+reg>j'<br>") + others);
    f.verbs->ShowVerbTable(3);
    EXPECT_EQ(f.var(QStringLiteral("pron")), QStringLiteral("<+zeit>&nbsp;<p><+reg>je<br>") + others);
}

// Asks one typed question per case and reads what the page is given: the task, the accepted
// answers, the hint and the counters.
TEST(VerbRounds, TypingQuestions)
{
    struct Case
    {
        const char *name;
        int verb;
        int tense;
        int pick; // the drawn person among those with a form
        QString aufgabe;
        QString lsg;
        QString help;
    };
    // "lsg" lists the accepted answers, separated by semicolons, with and without the pronoun. The
    // hint shows the first and last letter and dots between: "parle" gives "p...e". A form of two
    // letters shows dots alone, and in "sommes allés" the blank stays while the letters next to it
    // are hidden. For two spellings the hint follows the first one.
    const Case cases[] = {
        {"je before a consonant", Parler, 0, 0, u"1. Person Singular IND Présent<br>von<br>parler"_qs,
         "je parle; parle", "p...e"},
        {"j' before a vowel, the irregular mark dropped", Avoir, 0, 0,
         u"1. Person Singular IND Présent<br>von<br>avoir"_qs, "j'ai; ai", ".."},
        // Both spellings, each with and without the pronoun.
        {"a form with a slash", Payer, 0, 0, u"1. Person Singular IND Présent<br>von<br>payer"_qs,
         "je paie; paie; paye; je paye", "p..e"},
        {"plural", Parler, 0, 3, u"1. Person Plural IND Présent<br>von<br>parler"_qs, "nous parlons; parlons",
         "p.....s"},
        {"compound tense with être", Aller, 8, 3, u"1. Person Plural IND Passé comp.<br>von<br>aller"_qs,
         u"nous sommes allés; sommes allés"_qs, "s..... ....s"},
        {"participle", Parler, 14, 1, u"Participe passé<br>von<br>parler"_qs, u"parlé; parlé"_qs, "p...é"},
        // The imperative asks any of its three forms.
        {"imperative, first form", Aller, 6, 0, u"2. Person Singular Impératif<br>von<br>aller"_qs, "va; va",
         ".."},
        {"imperative, second form", Aller, 6, 1, u"1. Person Plural Impératif<br>von<br>aller"_qs,
         "allons; allons", "a....s"},
        {"imperative, third form", Aller, 6, 2, u"2. Person Plural Impératif<br>von<br>aller"_qs,
         "allez; allez", "a...z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VerbTrainerFixture f;
        f.select(verbMask(c.verb), tenseMask({c.tense}));
        // One verb and one tense draw nothing; then below 50 of 0..100 and the person. The hint
        // mask keeps one letter in five visible from the fifth on: 0 never does.
        ScriptedRandom random({10, c.pick, 0});
        // The scripted numbers are used up in the order of the draws, so a new draw inside this
        // call would shift the later ones. The person is counted among those with a form: pick 1
        // in the imperative means person 3, "allons".
        f.verbs->NextVerbQuestion(true);
        EXPECT_EQ(f.page.XFile(), QStringLiteral("verb_ein.htx"));
        EXPECT_EQ(f.var(QStringLiteral("Aufgabe")), c.aufgabe);
        EXPECT_EQ(f.verbs->QuestionText, c.aufgabe);
        EXPECT_EQ(f.var(QStringLiteral("lsg")), c.lsg);
        EXPECT_EQ(f.var(QStringLiteral("help")), c.help);
        // "nr" is the number of the question now asked and "last" the length of the round. No
        // answer has been counted yet, so there is no percentage to show.
        EXPECT_EQ(f.var(QStringLiteral("nr")), QStringLiteral("1"));
        EXPECT_EQ(f.var(QStringLiteral("last")), QStringLiteral("10"));
        EXPECT_EQ(f.var(QStringLiteral("Prozent")), QString());
        // The trainer keeps what it asked, because the solution page is later built from it and
        // not from the answer.
        EXPECT_EQ(f.verbs->AskedVerb, c.verb);
        EXPECT_EQ(f.verbs->AskedTense, c.tense);
        EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    }
}

// Choosing among answers makes sense only if there are enough different forms, and whether there
// are depends on the chosen tenses.
TEST(VerbRounds, ChoicesOnlyWithTensesEnoughToDiffer)
{
    struct Case
    {
        const char *name;
        std::initializer_list<int> tenses;
        bool choices;
    };
    // The imperative has three forms and the participles two, too few to fill six answers with one
    // more tense. Two other tenses are enough, and so is one other tense together with both of
    // these.
    const Case cases[] = {
        {"one tense", {0}, false},
        {"the imperative and another tense", {0, 6}, false},
        {"the participles and another tense", {3, 14}, false},
        {"the imperative and the participles", {6, 14}, false},
        {"two other tenses", {0, 1}, true},
        {"the imperative among three", {0, 6, 14}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VerbTrainerFixture f;
        f.select(verbMask(Aller), tenseMask(c.tenses));
        // 99 of 0..100 asks for choices wherever they are possible; every draw after it is the same,
        // so the choices must be found without luck.
        ScriptedRandom random({99});
        // The same number comes back at each draw. A search that draws again until it meets a new
        // form would never end here.
        f.verbs->NextVerbQuestion(true);
        EXPECT_EQ(f.page.XFile(),
                  c.choices ? QStringLiteral("verb_mch.htx") : QStringLiteral("verb_ein.htx"));
    }
}

// Brings up one question with choices and checks the six links the page gets for it.
TEST(VerbRounds, MultipleChoiceLinks)
{
    VerbTrainerFixture f;
    f.select(verbMask(Aller), tenseMask({0, 1, 3}));
    SeededRandom random(5);
    // Whether a question offers choices is itself drawn, so the loop asks until one does, at most
    // a hundred times. The clock moves on because the rounds seed the generator from it; standing
    // still, it would bring the same question again.
    for (int i = 0; i < 100 && f.page.XFile() != QLatin1String("verb_mch.htx"); ++i) {
        f.clock.advance(1);
        f.verbs->NextVerbQuestion(true);
    }
    ASSERT_EQ(f.page.XFile(), QStringLiteral("verb_mch.htx"));

    const TVerben &v = *f.verbs;
    // The list keeps the marks of irregular forms, while the answers are shown without them.
    const QString asked = withoutAsterisks(v.VerbList[Aller].Formen[v.AskedTense][v.AskedPerson]);
    // The asked form stands first in Answers; its position on the page is decided separately.
    EXPECT_EQ(v.Answers[0], asked);
    EXPECT_EQ(f.var(QStringLiteral("Aufgabe")), v.QuestionText);
    EXPECT_TRUE(v.QuestionText.endsWith(QStringLiteral("<br>von<br>aller")));
    // A set drops duplicates, so a size of six means six different forms.
    QSet<QString> answers(v.Answers.begin(), v.Answers.end());
    EXPECT_EQ(answers.size(), 6) << "six different forms";
    EXPECT_FALSE(answers.contains(QString()));

    // Each position's link carries its digit as its key; only the asked form's link answers "+".
    int right = 0;
    QSet<QString> shown;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QString link = f.var(QStringLiteral("MCH%1").arg(i));
        const QString key = QStringLiteral("key=\"%1\"").arg(i + 1);
        if (link.startsWith(QStringLiteral(u"<a href=\"§[verb+]\" "))) {
            ++right;
            EXPECT_EQ(link, QStringLiteral(u"<a href=\"§[verb+]\" %1>%2</a>").arg(key, asked));
            shown.insert(asked);
        } else {
            // The link of a wrong choice carries its form in brackets, and this text is handed to
            // the check as the answer. The form is cut out here and the link is built again from
            // it, which also proves that label and target agree.
            const qsizetype open = link.indexOf(u'[');
            const qsizetype close = link.indexOf(QStringLiteral("]-"));
            ASSERT_GT(close, open);
            const QString choice = link.mid(open + 1, close - open - 1);
            EXPECT_EQ(link, QStringLiteral(u"<a href=\"§verb[%1]-\" %2>%1</a>").arg(choice, key));
            EXPECT_NE(choice, asked);
            shown.insert(choice);
        }
    }
    // One link is the right one, and together the six show just what is in Answers, so no form is
    // lost or shown twice.
    EXPECT_EQ(right, 1);
    EXPECT_EQ(shown, answers);
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

// In these three tenses falloir has one form each, so half of the six places stay empty.
TEST(VerbRounds, AVerbWithFewFormsGetsFewerChoices)
{
    VerbTrainerFixture f;
    f.select(verbMask(Falloir), tenseMask({0, 1, 3}));
    ScriptedRandom random({99}); // choices; every draw the same
    f.verbs->NextVerbQuestion(true);
    ASSERT_EQ(f.page.XFile(), QStringLiteral("verb_mch.htx"));
    QStringList answers(f.verbs->Answers.begin(), f.verbs->Answers.end());
    // The unused places are at the end, behind the asked form and the other two.
    EXPECT_EQ(answers.mid(3), (QStringList{"", "", ""}));
    answers = answers.mid(0, 3);
    // The wrong forms come in an order that the draws decide, so they are sorted before the
    // comparison.
    answers.sort();
    EXPECT_EQ(answers, (QStringList{"fallait", "faudra", "faut"}));
    for (int i = 0; i < 6; ++i) {
        const QString link = f.var(QStringLiteral("MCH%1").arg(i));
        // The links fill the first positions and the rest are set to an empty text, so the page
        // shows no gap between choices and no link left from a question before.
        EXPECT_EQ(link.isEmpty(), i >= 3) << i;
        if (i < 3) {
            EXPECT_TRUE(link.contains(QStringLiteral("key=\"%1\"").arg(i + 1))) << i;
        }
    }
}

// Gives one answer per case and checks the solution page with its comment, percentage and coloured
// forms.
TEST(VerbRounds, AnswersAreCountedAndSolved)
{
    struct Case
    {
        const char *name;
        QString answer;
        bool right;
    };
    // A chosen link answers "+" or its form with a minus, a typed answer carries the number of the
    // attempt, and giving up is a minus alone. In each case the last character tells right from
    // wrong, and a later attempt counts as much as the first.
    const Case cases[] = {
        {"the right choice", "+", true},
        {"a wrong choice", "[allons]-", false},
        {"typed at the first attempt", "#1+", true},
        {"typed at the third attempt", "#3+", true},
        {"given up", "-", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VerbTrainerFixture f;
        f.select(verbMask(Aller), tenseMask({0}));
        ScriptedRandom random({10, 0}); // typed; je vais
        f.verbs->NextVerbQuestion(true);
        f.verbs->CheckVerbAnswer(c.answer);
        EXPECT_EQ(f.page.XFile(), QStringLiteral("verb_richtig.htx"));
        EXPECT_EQ(f.var(QStringLiteral("Aufgabe")),
                  QStringLiteral(u"1. Person Singular IND Présent<br>von<br>aller"));
        EXPECT_EQ(f.var(QStringLiteral("Kommentar")),
                  c.right ? QStringLiteral("Absolut richtig!") : QStringLiteral("Leider daneben!"));
        // With one question counted the percentage is either all or nothing.
        EXPECT_EQ(f.var(QStringLiteral("Prozent")), c.right ? QStringLiteral("100%") : QStringLiteral("0%"));
        EXPECT_EQ(f.var(QStringLiteral("nr")), QStringLiteral("1"));
        EXPECT_EQ(f.var(QStringLiteral("last")), QStringLiteral("10"));
        // The solution lists all six persons, not just the asked one. The asked form gets one
        // colour for a right answer and another for a wrong one; the other five stay in the
        // neutral colour.
        EXPECT_EQ(
            f.var(QStringLiteral(u"Lösung")),
            (c.right ? QStringLiteral("<font size=4 color=#009900>")
                     : QStringLiteral("<font size=4 color=#993300>")) +
                QStringLiteral("je vais<br><font size=4 color=#0>tu vas<br><font size=4 color=#0>il va<br>"
                               "<font size=4 color=#0>nous allons<br><font size=4 color=#0>vous allez<br>"
                               "<font size=4 color=#0>ils vont"));
        EXPECT_EQ(f.var(QStringLiteral("weiter")),
                  QStringLiteral(u"<a href=\"§verbweiter\" return>Weiter</a>"));
        EXPECT_EQ(f.verbs->RightCount, c.right ? 1 : 0);
    }

    // The solution of the imperative and of the participles has no pronouns.
    VerbTrainerFixture f;
    // The list keeps six lines in the imperative, with empty ones for the persons without a form.
    // The draw 1 picks the second form, person 3, so the coloured line is the fourth.
    f.select(verbMask(Aller), tenseMask({6}));
    ScriptedRandom random({10, 1}); // typed; allons
    f.verbs->NextVerbQuestion(true);
    f.verbs->CheckVerbAnswer(QStringLiteral("#1+"));
    EXPECT_EQ(
        f.var(QStringLiteral(u"Lösung")),
        QStringLiteral("<font size=4 color=#0><br><font size=4 color=#0>va<br><font size=4 color=#0><br>"
                       "<font size=4 color=#009900>allons<br><font size=4 color=#0>allez<br>"
                       "<font size=4 color=#0>"));
}

// Goes through a whole round and on into the next one, with the counters checked after each answer
// and each question.
TEST(VerbRounds, TheTenthAnswerOffersAnotherRound)
{
    VerbTrainerFixture f;
    // Empty masks choose all verbs and tenses.
    f.select(QString(), QString());
    SeededRandom random(11);
    f.verbs->NextVerbQuestion(true);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const bool right = n % 3 != 0; // 3, 6 and 9 wrong
        f.verbs->CheckVerbAnswer(right ? QStringLiteral("+") : QStringLiteral("[x]-"));
        // Whole-number division gives the wrong answers so far: at n = 7 two are wrong and five
        // right, and 5 * 100 / 7 shows as 71%.
        const int rights = n - n / 3;
        EXPECT_EQ(f.var(QStringLiteral("nr")), QString::number(n));
        EXPECT_EQ(f.var(QStringLiteral("Prozent")), QStringLiteral("%1%").arg(rights * 100 / n));
        if (n < 10) {
            EXPECT_EQ(f.var(QStringLiteral("weiter")),
                      QStringLiteral(u"<a href=\"§verbweiter\" return>Weiter</a>"));
            f.clock.advance(1);
            // False goes on with the running round, so the number rises by one and the percentage
            // of the answers given so far stays on the page.
            f.verbs->NextVerbQuestion(false);
            EXPECT_EQ(f.var(QStringLiteral("nr")), QString::number(n + 1));
            EXPECT_EQ(f.var(QStringLiteral("Prozent")), QStringLiteral("%1%").arg(rights * 100 / n));
        }
    }
    EXPECT_EQ(f.var(QStringLiteral("Prozent")), QStringLiteral("70%"));
    EXPECT_EQ(f.var(QStringLiteral("weiter")),
              QStringLiteral(u"Noch eine Runde?\?\?<br><a href=\"§verbweiter\">Klar</a> &nbsp; "
                             u"<a href=\"verben.htx\">Lieber nicht</a>"));
    // The counters are set back as soon as the tenth solution has been written. The page still
    // shows the 70% because its variables were filled before.
    EXPECT_EQ(f.verbs->QuestionNo, 0);
    EXPECT_EQ(f.verbs->RightCount, 0);

    // "Klar" continues: the counters start again.
    f.verbs->NextVerbQuestion(false);
    // False starts nothing anew here either; the first number comes from the counters that the
    // tenth answer set to 0.
    EXPECT_EQ(f.var(QStringLiteral("nr")), QStringLiteral("1"));
    EXPECT_EQ(f.var(QStringLiteral("Prozent")), QString());
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

// An answer counts only while a question is open. The steps try the states without one: before the
// preparation, before the first question, after an answer and without a page.
TEST(VerbRounds, AnswersCountOnlyOnceAndOnlyOnAPage)
{
    {
        // A round before the selection was prepared asks nothing.
        VerbTrainerFixture f;
        f.verbs->NextVerbQuestion(true);
        EXPECT_EQ(f.page.XFile(), QString());
    }
    VerbTrainerFixture f;
    f.select(verbMask(Parler), tenseMask({0}));
    ScriptedRandom random({10, 0});

    // Nothing asked yet: an answer has nothing to count.
    f.verbs->CheckVerbAnswer(QStringLiteral("+"));
    // The round is prepared, but no question is on the page, so counter and page stay as they
    // were.
    EXPECT_EQ(f.verbs->QuestionNo, 0);
    EXPECT_EQ(f.page.XFile(), QString());

    f.verbs->NextVerbQuestion(true);
    f.verbs->CheckVerbAnswer(QStringLiteral("+"));
    // The same answer again (a key pressed twice): the question counts once.
    f.verbs->CheckVerbAnswer(QStringLiteral("+"));
    // A different second answer changes nothing either: the first one closed the question, and its
    // comment stays on the page.
    f.verbs->CheckVerbAnswer(QStringLiteral("-"));
    EXPECT_EQ(f.verbs->QuestionNo, 1);
    EXPECT_EQ(f.verbs->RightCount, 1);
    EXPECT_EQ(f.var(QStringLiteral("Kommentar")), QStringLiteral("Absolut richtig!"));

    // Without a page control nothing is shown and nothing counted.
    f.verbs->NextVerbQuestion(false);
    // The question just asked is still open when the page is taken away. The answer is not
    // counted, because its solution could not be shown, and the other calls return without
    // touching the page.
    f.verbs->Page = nullptr;
    f.verbs->CheckVerbAnswer(QStringLiteral("+"));
    f.verbs->NextVerbQuestion(false);
    f.verbs->ShowVerbTable(Parler);
    f.verbs->ShowVerbList();
    f.verbs->ShowVerbSelection(0);
    EXPECT_EQ(f.verbs->QuestionNo, 1);
    EXPECT_EQ(f.verbs->RightCount, 1);
    EXPECT_EQ(f.page.XFile(), QStringLiteral("verb_ein.htx"));
}

// Checks the table of one verb: a variable per tense, the column of pronouns, and numbers that
// name no verb.
TEST(VerbPages, VerbTable)
{
    VerbTrainerFixture f;
    f.verbs->ShowVerbTable(Aller);
    EXPECT_EQ(f.page.XFile(), QStringLiteral("verbtafel.htx"));
    EXPECT_EQ(f.var(QStringLiteral("Infinitiv")), QStringLiteral("aller"));
    EXPECT_EQ(f.var(QStringLiteral("Bedeutung")), QStringLiteral("gehen"));
    struct Case
    {
        const char *name;
        int tense;
        QString text;
    };
    // A form starts in the regular style and changes to the irregular one at its asterisk:
    // "a*ille" becomes "<+reg>a<+irr>ille", and "*vais" has the irregular part alone. Persons
    // without a form give a blank that still takes up a line; without it the forms below would no
    // longer stand beside their pronouns. The imperative adds an exclamation mark.
    const Case cases[] = {
        {"irregular forms", 0,
         u"<+zeit>IND Présent<p><+irr>vais<br><+irr>vas<br><+irr>va<br><+reg>allons<br><+reg>allez<br>"
         u"<+irr>vont<br>"_qs},
        {"an irregular part inside", 4,
         u"<+zeit>SUB Présent<p><+reg>a<+irr>ille<br><+reg>a<+irr>illes<br><+reg>a<+irr>ille<br>"
         u"<+reg>allions<br><+reg>alliez<br><+reg>a<+irr>illent<br>"_qs},
        {"the imperative", 6,
         u"<+zeit>Impératif<p><+reg>&nbsp; <br><+irr>va!<br><+reg>&nbsp; <br><+reg>allons!<br>"
         u"<+reg>allez!<br><+reg>&nbsp; <br>"_qs},
        {"the participles", 14,
         u"<+zeit>Participes<p><+reg>allant<br><+reg>allé<br><+reg>&nbsp; <br><+reg>&nbsp; <br>"
         u"<+reg>&nbsp; <br><+reg>&nbsp; <br>"_qs},
        {"a compound tense", 15,
         u"<+zeit>Cond. passé<p><+reg>serais allé<br><+reg>serais allé<br><+reg>serait allé<br>"
         u"<+reg>serions allés<br><+reg>seriez allés<br><+reg>seraient allés<br>"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.var(QStringLiteral("zeit%1").arg(c.tense)), c.text);
    }

    // "je" and "j'" as the verb's first forms begin.
    struct Pronouns
    {
        const char *name;
        int verb;
        QString first;
    };
    // The head collects how the first-person forms begin: aller has "vais" and "allais", so it
    // shows both. Compound tenses do not count, or parler would get "j'" from "ai parlé". A verb
    // without a first person falls back to "je".
    const Pronouns pronouns[] = {
        {"only vowels", Avoir, "j'<br>"},
        {"both", Aller, "je/j'<br>"},
        {"only consonants", Parler, "je<br>"},
        {"no first person", Falloir, "je<br>"},
    };
    for (const Pronouns &p : pronouns) {
        SCOPED_TRACE(p.name);
        f.verbs->ShowVerbTable(p.verb);
        EXPECT_EQ(f.var(QStringLiteral("pron")), QStringLiteral("<+zeit>&nbsp;<p><+reg>") + p.first +
                                                     QStringLiteral("tu<br>il<br>nous<br>vous<br>ils<br>"));
    }

    // A number that names no verb shows nothing.
    f.verbs->ShowVerbTable(Parler);
    // Another page is put up first, so a table shown by mistake would change the file name. The
    // variable still holds the infinitive of the last valid table.
    f.page.SetXFile(QStringLiteral("verben.htx"));
    f.verbs->ShowVerbTable(99);
    f.verbs->ShowVerbTable(-1);
    EXPECT_EQ(f.page.XFile(), QStringLiteral("verben.htx"));
    EXPECT_EQ(f.var(QStringLiteral("Infinitiv")), QStringLiteral("parler"));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

// Checks how the verbs are spread over the columns of the list page and that the lists do not
// outlast the page.
TEST(VerbPages, VerbListFifteenPerColumn)
{
    // Fourteen verbs are added to the six, and each is named after its place in the list: v15 is
    // number 15.
    QStringList lines = trainerVerbs();
    for (int i = 6; i < 20; ++i)
        lines += record(QStringLiteral("v%1,x,avoir").arg(i), {QStringLiteral("a,b,c,d,e,f")});
    VerbTrainerFixture f(lines);
    ASSERT_EQ(f.verbs->VerbList.size(), 20);
    // A page that puts each list into a box of its own.
    QString markup;
    // The box number of a text run then tells which list it came from.
    for (int n = 1; n <= 5; ++n)
        markup += QStringLiteral("<BOX COORDS=%1,0,100>$[VerbListe%2]").arg(100 * n).arg(n);
    // The page is written as the control expects it: in Windows-1252 and compressed.
    f.tmp.write(QStringLiteral("pages/verbliste.htx"), zlib::deflate(toCp1252(markup)));
    f.page.SetXPath(f.tmp.path(QStringLiteral("pages\\")));
    // A list from before and lists never set show nothing.
    f.page.SetVariable(QStringLiteral("VerbListe4"), QStringLiteral("alt"));

    f.verbs->ShowVerbList();
    ASSERT_EQ(f.page.XFile(), QStringLiteral("verbliste.htx"));
    QList<int> perBox(5, 0);
    QStringList shown;
    for (const TXText &r : f.page.Page().Runs) {
        // Runs outside the boxes are passed over; the limits also keep the index inside the five
        // counters.
        if (r.Kind == rkText && r.Format.BoxIndex >= 0 && r.Format.BoxIndex < 5) {
            ++perBox[r.Format.BoxIndex];
            shown.append(r.Text);
        }
    }
    // Twenty verbs fill the first column with fifteen and leave five for the second.
    EXPECT_EQ(perBox, (QList<int>{15, 5, 0, 0, 0}));
    EXPECT_EQ(shown.first(), QStringLiteral("avoir"));
    EXPECT_EQ(shown[15], QStringLiteral("v15"));
    // Each verb links to its table; the number takes two places.
    const QStringList &links = f.page.Page().Links.Names;
    EXPECT_TRUE(links.contains(QStringLiteral(u"§showverb 0")));
    EXPECT_TRUE(links.contains(QStringLiteral(u"§showverb 9")));
    EXPECT_TRUE(links.contains(QStringLiteral(u"§showverb19")));
    // Cleared lists cannot turn up on a later page. The old text put into the fourth one above has
    // to be gone as well.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(f.var(QStringLiteral("VerbListe%1").arg(n)), QString()) << "cleared after the page: " << n;
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

// Checks the pages on which verbs and tenses are ticked by hand: how they are divided, where the
// arrows lead and what the check boxes show.
TEST(VerbPages, SelectionPages)
{
    QStringList lines = trainerVerbs();
    for (int i = 6; i < 40; ++i)
        lines += record(QStringLiteral("v%1,x,avoir").arg(i), {QStringLiteral("a,b,c,d,e,f")});
    // The number stands in the name and in the link, so a click on the word switches the same box
    // as a click on the box itself.
    const auto checkbox = [](int n) {
        return QStringLiteral(u"<checkbox coords=15,5 name=\"vv%1\"><a href=\"+vv%1\">").arg(n);
    };
    const QString arrowL =
        QStringLiteral(u"<a href=\"§vman%1\"><img src=\"gfx\\pfeil_L.bmp\" color=h0 fcolor=h1></a>");
    const QString arrowR =
        QStringLiteral(u"<a href=\"§vman%1\"><img src=\"gfx\\pfeil_R.bmp\" color=h0 fcolor=h1></a>");

    struct Case
    {
        const char *name;
        int lastStart; // SelectionStart before
        int start;
        int shownStart;
        int column1, column2; // lines of vv1 and vv2
        QString prev, next;
    };
    // A page holds 32 verbs in two columns of 16. From 32 on, 8 of the 40 are left, all in the
    // first column. The arrows lead 32 back and 32 on, but not below 0: from 5 they lead to 0 and
    // 37. An arrow is left out where there is nothing more to show. A start of -1 takes the last
    // one again, or 0 if there was none.
    const Case cases[] = {
        {"the first page", -1, 0, 0, 16, 16, "", arrowR.arg(32)},
        {"the last page", 0, 32, 32, 8, 0, arrowL.arg(0), ""},
        {"the last start again", 32, -1, 32, 8, 0, arrowL.arg(0), ""},
        {"no last start", -1, -1, 0, 16, 16, "", arrowR.arg(32)},
        // Less than a page from the first verb: back to the first verb, not to a negative start.
        {"a start inside the first page", 0, 5, 5, 16, 16, arrowL.arg(0), arrowR.arg(37)},
        {"a negative start", 0, -27, 0, 16, 16, "", arrowR.arg(32)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VerbTrainerFixture f(lines);
        ASSERT_EQ(f.verbs->VerbList.size(), 40);
        f.verbs->SelectionStart = c.lastStart;
        f.verbs->ShowVerbSelection(c.start);
        EXPECT_EQ(f.page.XFile(), QStringLiteral("verbmanuell.htx"));
        // The start really shown is remembered, so that a later call with -1 returns to this page.
        EXPECT_EQ(f.verbs->SelectionStart, c.shownStart);
        const QString vv1 = f.var(QStringLiteral("vv1"));
        const QString vv2 = f.var(QStringLiteral("vv2"));
        EXPECT_EQ(vv1.count(QStringLiteral("<checkbox")), c.column1);
        EXPECT_EQ(vv2.count(QStringLiteral("<checkbox")), c.column2);
        EXPECT_TRUE(vv1.startsWith(checkbox(c.shownStart) + f.verbs->VerbList[c.shownStart].Infinitiv +
                                   QStringLiteral("</a><br>")));
        // On the last page the second column is empty and has no first entry to compare.
        if (c.column2 > 0) {
            EXPECT_TRUE(vv2.startsWith(checkbox(c.shownStart + 16)));
        }
        EXPECT_EQ(f.var(QStringLiteral("prev")), c.prev);
        EXPECT_EQ(f.var(QStringLiteral("next")), c.next);
        EXPECT_EQ(f.var(QStringLiteral("vnr")), QStringLiteral("40 von 40 Verben aktiv"));
    }

    // "vnone", then the check box of verb 3: only verb 3 active, on the page the learner was on.
    VerbTrainerFixture f(lines);
    // The tense mask is set once and has to survive the changes to the verbs below.
    f.verbs->SetTenseMask(QStringLiteral("+-+"));
    f.verbs->ShowVerbSelection(0);
    f.verbs->SetVerbMask(QStringLiteral("#"));
    f.verbs->ShowVerbSelection(-1);
    f.verbs->SetVerbActive(3, true);
    f.verbs->ShowVerbSelection(-1);
    // The ticks are conditions of the page. The first display set them for all verbs, so the boxes
    // switched off since then have to be cleared, not just left out.
    for (int n = 0; n < 32; ++n)
        EXPECT_EQ(f.page.IsCondition(QStringLiteral("vv%1").arg(n)), n == 3) << n;
    EXPECT_EQ(f.var(QStringLiteral("vnr")), QStringLiteral("1 von 40 Verben aktiv"));
    const QString tenses = f.var(QStringLiteral("vzeiten"));
    EXPECT_TRUE(tenses.startsWith(
        QStringLiteral(u"<checkbox coords=15,5 name=\"vz0\"><a href=\"+vz0\">IND Présent</a><br>"
                       u"<checkbox coords=15,5 name=\"vz1\"><a href=\"+vz1\">IND Imparfait</a><br>")));
    EXPECT_EQ(tenses.count(QStringLiteral("<checkbox")), 16);
    // "+-+" leaves tenses 0 and 2 active, and the boxes show just these.
    for (int t = 0; t < VerbTenses; ++t)
        EXPECT_EQ(f.page.IsCondition(QStringLiteral("vz%1").arg(t)), t == 0 || t == 2) << t;
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

// Runs the course's own pages with the trainer's values and looks for the words a learner should
// see. A page that lacked one of the variables would not show them.
TEST(VerbPages, TheCoursePagesShowWhatTheTrainerWrites)
{
    VerbTrainerFixture f;
    struct Case
    {
        const char *name;
        std::function<void(TVerben &)> show;
        QString file;
        QString title;
        QStringList words; // shown on the page
    };
    const Case cases[] = {
        {"typing question",
         [](TVerben &v) {
             // The script of random numbers applies while this object lives, so each case brings
             // its own. 10 is below 50 and asks for typing.
             ScriptedRandom random({10, 0});
             v.NextVerbQuestion(true);
         },
         "verb_ein.htx",
         "Verbtrainer",
         {"Frage", "1", "10", "aller"}},
        {"multiple choice",
         [](TVerben &v) {
             // 99 asks for choices, which the three tenses chosen below allow. The next case
             // answers this question, so the order of the cases matters.
             ScriptedRandom random({99});
             v.NextVerbQuestion(true);
         },
         "verb_mch.htx",
         "Verbtrainer",
         {"aller"}},
        {"solution",
         [](TVerben &v) { v.CheckVerbAnswer(QStringLiteral("+")); },
         "verb_richtig.htx",
         "Verbtrainer",
         {"Absolut", "richtig!", "vais", "Weiter", "100%"}},
        {"verb table",
         [](TVerben &v) { v.ShowVerbTable(Aller); },
         "verbtafel.htx",
         "Verbtafel",
         {"aller", "gehen", "IND", "vais", "irai", "a", "ille", "je/j'"}},
        {"verb list",
         [](TVerben &v) { v.ShowVerbList(); },
         "verbliste.htx",
         "Alle Verben",
         {"avoir", "parler", "falloir"}},
        {"selection",
         [](TVerben &v) { v.ShowVerbSelection(0); },
         "verbmanuell.htx",
         u"Verben und Zeiten auswählen"_qs,
         {"avoir", "falloir", "Impératif", "Verben", "aktiv"}},
    };
    // Chosen once for all cases, as they share one trainer and one page.
    f.select(verbMask(Aller), tenseMask({0, 1, 3}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.show(*f.verbs);
        EXPECT_EQ(f.page.XFile(), c.file);
        EXPECT_EQ(f.page.Page().Title, c.title);
        const QStringList words = f.words();
        // The runs are compared as whole entries. A change of style or a blank ends a run, which
        // is why "a" and "ille", or "Absolut" and "richtig!", are looked for separately.
        for (const QString &word : c.words)
            EXPECT_TRUE(words.contains(word))
                << word.toStdString() << " in " << words.join(u' ').toStdString();
        EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    }
}

// Prints the tables of all six verbs and checks the pages and the frames on them.
TEST(VerbPrinting, TwoTablesToALandscapePage)
{
    VerbTrainerFixture f;
    RecordingPrinter printer;
    // -1 as the first argument stands for all verbs.
    f.verbs->PrintVerbTables(-1, -1);
    EXPECT_EQ(printer.orientation, PrintOrientation::Landscape);
    ASSERT_FALSE(printer.entries.isEmpty());
    EXPECT_EQ(printer.entries.first().text, QStringLiteral("Verbtafeln"));
    EXPECT_EQ(printer.entries.last().op, RecordingPrinter::Op::End);
    EXPECT_EQ(printer.pages(), 3);

    // Margins (2970 - 2600) / 2 and (2100 - 1800) / 2; odd verbs on the right half.
    QList<int> page;
    // The left frame begins at 185 and the right one 1400 further on, at 1585. Both are 1200 wide
    // and run from 150 to 150 + 1800 = 1950.
    QList<int> lefts;
    int current = 0;
    for (const RecordingPrinter::Entry &e : printer.entries) {
        if (e.op == RecordingPrinter::Op::Begin || e.op == RecordingPrinter::Op::NewPage)
            ++current;
        // The page number counted so far belongs to the frame, because the start of the document
        // and each new page come before what is drawn on them.
        if (e.op == RecordingPrinter::Op::Frame) {
            page.append(current);
            lefts.append(e.x1);
            EXPECT_EQ(e.y1, 150);
            EXPECT_EQ(e.x2, e.x1 + 1200);
            EXPECT_EQ(e.y2, 1950);
        }
    }
    EXPECT_EQ(page, (QList<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(lefts, (QList<int>{185, 1585, 185, 1585, 185, 1585}));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

// Checks the layout of a single table down to the position and font of its texts.
TEST(VerbPrinting, OneVerbsTable)
{
    VerbTrainerFixture f;
    RecordingPrinter printer;
    f.verbs->PrintVerbTables(Aller, -1);
    ASSERT_FALSE(printer.entries.isEmpty());
    EXPECT_EQ(printer.entries.first().text, QStringLiteral("Verbtafel aller"));
    EXPECT_EQ(printer.pages(), 1);
    // One verb alone stands on the left, whatever its number.
    const QList<RecordingPrinter::Entry> frames = printer.of(RecordingPrinter::Op::Frame);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].x1, 185);
    QList<RecordingPrinter::Entry> lines = printer.of(RecordingPrinter::Op::Line);
    // Both lines cross the whole frame from 185 to 1385. The first lies below the verb's name and
    // meaning, the second above the third row of tenses.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(QList<int>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
              QList<int>({185, 330, 1385, 330}));
    EXPECT_EQ(QList<int>({lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
              QList<int>({185, 1140, 1385, 1140}));

    // The family depends on what is installed, so the expected one is found by the same check and
    // the test holds on machines without the first choice.
    const QString family =
        FontAvailable(QStringLiteral("Verdana")) ? QStringLiteral("Verdana") : QStringLiteral("Arial");
    // The tenses stand in four columns 300 apart and rows 405 apart, the first at 205, 385. Tense
    // 15 is in column 3 and row 3: 205 + 900 = 1105 and 385 + 1215 = 1600. The forms begin 45
    // below the tense's name and follow 45 apart, so the fourth form of the present is at 430 +
    // 135 = 565.
    struct Case
    {
        const char *name;
        QString text;
        int x, y, height;
        bool bold, italic;
    };
    // The recording printer's text is half its height wide per character, bold a fifth more.
    const Case cases[] = {
        {"the infinitive centred", "aller", 185 + (1200 - 180) / 2, 190, 60, true, false},
        {"the meaning centred", "gehen", 185 + (1200 - 100) / 2, 260, 40, false, true},
        {"a tense name", u"IND Présent"_qs, 205, 385, 25, false, true},
        {"an irregular form", "vais", 205, 430, 30, true, false},
        {"a regular form", "allons", 205, 565, 30, false, false},
        {"the tense of the second column", "IND Imparfait", 505, 385, 25, false, true},
        {"the regular part", "a", 205, 835, 30, false, false},
        {"the irregular part behind it", "ille", 205 + 15, 835, 30, true, false},
        {"the last tense", u"Cond. passé"_qs, 1105, 1600, 25, false, true},
        {"a compound form", u"serais allé"_qs, 1105, 1645, 30, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The widths follow from the height: "aller" at 60 and bold is 5 * 30 * 1.2 = 180 wide and
        // centred with that. "ille" starts 15 behind "a", the width of one plain character at
        // height 30.
        const RecordingPrinter::Entry e = printer.text(c.text);
        EXPECT_EQ(e.x1, c.x);
        EXPECT_EQ(e.y1, c.y);
        EXPECT_EQ(e.font, (PrintFont{family, c.height, c.bold, c.italic}));
    }
    // Persons without a form are skipped and not printed as empty texts.
    EXPECT_FALSE(printer.texts().contains(QString()));
}

// Follows the learner's choice in the dialog through to the printed document.
TEST(VerbPrinting, TheDialogChoosesWhatIsPrinted)
{
    struct Case
    {
        const char *name;
        std::optional<int> answer;
        int pages;
        QString title;
    };
    // The first entry stands for all verbs, so the number of a verb is one less than that of its
    // entry: payer is verb 4 and entry 5. A cancelled dialog prints nothing.
    const Case cases[] = {
        {"cancelled", std::nullopt, 0, ""},
        {"all verbs", 0, 3, "Verbtafeln"},
        {"one verb", 1 + Payer, 1, "Verbtafel payer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VerbTrainerFixture f;
        RecordingPrinter printer;
        // Created before the call below, because its constructor puts it in place of the real
        // dialog.
        ScriptedVerbPrintDialog dialog;
        dialog.answer = c.answer;
        f.verbs->PrintVerbTablesDialog();
        // The entries are the same whatever is chosen: all verbs first, then the infinitives in
        // list order.
        EXPECT_EQ(dialog.items,
                  (QStringList{"<alle Verben>", "avoir", u"être"_qs, "parler", "aller", "payer", "falloir"}));
        EXPECT_EQ(printer.pages(), c.pages);
        // A cancelled print leaves no first entry to look at.
        if (c.pages > 0) {
            EXPECT_EQ(printer.entries.first().text, c.title);
        }
    }
}

// Covers the two ways to end without a document: a printer that refuses to begin, which is told,
// and nothing to print, which is not an error.
TEST(VerbPrinting, APrinterThatFailsIsTold)
{
    VerbTrainerFixture f;
    RecordingPrinter printer;
    printer.failToBegin = true;
    f.verbs->PrintVerbTables(-1, -1);
    EXPECT_TRUE(printer.entries.isEmpty());
    // One message for the whole document and not one per page or verb, with the icon for a stop.
    ASSERT_EQ(f.ui.messageTexts(), QStringList{u"Der Drucker kann den Ausdruck nicht beginnen."_qs});
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);

    // No verbs: no document at all.
    printer.failToBegin = false;
    // The printer works again, so the missing entries are due to the empty list. Neither the call
    // for all verbs nor the one for number 3, which no longer exists, may begin a document.
    f.verbs->VerbList.clear();
    f.verbs->PrintVerbTables(-1, -1);
    f.verbs->PrintVerbTables(3, -1);
    EXPECT_TRUE(printer.entries.isEmpty());
}
