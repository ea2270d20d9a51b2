/*
 * Runs the verb trainer: it loads the conjugation tables, asks forms by typing or multiple choice,
 * counts a round, and shows or prints tables. PrepareVerbSelection fills ActiveVerbs and
 * ActiveTenses; NextVerbQuestion then chooses a verb and one of the two question kinds, which draw
 * a form with PickRandomForm and record it with StoreAskedForm. CheckVerbAnswer judges the reply
 * against that record. Output consists of variables set on Page, followed by ShowPage with a
 * template. An asterisk in a stored form marks where its irregular part begins; questions remove
 * it, tables turn it into emphasis.
 */
#include "trainer/verben.h"

#include "coursedata/folders.h"
#include "coursedata/texthelpers.h"
#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/printtarget.h"
#include "platform/readlimits.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/verbprdlg.h"

#include <algorithm>
#include <utility>

TVerben *Verbs = nullptr;

using namespace qor;

namespace {

// A question draws forms until it finds one it can use; past this many draws it takes the first
// usable one in order, so a scripted or unlucky generator cannot hold the trainer.
constexpr int MaxDraws = 100;
// A page variable takes 15 links, so the five variables together hold 75 verbs.
constexpr int VerbListLines = 15;
constexpr int VerbListVariables = 5;

// --- verb table print layout, in tenths of a millimetre ------------------------------------------
constexpr int TableWidth = 1200;
constexpr int TableHeight = 1800;
// Two tables of 1200 with a gap of 200 between them; the right one therefore starts at 1400.
constexpr int TablePairWidth = 2600;
constexpr int RightTableOffset = 1400;

} // namespace

namespace qor {

FormAlternatives SplitAlternatives(const QString &Form)
{
    const qsizetype open = Form.indexOf(u'(');
    const qsizetype close = Form.indexOf(u')');
    // Brackets go first and hold an optional ending: "allé(e)" gives the main text "allée" and the
    // alternative "allé". A closing bracket before the opening one does not count, and the form is
    // then searched for a slash.
    if (open >= 0 && close > open) {
        const QString before = Form.left(open);
        const QString after = Form.mid(close + 1);
        return {before + Form.mid(open + 1, close - open - 1) + after, before + after};
    }
    const qsizetype slash = Form.indexOf(u'/');
    if (slash >= 0) {
        FormAlternatives out{Form.left(slash), Form.mid(slash + 1)};
        // "suis/es allé": the words after the alternative belong to the main text too.
        const qsizetype blank = out.alternative.indexOf(u' ');
        // For "suis/es allé" the main text is "suis" at first and the alternative "es allé";
        // adding the part from the blank on makes the main text "suis allé".
        if (blank >= 0)
            out.main += out.alternative.mid(blank);
        return out;
    }
    // An empty alternative tells the callers that there is only one accepted text.
    return {Form, QString()};
}

QString withoutAsterisks(const QString &Form)
{
    QString out = Form;
    out.remove(u'*');
    return out;
}

bool ElidesJe(const QString &Form)
{
    // The asterisk has to go first: a wholly irregular form starts with one, and it would hide the
    // first letter. The empty check protects the access to the first character.
    const QString form = withoutAsterisks(Form).toLower();
    if (form.isEmpty())
        return false;
    static const QString vowels = QStringLiteral(u"aâàeéèêëiîïoôuûùüyœæ");
    if (vowels.contains(form[0]))
        return true;
    // Whether an h is mute belongs to the word and cannot be seen in it: the stems of the verbs
    // with a mute h, long enough that no aspirated verb (hacher, haïr, hausser, hérisser, heurter,
    // hisser, honnir, huer, hurler) shares one.
    static const QStringList muteHStems = {
        QStringLiteral(u"habil"),      QStringLiteral(u"habit"),   QStringLiteral(u"hallucin"),
        QStringLiteral(u"harmonis"),   QStringLiteral(u"héberg"),  QStringLiteral(u"hébét"),
        QStringLiteral(u"hérit"),      QStringLiteral(u"hésit"),   QStringLiteral(u"hibern"),
        QStringLiteral(u"homolog"),    QStringLiteral(u"honor"),   QStringLiteral(u"horrifi"),
        QStringLiteral(u"hospitalis"), QStringLiteral(u"humanis"), QStringLiteral(u"humect"),
        QStringLiteral(u"humidifi"),   QStringLiteral(u"humili"),  QStringLiteral(u"hydrat"),
        QStringLiteral(u"hypnotis"),
    };
    // The beginning of the form decides: "habite" starts with "habit" and elides, "hérisse"
    // matches no stem and keeps "je".
    return std::any_of(muteHStems.begin(), muteHStems.end(),
                       [&](const QString &stem) { return form.startsWith(stem); });
}

} // namespace qor

TVerben::TVerben() : TVerben(VerbFileName()) {}

// Loading runs in a fixed order: read, parse, check for damage, build the compound tenses, load
// the selection. A failure in one of the first three shows a message and returns with VerbList
// empty, so the round methods find no verb to ask.
TVerben::TVerben(const QString &FileName)
{
    std::optional<QByteArray> data;
    try {
        data = files::read(FileName);
    } catch (const FileError &e) {
        ShowMessageBox(
            QStringLiteral(u"Verben konnten nicht geöffnet werden: %1!!!\n").arg(path::display(FileName)) +
            e.message());
        return;
    }
    // A damaged file gives no verbs at all: garbage would be asked as verbs.
    const QString noVerbs = QStringLiteral("\rDer Verbtrainer bleibt ohne Verben.");
    try {
        // If parsing throws, the assignment never happens and VerbList stays empty; only the
        // damage check below has to clear it.
        VerbList = parseVerbFile(*data, FileName);
    } catch (const limits::LimitExceeded &e) {
        ShowMessageBox(e.message() + noVerbs);
        return;
    }
    // An empty text means no damage. The check comes before the compound tenses are built, so
    // these are derived only from a list that passed it.
    if (const QString damage = verbFileDamage(*data, VerbList, FileName); !damage.isEmpty()) {
        VerbList.clear();
        ShowMessageBox(damage + noVerbs);
        return;
    }
    buildCompoundTenses(VerbList);
    // The index is the person: 0 to 2 singular, 3 to 5 plural, the same order as in a verb's
    // Formen.
    Pronouns = {QStringLiteral("je"),   QStringLiteral("tu"),   QStringLiteral("il"),
                QStringLiteral("nous"), QStringLiteral("vous"), QStringLiteral("ils")};
    TenseNames = VerbTenseNames;
    LoadVerbSelection();
}

QString TVerben::VerbFileName()
{
    return ProgramDir + QStringLiteral(u"Verben\\FVerben.txt");
}

// --- rounds --------------------------------------------------------------------------------------

bool TVerben::HasForm(int Verb, int Tense) const
{
    // Out-of-range numbers answer false, so callers need no check of their own.
    if (Verb < 0 || Verb >= VerbList.size() || Tense < 0 || Tense >= VerbTenses)
        return false;
    // A form consisting only of asterisks counts as missing, because nothing would be left to ask.
    for (const QString &form : VerbList[Verb].Formen[Tense])
        if (!withoutAsterisks(form).isEmpty())
            return true;
    return false;
}

QList<int> TVerben::AskableVerbs() const
{
    QList<int> out;
    for (int verb : ActiveVerbs) {
        for (int tense : ActiveTenses) {
            if (HasForm(verb, tense)) {
                out.append(verb);
                // One tense with a form is enough; going on would add the verb once per tense and
                // make it more likely to be drawn.
                break;
            }
        }
    }
    return out;
}

bool TVerben::PrepareVerbSelection()
{
    ActiveVerbs.clear();
    // Once MaxActiveVerbs is reached, further active verbs are left out without a message, in file
    // order.
    for (int i = 0; i < VerbList.size() && ActiveVerbs.size() < MaxActiveVerbs; ++i)
        if (VerbList[i].Aktiv)
            ActiveVerbs.append(i);
    if (ActiveVerbs.isEmpty()) {
        // The backslashes keep two question marks and the next character from being read as a
        // trigraph by compilers that still know them.
        ShowMessageBox(QStringLiteral("Keine Verben aktiviert! Was soll ich abfragen?\?\?!"),
                       MB_ICONEXCLAMATION);
        return false;
    }
    ActiveTenses.clear();
    for (int t = 0; t < VerbTenses; ++t)
        if (IsTenseActive(t))
            ActiveTenses.append(t);
    if (ActiveTenses.isEmpty()) {
        ShowMessageBox(QStringLiteral("Keine Zeiten aktiviert! Was soll ich abfragen?\?\?!"),
                       MB_ICONEXCLAMATION);
        return false;
    }
    // pouvoir with only the imperative, say: a round would have nothing to ask.
    if (AskableVerbs().isEmpty()) {
        // This check needs both lists filled, which is why it comes last.
        ShowMessageBox(QStringLiteral(u"Die gewählten Verben haben in den gewählten Zeiten keine Formen!"),
                       MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

QString TVerben::PickRandomForm()
{
    // Besides answering the form, this sets CurTense, CurPerson, PrevPerson and m_tenseName. The
    // answer is empty when there is no valid verb or the verb has no form in the active tenses.
    if (CurVerb < 0 || CurVerb >= VerbList.size())
        return {};
    const TVerb &verb = VerbList[CurVerb];
    // Drawing only among the tenses and persons that have a form is the same as drawing again after
    // an empty one, and it always ends.
    QList<int> tenses;
    for (int tense : ActiveTenses)
        if (HasForm(CurVerb, tense))
            tenses.append(tense);
    if (tenses.isEmpty())
        return {};
    CurTense = tenses.size() == 1 ? tenses[0] : tenses[random(int(tenses.size()))];
    m_tenseName = TenseNames[CurTense];
    QList<int> persons;
    for (int person = 0; person < VerbPersons; ++person)
        if (!withoutAsterisks(verb.Formen[CurTense][person]).isEmpty())
            persons.append(person);
    auto draw = [&] { return persons.size() == 1 ? persons[0] : persons[random(int(persons.size()))]; };
    CurPerson = draw();
    // Up to two more draws make a repeated person rare without ruling it out: with six persons the
    // chance is 1/6 x 1/6 x 1/6, or 1 in 216. With a single person the repeat is accepted, so this
    // cannot loop.
    if (CurPerson == PrevPerson) {
        CurPerson = draw();
        if (CurPerson == PrevPerson)
            CurPerson = draw();
    }
    PrevPerson = CurPerson;
    return withoutAsterisks(verb.Formen[CurTense][CurPerson]);
}

QString TVerben::PronounFor(int Verb, int Tense, int Person) const
{
    // Imperative and participles stand without a pronoun. The other conditions guard the array
    // accesses below.
    if (Tense == TenseImperatif || Tense == TenseParticipes || Verb < 0 || Verb >= VerbList.size() ||
        Tense < 0 || Tense >= VerbTenses || Person < 0 || Person >= VerbPersons)
        return {};
    const QString &form = VerbList[Verb].Formen[Tense][Person];
    if (form.isEmpty())
        return {};
    // "j'" comes without a blank and the other pronouns with one, so callers simply put the form
    // behind the answer: "j'ai", "nous avons".
    if (Person == 0 && ElidesJe(form))
        return QStringLiteral("j'");
    return Pronouns[Person] + u' ';
}

QString TVerben::PersonCaption(int Tense, int Person) const
{
    if (Tense == TenseParticipes)
        return Person == 0 ? QStringLiteral(u"Participe présent") : QStringLiteral(u"Participe passé");
    // Person 4 gives 4 % 3 + 1 = 2 and the plural, "2. Person Plural ". The blank at the end is
    // for the tense name that QuestionCaption adds.
    return QString::number(Person % 3 + 1) + QStringLiteral(". Person ") +
           (Person < 3 ? QStringLiteral("Singular ") : QStringLiteral("Plural "));
}

QString TVerben::QuestionCaption() const
{
    QString caption = PersonCaption(AskedTense, AskedPerson);
    // The participle captions already name what is asked, so no tense name follows.
    if (AskedTense != TenseParticipes)
        caption += m_tenseName;
    return caption + QStringLiteral("<br>von<br>") + VerbList[AskedVerb].Infinitiv;
}

void TVerben::StoreAskedForm()
{
    // The asked form is copied because MultipleChoiceQuestion keeps calling PickRandomForm for the
    // wrong choices, which overwrites the Cur fields and m_tenseName. This must therefore run
    // right after the asked form is drawn; the caption is built here for the same reason. Clearing
    // m_answered lets CheckVerbAnswer accept one answer.
    AskedVerb = CurVerb;
    AskedTense = CurTense;
    AskedPerson = CurPerson;
    QuestionText = QuestionCaption();
    m_answered = false;
}

void TVerben::NextVerbQuestion(bool NewRound)
{
    if (!Page)
        return;
    if (NewRound) {
        QuestionNo = 0;
        RoundLength = 10;
        RightCount = 0;
        // No person has this number, so the first draw of a round is never taken for a repeat.
        PrevPerson = -1;
    }
    // A verb without a form in the active tenses would give a question without a form.
    const QList<int> askable = AskableVerbs();
    if (askable.isEmpty())
        return;
    randomize();
    CurVerb = askable.size() == 1 ? askable[0] : askable[random(int(askable.size()))];
    // QuestionNo counts the answered questions, so the one now asked has the next number.
    Page->SetVariable(QStringLiteral("nr"), QString::number(QuestionNo + 1));
    Page->SetVariable(QStringLiteral("last"), QString::number(RoundLength));
    // Before the first answer there is nothing to divide by, and the percentage stays blank.
    // Otherwise it is rounded down: 7 right of 9 gives 77%.
    Page->SetVariable(QStringLiteral("Prozent"),
                      QuestionNo == 0 ? QString() : QStringLiteral("%1%").arg(RightCount * 100 / QuestionNo));
    // Choices need tenses enough to differ: the imperative has three forms and the participles two.
    const int tenses = int(ActiveTenses.size());
    const bool choices = tenses > 2 || (tenses == 2 && !ActiveTenses.contains(TenseImperatif) &&
                                        !ActiveTenses.contains(TenseParticipes));
    // random(101) yields 0 to 100, and 50 of these 101 values lead to typing, so the two kinds
    // come up almost equally often where choices are possible.
    if (random(101) < 50 || !choices)
        TypingQuestion();
    else
        MultipleChoiceQuestion();
}

void TVerben::TypingQuestion()
{
    if (!Page)
        return;
    const QString form = PickRandomForm();
    if (form.isEmpty())
        return;
    const FormAlternatives split = SplitAlternatives(form);
    const QString pronoun = PronounFor(CurVerb, CurTense, CurPerson);
    // Recorded only after the form was found, so a failed draw leaves the previous question as it
    // was.
    StoreAskedForm();
    Page->SetVariable(QStringLiteral("Aufgabe"), QuestionText);
    // The answer is accepted with and without its pronoun. For "suis allé(e)" in the first person
    // the list reads "je suis allée; suis allée; suis allé; je suis allé".
    QString accepted = pronoun + split.main + QStringLiteral("; ") + split.main;
    if (!split.alternative.isEmpty())
        accepted +=
            QStringLiteral("; ") + split.alternative + QStringLiteral("; ") + pronoun + split.alternative;
    Page->SetVariable(QStringLiteral("lsg"), accepted);
    Page->SetVariable(QStringLiteral("help"), MakeDotMask(split.main));
    ShowPage(QStringLiteral("verb_ein.htx"));
}

void TVerben::MultipleChoiceQuestion()
{
    if (!Page)
        return;
    const QString form = PickRandomForm();
    if (form.isEmpty())
        return;
    // Slot 0 holds the right answer until the links are shuffled; the empty slots must not keep
    // texts from an earlier question.
    Answers.fill(QString());
    Answers[0] = SplitAlternatives(form).main;
    StoreAskedForm();

    // The other choices are forms of the same verb in the active tenses. A verb with fewer than six
    // different ones gets fewer choices.
    QStringList offered;
    // Collects the different main texts the verb can offer, so the loop below knows when no new
    // choice is left.
    for (int tense : ActiveTenses) {
        if (!HasForm(CurVerb, tense))
            continue;
        for (const QString &f : VerbList[CurVerb].Formen[tense])
            if (const QString main = SplitAlternatives(withoutAsterisks(f)).main;
                !main.isEmpty() && !offered.contains(main))
                offered.append(main);
    }
    auto present = [&](const QString &text) {
        return std::find(Answers.begin(), Answers.end(), text) != Answers.end();
    };
    int count = 1;
    for (; count < int(Answers.size()); ++count) {
        QString next;
        // The first unused text is kept as a reserve. If there is none, all different forms are
        // already used and the loop stops with fewer choices.
        for (const QString &main : offered)
            if (!present(main)) {
                next = main;
                break;
            }
        if (next.isEmpty())
            break;
        // A random form replaces the reserve if one turns up within the allowed draws; otherwise
        // the reserve is used, so the slot is filled either way. With four different forms in
        // total, count ends at 4.
        for (int draw = 0; draw < MaxDraws; ++draw) {
            const QString main = SplitAlternatives(PickRandomForm()).main;
            if (!main.isEmpty() && !present(main)) {
                next = main;
                break;
            }
        }
        Answers[count] = next;
    }

    Page->SetVariable(QStringLiteral("Aufgabe"), QuestionText);
    std::array<QString, 6> links;
    links[0] = QStringLiteral(u"<a href=\"§[verb+]\" key=\"#\">") + Answers[0] + QStringLiteral("</a>");
    // A wrong choice's command ends in a minus, which is the sign CheckVerbAnswer looks for.
    for (int i = 1; i < count; ++i)
        links[i] = QStringLiteral(u"<a href=\"§verb[") + Answers[i] + QStringLiteral(u"]-\" key=\"#\">") +
                   Answers[i] + QStringLiteral("</a>");
    // Only the first count links change places, so unused empty ones stay at the end. With a
    // single choice both numbers are 0 and nothing is swapped.
    for (int i = 0; i < 10; ++i) {
        const int a = random(count);
        const int b = random(count);
        if (a != b)
            std::swap(links[a], links[b]);
    }
    for (int i = 0; i < int(links.size()); ++i) {
        // The key digits are put in after the shuffle, so they run from 1 in the order shown. An
        // empty link has no placeholder but is still set, which removes the choice an earlier
        // question left in that variable.
        const qsizetype key = links[i].indexOf(u'#');
        if (key >= 0)
            links[i][key] = QChar(u'1' + i);
        Page->SetVariable(QStringLiteral("MCH%1").arg(i), links[i]);
    }
    ShowPage(QStringLiteral("verb_mch.htx"));
}

void TVerben::CheckVerbAnswer(const QString &Answer)
{
    if (!Page || m_answered || AskedVerb < 0 || AskedVerb >= VerbList.size())
        return;
    // A second answer to the same question (a key pressed twice, a repeated command) would count the
    // question twice and end the round early.
    m_answered = true;
    // Only the last character decides; an answer without a closing minus counts as right.
    const bool right = !Answer.endsWith(u'-');
    // Counted before the percentage is worked out, so the division below never meets a zero: 3
    // right of 4 gives 75%.
    ++QuestionNo;
    Page->SetVariable(QStringLiteral("Aufgabe"), QuestionText);
    Page->SetVariable(QStringLiteral("nr"), QString::number(QuestionNo));
    Page->SetVariable(QStringLiteral("last"), QString::number(RoundLength));
    if (right)
        ++RightCount;
    Page->SetVariable(QStringLiteral("Kommentar"),
                      right ? QStringLiteral("Absolut richtig!") : QStringLiteral("Leider daneben!"));
    Page->SetVariable(QStringLiteral("Prozent"), QStringLiteral("%1%").arg(RightCount * 100 / QuestionNo));

    QStringList lines;
    // All persons of the asked tense are listed as the solution. The asked one is coloured by the
    // result, the others stay black.
    for (int person = 0; person < VerbPersons; ++person) {
        QString line = person != AskedPerson ? QStringLiteral("<font size=4 color=#0>")
                       : right               ? QStringLiteral("<font size=4 color=#009900>")
                                             : QStringLiteral("<font size=4 color=#993300>");
        line += PronounFor(AskedVerb, AskedTense, person) +
                withoutAsterisks(VerbList[AskedVerb].Formen[AskedTense][person]);
        lines.append(line);
    }
    Page->SetVariable(QStringLiteral(u"Lösung"), lines.join(QStringLiteral("<br>")));

    if (QuestionNo >= RoundLength) {
        // The page already has the final number and percentage, so the counters can go back to
        // zero here. The next question then opens a new round even if NextVerbQuestion is called
        // without NewRound.
        QuestionNo = 0;
        RightCount = 0;
        Page->SetVariable(QStringLiteral("weiter"),
                          QStringLiteral(u"Noch eine Runde?\?\?<br><a href=\"§verbweiter\">Klar</a> &nbsp; "
                                         u"<a href=\"verben.htx\">Lieber nicht</a>"));
    } else {
        Page->SetVariable(QStringLiteral("weiter"),
                          QStringLiteral(u"<a href=\"§verbweiter\" return>Weiter</a>"));
    }
    ShowPage(QStringLiteral("verb_richtig.htx"));
}

// --- pages ---------------------------------------------------------------------------------------

void TVerben::ShowPage(const QString &File)
{
    Page->SetXFile(File);
}

void TVerben::ShowVerbTable(int Verb)
{
    if (!Page || Verb < 0 || Verb >= VerbList.size())
        return;
    const TVerb &verb = VerbList[Verb];
    Page->SetVariable(QStringLiteral("Infinitiv"), verb.Infinitiv);
    Page->SetVariable(QStringLiteral("Bedeutung"), verb.Bedeutung);
    // These two record which first person forms occur in tenses 0 to 3; the pronoun column is
    // written from them after the loop.
    bool vowel = false;
    bool consonant = false;
    for (int tense = 0; tense < VerbTenses; ++tense) {
        QString text = QStringLiteral("<+zeit>") + TenseNames[tense] + QStringLiteral("<p>");
        for (int person = 0; person < VerbPersons; ++person) {
            QString form = verb.Formen[tense][person];
            // An asterisk at the very start makes the whole form irregular. It is removed here, so
            // the search below finds only one inside the form.
            const bool irregular = form.startsWith(u'*');
            if (irregular)
                form.remove(0, 1);
            // Each line starts with its own style, so the emphasis of an irregular ending does not
            // run on into the next person.
            text += irregular ? QStringLiteral("<+irr>") : QStringLiteral("<+reg>");
            if (person == 0 && tense <= 3 && !form.isEmpty())
                (ElidesJe(form) ? vowel : consonant) = true;
            // The irregular part of a form starts at its asterisk.
            if (const qsizetype star = form.indexOf(u'*'); star >= 0)
                form.replace(star, 1, QStringLiteral("<+irr>"));
            // A missing form still takes a line, which keeps the forms level with the pronouns in
            // the column beside them.
            if (form.isEmpty())
                text += QStringLiteral("&nbsp; <br>");
            else if (tense == TenseImperatif)
                text += form + QStringLiteral("!<br>");
            else
                text += form + QStringLiteral("<br>");
        }
        Page->SetVariable(QStringLiteral("zeit%1").arg(tense), text);
    }
    QString pronouns = QStringLiteral("<+zeit>&nbsp;<p><+reg>");
    // A verb with both "vais" and "allais" among its first person forms gets "je/j'"; one with
    // only eliding forms gets "j'".
    pronouns += vowel && consonant ? QStringLiteral("je/j'<br>")
                : vowel            ? QStringLiteral("j'<br>")
                                   : QStringLiteral("je<br>");
    for (int person = 1; person < VerbPersons; ++person)
        pronouns += Pronouns[person] + QStringLiteral("<br>");
    Page->SetVariable(QStringLiteral("pron"), pronouns);
    ShowPage(QStringLiteral("verbtafel.htx"));
}

void TVerben::ShowVerbList()
{
    if (!Page)
        return;
    // Every list the page shows is set: a list left undefined would show its name.
    for (int n = 1; n <= VerbListVariables; ++n)
        Page->SetVariable(QStringLiteral("VerbListe%1").arg(n), QString());
    QString lines;
    int list = 1;
    for (int i = 0; i < VerbList.size(); ++i) {
        // The number is the verb's index in VerbList, padded with a blank to two characters.
        lines += QStringLiteral(u"<a href=\"§showverb%1\">").arg(i, 2) + VerbList[i].Infinitiv +
                 QStringLiteral("</a><br>");
        // A list is written after 15 verbs or at the last one: 40 verbs give lists of 15, 15 and
        // 10. Without the second condition the last 10 would be lost.
        if ((i + 1) % VerbListLines == 0 || i + 1 == VerbList.size()) {
            Page->SetVariable(QStringLiteral("VerbListe%1").arg(list++), lines);
            lines.clear();
        }
    }
    // The variables are emptied right afterwards, so this relies on the page having read them by
    // the time the call returns.
    ShowPage(QStringLiteral("verbliste.htx"));
    // The lists are large and only this page reads them.
    for (int n = 1; n <= VerbListVariables; ++n)
        Page->SetVariable(QStringLiteral("VerbListe%1").arg(n), QString());
}

// --- printing ------------------------------------------------------------------------------------

void TVerben::PrintVerbTablesDialog()
{
    QStringList items{QStringLiteral("<alle Verben>")};
    for (const TVerb &verb : VerbList)
        items.append(verb.Infinitiv);
    const std::optional<int> chosen = verbPrintDialog().choose(items);
    if (!chosen)
        return;
    // Entry 0 stands for all verbs, which moves the verbs one place down: entry 1 is verb 0.
    if (*chosen <= 0)
        PrintVerbTables(-1, -1);
    else
        PrintVerbTables(*chosen - 1, -1);
}

namespace {

// One verb's table with its top left corner at (left, top); the line between the simple and the
// compound tenses lies 90 below the page's middle.
void printVerbTable(PrintTarget &target, const TVerb &verb, const std::array<QString, VerbTenses> &tenseNames,
                    const QString &family, int left, int top, int pageHeight)
{
    target.frameRect(left, top, left + TableWidth, top + TableHeight);
    target.line(left, top + 180, left + TableWidth, top + 180);
    // With the table centred on the page this line lies 900 + 90 = 990 below its top. The third
    // row of tenses starts at 1000, so eight tenses stand above the line.
    target.line(left, pageHeight / 2 + 90, left + TableWidth, pageHeight / 2 + 90);
    auto centred = [&](const QString &text, const PrintFont &font, int y) {
        // The font must be set before the text is measured, because the width depends on it.
        target.setFont(font);
        target.textOut(left + (TableWidth - target.textWidth(text)) / 2, top + y, text);
    };
    centred(verb.Infinitiv, PrintFont{family, 60, true, false}, 40);
    centred(verb.Bedeutung, PrintFont{family, 40, false, true}, 110);
    for (int tense = 0; tense < VerbTenses; ++tense) {
        // Four tenses stand side by side: tense 5 is in column 1 of row 1, at left + 320 and top +
        // 595.
        const int x = left + 20 + 300 * (tense % 4);
        const int row = top + 190 + 405 * (tense / 4);
        target.setFont(PrintFont{family, 25, false, true});
        target.textOut(x, row + 45, tenseNames[tense]);
        for (int person = 0; person < VerbPersons; ++person) {
            const QString &form = verb.Formen[tense][person];
            const int y = row + 90 + 45 * person;
            // Up to the asterisk the form is regular, from there on irregular and bold.
            const qsizetype star = form.indexOf(u'*');
            // For a form that begins with its asterisk this part is empty and the whole form is
            // printed bold.
            const QString regular = star < 0 ? form : form.left(star);
            const QString irregular = star < 0 ? QString() : withoutAsterisks(form.mid(star + 1));
            target.setFont(PrintFont{family, 30, false, false});
            int width = 0;
            if (!regular.isEmpty()) {
                target.textOut(x, y, regular);
                // Measured while the regular font is still set; the bold part starts exactly where
                // this one ends.
                width = target.textWidth(regular);
            }
            if (!irregular.isEmpty()) {
                target.setFont(PrintFont{family, 30, true, false});
                target.textOut(x + width, y, irregular);
            }
        }
    }
}

} // namespace

void TVerben::PrintVerbTables(int First, int Last)
{
    const int count = int(VerbList.size());
    const bool single = First >= 0 && Last < 0;
    int first = First;
    int last = Last;
    // A negative First means all verbs, a negative Last only the verb First; otherwise both ends
    // of the range are printed.
    if (First < 0) {
        first = 0;
        last = count - 1;
    } else if (Last < 0) {
        last = First;
    }
    last = qMin(last, count - 1);
    // With no verbs last is -1, and the method ends before it touches the printer.
    if (first > last)
        return;
    PrintTarget &target = printer();
    try {
        // The orientation comes before the page size is read, since turning the page swaps width
        // and height.
        target.setOrientation(PrintOrientation::Landscape);
        const int width = target.pageWidth();
        const int height = target.pageHeight();
        // On a page of 2970 by 2100 the pair starts at x = 185 and the tables at y = 150.
        const int x0 = (width - TablePairWidth) / 2;
        const int y0 = (height - TableHeight) / 2;
        const QString family =
            FontAvailable(QStringLiteral("Verdana")) ? QStringLiteral("Verdana") : QStringLiteral("Arial");
        target.beginDocument(single ? QStringLiteral("Verbtafel ") + VerbList[first].Infinitiv
                                    : QStringLiteral("Verbtafeln"));
        int printed = 0;
        for (int verb = first; verb <= last; ++verb, ++printed) {
            // A new page begins before the third, fifth and later odd-numbered table, not after a
            // pair, so no blank page follows the last one.
            if (printed > 0 && printed % 2 == 0)
                target.newPage();
            // The side follows the verb's index, even left and odd right, so a range that starts
            // at an odd index begins on the right. A single table is always on the left.
            const int left = !single && verb % 2 == 1 ? x0 + RightTableOffset : x0;
            printVerbTable(target, VerbList[verb], TenseNames, family, left, y0, height);
        }
        target.endDocument();
    } catch (const Error &e) {
        // An Error thrown while printing ends the loop; the remaining tables are skipped and the
        // user sees the message.
        ShowMessageBox(e.message(), MB_ICONSTOP);
    }
}
