// The course check: every page of the assembled course folder, shown by the page control as the
// trainer shows it (its special codes, start conditions and pictures, logged in and not, also with a
// name as long as the log-in takes, with the variables the trainer writes before it shows the page,
// and again in the states it puts the page in later: after an answer, a lost or solved Free Fall
// word, a game), must show no message box and no unsubstituted reference, link only to what the
// course holds, give the dispatcher only commands it knows, keep its text on the page and inside its
// boxes, show every answer field and cover none with a label. Every page the programs load by name
// must be there. The lessons' exercises each have a speaker that does not say their answer.
#include "coursedata/folders.h"
#include "engine/exerciselists.h"
#include "engine/pagewidgets.h"
#include "engine/xlabel.h"
#include "engine/xpage.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "superlearning/freefall.h"
#include "superlearning/highscores.h"
#include "tests/trainer/recording_actions.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/pagecodes.h"
#include "trainer/themenliste.h"

#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

QString courseDir()
{
    return path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")) + u'\\';
}

// Below the page folder "hqor\"; the editor's and the games' pages too.
const char *const kPagesLoadedByName[] = {
    "main.htx",
    "bye.htx",
    "login1.htx",
    "login3.htx",
    "vokabeln.htx",
    "v_bereich.htx",
    "v_auswertung.htx",
    "va_ein.htx",
    "va_mch.htx",
    "va_kontext.htx",
    "va_richtig.htx",
    "va_falsch1.htx",
    "va_falsch2.htx",
    "verben.htx",
    "verb_ein.htx",
    "verb_mch.htx",
    "verb_richtig.htx",
    "verbliste.htx",
    "verbmanuell.htx",
    "verbtafel.htx",
    "labor.htx",
    "laborliste.htx",
    "laborergebnis.htx",
    "wörterbuch.htx",
    "statistik.htx",
    "loading.htx",
    "freefall\\intro.htx",
    "freefall\\hm.htx",
    "freefall\\highscore.htx",
    "vegas\\intro.htx",
    "vegas\\start.htx",
    "vegas\\again.htx",
    "vegas\\highscore.htx",
    "_ed_ein.htx",
    "_ed_mch.htx",
    "_ed_ktx.htx",
    "_ed_richtig.htx",
    "_ed_falsch1.htx",
    "_ed_falsch2.htx",
    "_import.htx",
};

// Pages of parts still being built; the list shrinks as they land.
const QSet<QString> kExpectedMissing = {};

// What the trainer writes into a page before showing it, with values as long as real ones get,
// and the page control's size where it is not the main form's.
using V = QList<QPair<QString, QString>>;

struct PageInputs
{
    PageInputs(V Variables = {}, QStringList Conditions = {}, QSize Size = {800, 572},
               QStringList HostCommands = {})
        : variables(std::move(Variables)), conditions(std::move(Conditions)), size(Size),
          hostCommands(std::move(HostCommands))
    {
    }
    V variables;
    QStringList conditions;
    QSize size;
    // Commands a host other than the main form takes (the log-in wizard's).
    QStringList hostCommands;
    // What came before the page was shown again; empty for its first show.
    QString state;
};

PageInputs inState(const char *state, PageInputs inputs)
{
    inputs.state = QString::fromUtf8(state);
    return inputs;
}

// A recording the code links to: any file of the course stands for one.
const QString kRecording = QStringLiteral("%RECORDING%");

const QString kEntryText = QStringLiteral(
    u"<+normal><a href=\"%RECORDING%\" >(le) petit-déjeuner </a> <+kommentar> [Nomen]<p><+normal>"
    u"<a href=\"%RECORDING%\" >das Frühstück</a>; <+kommentar>[am Morgen] <+normal>das Morgenessen");

const QString kVerbTense =
    QStringLiteral(u"<+zeit>Plus-que-parfait<br><+reg>j'<+irr>avais été<br><+reg>tu <+irr>avais été<br>"
                   u"<+reg>il <+irr>avait été<br><+reg>nous <+irr>avions été<br>"
                   u"<+reg>vous <+irr>aviez été<br><+reg>ils <+irr>avaient été<br>");

// The item Count times, "%1" numbering them from 0.
QString repeated(const QString &item, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += item.contains(QLatin1String("%1")) ? item.arg(i) : item;
    return text;
}

// The lab's topic list as the trainer writes it, with every topic of the course.
QString labTopicList()
{
    QString list;
    const QList<TThema> topics = TThemenListe::ReadResource();
    for (int i = 0; i < topics.size(); ++i)
        list += QStringLiteral(u"<a href=\"§thema%1;lab\" >%2</a><br>").arg(i, 2).arg(topics[i].Titel);
    return list;
}

QMap<QString, PageInputs> pageInputs()
{
    const QString mch =
        QStringLiteral(u"<a href=\"§vokabel[le petit-déjeuner]-\"  key=\"%1\">le petit-déjeuner</a>");
    const V task{{QStringLiteral(u"Zähler"), QStringLiteral("100 / 100")},
                 {QStringLiteral("Frage"), QStringLiteral("100")},
                 {QStringLiteral("Vokabeln"), QStringLiteral("100")},
                 {QStringLiteral("Prozent"), QStringLiteral("100%")},
                 {QStringLiteral("Aufgabe"), QStringLiteral(u"(le) petit-déjeuner")},
                 {QStringLiteral("Wortart"), QStringLiteral("Nomen")},
                 {QStringLiteral("sample"), QString()},
                 {QStringLiteral("lsg"), QStringLiteral(u"Frühstück; das Frühstück")},
                 {QStringLiteral("help"), QStringLiteral(u"F........")}};
    V answer = task;
    answer.append({{QStringLiteral("Richtig"), kEntryText},
                   {QStringLiteral("Falsch"), kEntryText},
                   {QStringLiteral("Kontext"), QStringLiteral(u"Le <u>petit-déjeuner</u> est prêt.")}});
    const QStringList editorCommands{QStringLiteral("close"), QStringLiteral("solve")};
    V choice = task;
    for (int i = 0; i < 6; ++i)
        choice.append({QStringLiteral("MCH%1").arg(i), mch.arg(i + 1)});
    V verbChoice{{QStringLiteral("Aufgabe"), QStringLiteral(u"être, Plus-que-parfait, ils")},
                 {QStringLiteral("nr"), QStringLiteral("10")},
                 {QStringLiteral("last"), QStringLiteral("20")},
                 {QStringLiteral("Prozent"), QStringLiteral("100%")}};
    for (int i = 0; i < 6; ++i)
        verbChoice.append(
            {QStringLiteral("MCH%1").arg(i),
             QStringLiteral(u"<a href=\"§verb[avaient été]-\" key=\"%1\">avaient été</a>").arg(i)});
    V verbTable{{QStringLiteral("Infinitiv"), QStringLiteral(u"s'asseoir")},
                {QStringLiteral("Bedeutung"), QStringLiteral(u"sich setzen (être)")},
                {QStringLiteral("pron"), QStringLiteral("je<br>tu<br>il<br>nous<br>vous<br>ils<br>")}};
    for (int i = 0; i < 16; ++i)
        verbTable.append({QStringLiteral("zeit%1").arg(i), kVerbTense});
    V verbList;
    for (int i = 1; i <= 5; ++i)
        verbList.append({QStringLiteral("VerbListe%1").arg(i),
                         repeated(QStringLiteral(u"<a href=\"§showverb%1\">reconnaître</a><br>"), 15)});
    const QString lab =
        QStringLiteral(u"Est-ce que vous pourriez me dire où se trouve la gare, s'il vous plaît ?");
    const V labSentence{
        {QStringLiteral("Thema"), QStringLiteral(u"Im Café")},
        {QStringLiteral("LabSatz"), lab},
        {QStringLiteral("LabDeutsch"), QStringLiteral(u"Könnten Sie mir bitte sagen, wo der Bahnhof ist?")},
        {QStringLiteral("Normal"), QStringLiteral("%RECORDING%")},
        {QStringLiteral("Langsam"), QStringLiteral("%RECORDING%")},
        {QStringLiteral("lsg"), lab},
        {QStringLiteral("help"), QStringLiteral("E.. ...")},
        {QStringLiteral("LabErgebnis"), QStringLiteral(u"Leider daneben!")}};
    const QStringList labConditions{QStringLiteral("diktat"), QStringLiteral("deutsch"),
                                    QStringLiteral("normal"), QStringLiteral("langsam")};
    V highscores;
    for (int i = 1; i <= 10; ++i)
        highscores.append({{QStringLiteral("highs%1").arg(i), QStringLiteral("12345")},
                           {QStringLiteral("highn%1").arg(i), QStringLiteral("Maximilian Mustermann")},
                           {QStringLiteral("highd%1").arg(i), QStringLiteral("31.12.2026")}});
    V verbSelection{
        {QStringLiteral("vnr"), QStringLiteral("33 - 64")},
        {QStringLiteral("prev"), QStringLiteral(u"<a href=\"§vman0\"><img src=\"gfx/pfeil_L.bmp\"></a>")},
        {QStringLiteral("next"), QStringLiteral(u"<a href=\"§vman64\"><img src=\"gfx/pfeil_R.bmp\"></a>")},
        {QStringLiteral("vzeiten"),
         repeated(QStringLiteral(u"<checkbox name=\"vz%1\"> Plus-que-parfait<br>"), 16)}};
    for (int i = 1; i <= 2; ++i)
        verbSelection.append({QStringLiteral("vv%1").arg(i),
                              repeated(QStringLiteral(u"<checkbox name=\"vv%1\"> reconnaître<br>"), 16)});

    return {
        {QStringLiteral("login1.htx"), {{}, {}, {480, 300}, {QStringLiteral("name")}}},
        {QStringLiteral("login3.htx"),
         {{{QStringLiteral("name"), QStringLiteral("Maximilian")}},
          {},
          {480, 300},
          {QStringLiteral("password")}}},
        {QStringLiteral("_import.htx"), {{}, {}, {401, 166}}},
        {QStringLiteral("vokabeln.htx"),
         {{{QStringLiteral("selection"), QStringLiteral("Grundwortschatz")},
           {QStringLiteral("select"), QStringLiteral(u"§select")},
           {QStringLiteral("files"), QStringLiteral("3 Dateien")},
           {QStringLiteral("vtotal"), QStringLiteral("149")},
           {QStringLiteral("vactive"), QStringLiteral("149")},
           {QStringLiteral("modus"), QStringLiteral("superdd")},
           {QStringLiteral("modusname"), QStringLiteral("Schreibmaschine")},
           {QStringLiteral("action"), QStringLiteral(u"<a href=\"§gosuper\">Superlearning starten</a>")}},
          {QStringLiteral("nospeech")}}},
        {QStringLiteral("v_bereich.htx"),
         {{{QStringLiteral("selection"), QStringLiteral("Grundwortschatz")},
           {QStringLiteral("files"), QStringLiteral("3 Dateien")}}}},
        {QStringLiteral("va_ein.htx"), {task}},
        // The editor's preview, over the list of its smallest window; it answers "close" and "solve".
        {QStringLiteral("_ed_ein.htx"), {task, {}, {320, 280}, editorCommands}},
        {QStringLiteral("_ed_mch.htx"), {choice, {}, {320, 280}, editorCommands}},
        {QStringLiteral("_ed_ktx.htx"),
         {task + V{{QStringLiteral("Aufgabe"),
                    QStringLiteral(u"Le <a gap lsg=\"petit-déjeuner\" help=\"p.............\" tip=\"\" "
                                   u"reaction=\"vokabel\" noborder>petit-déjeuner</a> est prêt.")},
                   {QStringLiteral("Wortart"), QStringLiteral(u"das Frühstück")}},
          {},
          {320, 280},
          editorCommands}},
        {QStringLiteral("_ed_richtig.htx"), {answer, {}, {320, 280}, editorCommands}},
        {QStringLiteral("_ed_falsch1.htx"), {answer, {}, {320, 280}, editorCommands}},
        {QStringLiteral("_ed_falsch2.htx"), {answer, {}, {320, 280}, editorCommands}},
        {QStringLiteral("va_kontext.htx"),
         {task + V{{QStringLiteral("Aufgabe"),
                    QStringLiteral(u"Le <a gap lsg=\"petit-déjeuner\" help=\"p.............\" tip=\"\" "
                                   u"reaction=\"vokabel\" noborder>petit-déjeuner</a> est prêt.")},
                   {QStringLiteral("Wortart"), QStringLiteral(u"das Frühstück")}}}},
        {QStringLiteral("va_mch.htx"), {choice}},
        {QStringLiteral("va_richtig.htx"), {answer}},
        {QStringLiteral("va_falsch1.htx"), {answer}},
        {QStringLiteral("va_falsch2.htx"), {answer}},
        {QStringLiteral("v_auswertung.htx"),
         {{{QStringLiteral("text1"), QStringLiteral("Runde 12 beendet<br>Sie enthielt 100 Vokabeln.")},
           {QStringLiteral("text2"), QStringLiteral("Davon wurden alle Vokabeln gelöst!")},
           {QStringLiteral("text3"),
            QStringLiteral(u"Noch 'ne Runde?<br><a href=\"§goabfrage\"  RETURN>Klar</a> | "
                           u"<a href=\"vokabeln.htx\" >Lieber nicht</a>")},
           {QStringLiteral("runde"), QStringLiteral("100")},
           {QStringLiteral("insgesamt"), QStringLiteral("100")},
           {QStringLiteral("balken-runde"), QStringLiteral("<box coords=50,170,300,20 color=balken>")},
           {QStringLiteral("balken-insgesamt"), QStringLiteral("<box coords=418,170,300,20 color=balken>")}},
          {QStringLiteral("insgesamt")}}},
        {QStringLiteral("verb_ein.htx"),
         {verbChoice + V{{QStringLiteral("lsg"), QStringLiteral(u"avaient été")},
                         {QStringLiteral("help"), QStringLiteral(u"a...... ...")}}}},
        {QStringLiteral("verb_mch.htx"), {verbChoice}},
        {QStringLiteral("verb_richtig.htx"),
         {verbChoice +
          V{{QStringLiteral("Kommentar"), QStringLiteral("Leider falsch!")},
            {QStringLiteral(u"Lösung"),
             repeated(QStringLiteral(u"<font size=4 color=#009900>ils avaient été<br>"), 6)},
            {QStringLiteral("weiter"), QStringLiteral(u"<a href=\"§verbweiter\" RETURN>Weiter</a>")}}}},
        {QStringLiteral("verbtafel.htx"), {verbTable}},
        {QStringLiteral("verbliste.htx"), {verbList}},
        {QStringLiteral("verbmanuell.htx"), {verbSelection}},
        {QStringLiteral("labor.htx"), {labSentence, labConditions}},
        {QStringLiteral("laborergebnis.htx"), {labSentence, labConditions}},
        {QStringLiteral("laborliste.htx"), {{{QStringLiteral("LabListe"), labTopicList()}}}},
        {QStringLiteral(u"wörterbuch.htx"),
         {{{QStringLiteral("Suchen"), QStringLiteral("Haus")},
           {QStringLiteral("ergebnis"), QStringLiteral(u"15 Einträge gefunden.")},
           // Twelve entries as long as the dictionary has them, each a link to its recording.
           {QStringLiteral("sr"),
            repeated(QStringLiteral(u"<+vok><a href=\"%RECORDING%\" >Hausangestellte (f)</a> <x4><+bed>"
                                    u"Hausangestellte; Dienstmädchen; Haushaltshilfe; Putzfrau; "
                                    u"Zugehfrau; Reinemachefrau; Raumpflegerin<br>"),
                     12)},
           {QStringLiteral("srnav"), repeated(QStringLiteral(u"<a href=\"§sr%1\" >%1</a> "), 19)}},
          {QStringLiteral("ergebnis")}}},
        {QStringLiteral("freefall\\hm.htx"),
         {{{QStringLiteral("bedeutung"), QStringLiteral(u"das Frühstück")},
           {QStringLiteral("FreeFall"), QStringLiteral("_ _ _ _ _ - _ _ _ _ _ _ _ _")},
           {QStringLiteral("chars"), repeated(QStringLiteral(u"<a href=\"§hm%1\">%1</a> "), 10)},
           {QStringLiteral("bild"), QStringLiteral("<img src=\"s8.bmp\">")},
           {QStringLiteral("level"), QStringLiteral("12")},
           {QStringLiteral("score"), QStringLiteral("12345")},
           {QStringLiteral("timer"), QStringLiteral("100")},
           {QStringLiteral("comment"), QStringLiteral("<img src=\"p1x.bmp\" color=#ffffff>")},
           {QStringLiteral("cc"), QStringLiteral("#00ff00")}},
          {QStringLiteral("giveup")}}},
        {QStringLiteral("freefall\\highscore.htx"), {highscores}},
        {QStringLiteral("vegas\\highscore.htx"), {highscores}},
    };
}

// The variables of the Free Fall page as the game writes them for a word at a given point.
V freeFallPage(const QString &word, const QString &shown, int level, const QString &letters, bool revealed,
               const QString &recording)
{
    return {{QStringLiteral("bedeutung"), QStringLiteral(u"die Hausangestellte; das Dienstmädchen")},
            {QStringLiteral("FreeFall"),
             TFreeFall::WordMarkup(revealed ? TFreeFall::SolutionMarkup(word, shown) : shown, revealed,
                                   recording)},
            {QStringLiteral("chars"), TFreeFall::LetterLinks(letters)},
            {QStringLiteral("bild"), QStringLiteral("<img src=\"s%1.bmp\">").arg(level + 2)},
            {QStringLiteral("level"), QString::number(level)},
            {QStringLiteral("score"), QStringLiteral("12345")},
            {QStringLiteral("timer"), QStringLiteral("100")},
            {QStringLiteral("comment"), QStringLiteral("<img src=\"n8x.bmp\" color=#ffffff>")},
            {QStringLiteral("cc"), QStringLiteral("#ff0000")}};
}

// The highscore variables as a game leaves them: the default results and the player's.
V highscoresAfter(const QStringList &players)
{
    qor::test::TempFolder tmp;
    PageDocument page;
    {
        THighscores list(tmp.path(QStringLiteral("FFF.x")));
        for (const QString &name : players)
            list.AddScore(9999999, name);
        qor::fillHighscoreVariables(list.Lines(), page);
    }
    V variables;
    for (int place = 1; place <= THighscores::Places; ++place)
        for (const char *column : {"highs", "highn", "highd"}) {
            const QString name = QString::fromLatin1(column) + QString::number(place);
            variables.append({name, page.Variables.Value(name)});
        }
    return variables;
}

// The pages again in the states the trainer puts them in later: after an answer, a lost word, a
// game. Each runs the check as the page's first show does.
QList<QPair<QString, PageInputs>> laterStates()
{
    const QString word = QStringLiteral(u"la femme de ménage");
    const QString lostShown = QStringLiteral(u"la _emme de _é_a_e");
    const QString used = QStringLiteral("ABCDEFGHIJKLM    RSTUVWXYZ");
    const V answer{{QStringLiteral("Frage"), QStringLiteral("100")},
                   {QStringLiteral("Vokabeln"), QStringLiteral("100")},
                   {QStringLiteral("Prozent"), QStringLiteral("100%")},
                   {QStringLiteral("Aufgabe"), QStringLiteral(u"(le) petit-déjeuner")},
                   {QStringLiteral("Richtig"), kEntryText},
                   {QStringLiteral("Falsch"), QString()},
                   {QStringLiteral("Kontext"), QString()},
                   {QStringLiteral("sample"), kRecording}};
    const V cloze{{QStringLiteral("Kontext"),
                   QStringLiteral(u"Le <u>petit-déjeuner</u> est prêt depuis une demi-heure, viens vite !")},
                  {QStringLiteral("sample"), QString()}};
    const V choice{{QStringLiteral("Falsch"), kEntryText}, {QStringLiteral("sample"), QString()}};
    const V lab{
        {QStringLiteral("Thema"), QStringLiteral(u"Im Café")},
        {QStringLiteral("LabSatz"),
         QStringLiteral(u"Est-ce que vous pourriez me dire où se trouve la gare, s'il vous plaît ?")},
        {QStringLiteral("LabDeutsch"), QStringLiteral(u"Könnten Sie mir bitte sagen, wo der Bahnhof ist?")}};
    const QString longName =
        QStringLiteral(u"Maximiliane Alexandra Müller-Lüdenscheid"); // 40, as the log-in takes
    return {
        {QStringLiteral("freefall\\hm.htx"),
         inState("a word lost: the solution shown, linked to its recording",
                 {freeFallPage(word, lostShown, 0, used, true, kRecording), {QStringLiteral("cont")}})},
        {QStringLiteral("freefall\\hm.htx"),
         inState("a word given up, without a recording",
                 {freeFallPage(word, TFreeFall::HiddenWord(word), 0, TFreeFall::AllLetters, true, QString()),
                  {QStringLiteral("cont")}})},
        {QStringLiteral("freefall\\hm.htx"),
         inState("a word solved",
                 {freeFallPage(word, word, -2, used, false, kRecording), {QStringLiteral("cont")}})},
        {QStringLiteral("va_falsch1.htx"), inState("a typed answer given up", {answer})},
        {QStringLiteral("va_falsch1.htx"), inState("a cloze task given up", {answer + cloze})},
        {QStringLiteral("va_falsch2.htx"), inState("a wrong choice", {answer + choice})},
        {QStringLiteral("va_richtig.htx"), inState("a cloze task answered right", {answer + cloze})},
        {QStringLiteral("laborergebnis.htx"),
         inState("a dictation right, without translation or recordings",
                 {lab + V{{QStringLiteral("LabErgebnis"), QStringLiteral(u"Sehr schön!")}},
                  {QStringLiteral("diktat")}})},
        {QStringLiteral("laborergebnis.htx"),
         inState("a dictation given up",
                 {lab + V{{QStringLiteral("LabErgebnis"), QStringLiteral(u"Leider daneben!")},
                          {QStringLiteral("Normal"), kRecording}},
                  {QStringLiteral("diktat"), QStringLiteral("deutsch"), QStringLiteral("normal")}})},
        {QStringLiteral("login3.htx"),
         inState("a name as long as the log-in takes",
                 {{{QStringLiteral("name"), longName}}, {}, {480, 300}, {QStringLiteral("password")}})},
        {QStringLiteral("freefall\\highscore.htx"),
         inState("after the first game", {highscoresAfter({longName})})},
        {QStringLiteral("vegas\\highscore.htx"),
         inState("after games of players with long names", {highscoresAfter(QStringList(10, longName))})},
        {QStringLiteral("vegas\\highscore.htx"),
         inState("after a game of nobody logged in", {highscoresAfter({QString()})})},
    };
}

// Where the check looks; each finding names its page and what is wrong.
class CourseCheck
{
public:
    explicit CourseCheck(bool loggedIn) : m_loggedIn(loggedIn)
    {
        m_page.OnSpecialCode = [this](TXPage *, QString &code) {
            const QString asked = code;
            AnswerSpecialCode(code, nullptr);
            // An unknown code stays as it is while somebody is logged in: a variable nobody set.
            if (m_loggedIn && code == asked && !asked.startsWith(u'#'))
                m_unset.append(asked);
        };
        m_page.OnPictureRequest = [](TXPage *, const QString &code, QImage &bmp) {
            DrawUserPicture(code, bmp);
        };
    }

    QStringList check(const QString &name, const PageInputs &inputs, ScriptedUi &ui)
    {
        prepare(inputs, ui);
        m_page.SetXPath(PageBaseDir + QStringLiteral("hqor\\"));
        m_page.SetXFile(name);
        m_shownText.clear();
        for (const TXText &r : m_page.Page().LaidOut)
            m_shownText += r.Kind == rkText ? r.Text : QStringLiteral(" ");
        QStringList findings = shownFindings(name, inputs, ui);
        for (const auto &[variable, value] : inputs.variables)
            m_page.SetVariable(variable, QString());
        for (const QString &c : inputs.conditions)
            m_page.SetCondition(c, false);
        return findings;
    }

    // The text of the page the last check showed, as it stood before the check answered its fields.
    const QString &shownText() const { return m_shownText; }

    // Every item of an exercise set, each on the set's page; the findings of each item in turn.
    QList<QStringList> checkSet(const QString &name, ScriptedUi &ui)
    {
        const PageInputs inputs;
        prepare(inputs, ui);
        m_page.SetXPath(PageBaseDir + QStringLiteral("hqor\\"));
        m_page.SetXFile(name);
        QList<QStringList> items;
        for (int item = 0; item < m_page.Aufgaben(); ++item) {
            if (item > 0) {
                prepare(inputs, ui);
                m_page.PickExercise(item);
                m_page.AfterLoad();
            }
            items.append(shownFindings(name, inputs, ui));
        }
        return items;
    }

private:
    void prepare(const PageInputs &inputs, ScriptedUi &ui)
    {
        m_unset.clear();
        ui.clear();
        m_page.resize(inputs.size);
        const QString recording = PageBaseDir + QStringLiteral("hqor\\bilder\\flagge.bmp");
        for (const auto &[variable, value] : inputs.variables)
            m_page.SetVariable(variable, QString(value).replace(kRecording, recording));
        SetStartConditions(m_page, nullptr);
        for (const QString &c : inputs.conditions)
            m_page.SetCondition(c, true);
    }

    QStringList shownFindings(const QString &name, const PageInputs &inputs, ScriptedUi &ui)
    {
        QStringList findings;
        if (m_page.XPath() + m_page.XFile() != PageBaseDir + QStringLiteral("hqor\\") + name)
            findings.append(QStringLiteral("not shown"));
        for (const QString &text : ui.messageTexts())
            findings.append(QStringLiteral("message: ") + text);
        for (const QString &code : m_unset)
            findings.append(QStringLiteral("variable not set: ") + code);
        findings += badLinks();
        findings += unknownCommands(inputs.hostCommands);
        findings += misplacedText(inputs.size);
        findings += hiddenAnswerFields();
        findings += labelsOverFields();
        return findings;
    }

    // A label over an answer field hides where the learner types. Each hot spot is opened, then
    // each open field answered wrongly, its verdict left standing as a learner leaves it when going
    // on to the next field. Runs last: the answers change the page.
    QStringList labelsOverFields()
    {
        QStringList findings;
        auto overFields = [&](const QWidget &label, const QString &what) {
            for (const RichEditWidget *field : m_page.findChildren<RichEditWidget *>())
                if (!field->isHidden() && label.geometry().intersects(field->geometry()))
                    findings.append(QStringLiteral("%1 covers the answer field at %2,%3")
                                        .arg(what)
                                        .arg(field->x())
                                        .arg(field->y()));
        };
        std::vector<std::shared_ptr<TXRichEdit>> open;
        for (const tTippAufgabe &field : m_page.Exercises().Tipp.Fields)
            if (field.Edit->Visible() && !field.Edit->Done && !field.Edit->ReadOnly)
                open.push_back(field.Edit);
        if (open.empty())
            return findings;
        const PageDocument &doc = m_page.Page();
        for (const tNamedArea &area : doc.Links.Areas) {
            const QString name = doc.Links.NameOf(area);
            if (!name.startsWith(u'@'))
                continue;
            m_page.FollowLink(name, QRect(QPoint(area.Left, area.Top), QPoint(area.Right, area.Bottom)));
            TXLabel *popup = m_page.PopupLabel();
            if (!popup->isHidden())
                overFields(*popup, QStringLiteral("the popup \"%1\"").arg(name.mid(1, 30)));
            popup->HidePopup();
        }
        // A text that shares no character with any answer is neither right nor near.
        for (const std::shared_ptr<TXRichEdit> &edit : open) {
            edit->SetText(QStringLiteral("###"));
            edit->KeyDown(TXRichEdit::kKeyReturn);
        }
        for (const VerdictWidget *verdict : m_page.findChildren<VerdictWidget *>())
            if (!verdict->isHidden())
                overFields(*verdict, QStringLiteral("the verdict \"%1\"").arg(verdict->Text()));
        return findings;
    }

    // An answer field without a border in the colour of its page shows nowhere unless it is framed.
    QStringList hiddenAnswerFields()
    {
        QStringList findings;
        for (const tTippAufgabe &field : m_page.Exercises().Tipp.Fields) {
            const TXRichEdit &edit = *field.Edit;
            if (edit.Visible() && !edit.Border && !edit.Frame && edit.Color == m_page.Page().ColorBGR)
                findings.append(QStringLiteral("an answer field that does not show on its page"));
        }
        return findings;
    }

    // Every link to a file the course lacks, as FindBadLink walks them, but each of them, and
    // without the links that name no file: check boxes ("+name"), word look-ups ("?word"), the next
    // item of an exercise set ("ex") and a bracketed command with nothing after it ("§[vokabel-]").
    QStringList badLinks()
    {
        const PageDocument &doc = m_page.Page();
        QStringList findings;
        for (const tNamedArea &area : doc.Links.Areas) {
            for (QString target : doc.Links.NameOf(area).split(QStringLiteral("°"))) {
                target = target.left(target.indexOf(u'@') < 0 ? target.size() : target.indexOf(u'@'));
                if (target.startsWith(u'#') && doc.Aliases)
                    target = doc.Aliases->Value(target);
                if (target.startsWith(QStringLiteral("§[")))
                    target = target.mid(target.indexOf(u']') + 1);
                const bool namesNoFile =
                    target.isEmpty() || target == QLatin1String("%") ||
                    target.startsWith(QStringLiteral("§")) || target.startsWith(QLatin1String("http:")) ||
                    target.startsWith(u'-') || target.startsWith(u'+') || target.startsWith(u'?') ||
                    target.compare(QLatin1String("ex"), Qt::CaseInsensitive) == 0;
                if (!namesNoFile && !path::fileExists(doc.ResolvePath(target)))
                    findings.append(QStringLiteral("link to what the course lacks: ") + target);
            }
        }
        return findings;
    }

    // Every "§" command of the page's links and buttons, as the dispatcher would get it.
    QStringList unknownCommands(const QStringList &hostCommands)
    {
        RecordingActions actions;
        actions.loggedIn = m_loggedIn;
        PageCommandDispatcher dispatcher(actions);
        QStringList targets = m_page.Page().Links.Names;
        for (const tPageButton &b : m_page.Exercises().Buttons.Buttons)
            targets.append(b.Befehl);
        QStringList findings;
        for (const QString &link : targets) {
            for (QString target : link.split(QStringLiteral("°"))) {
                target = target.left(target.indexOf(u'@') < 0 ? target.size() : target.indexOf(u'@'));
                if (!target.startsWith(QStringLiteral("§")))
                    continue;
                QString command = target.mid(1);
                if (command.startsWith(u'['))
                    command = command.mid(1, command.indexOf(u']') - 1);
                // The page answers these itself.
                if (command.startsWith(QLatin1String("mchx")) ||
                    ((command == QLatin1String("rec") || command == QLatin1String("play")) &&
                     m_page.Page().Recorder))
                    continue;
                for (const QString &piece : command.toLower().split(u',')) {
                    if (!piece.isEmpty() && !piece.startsWith(u'#') && !dispatcher.Handles(piece) &&
                        !hostCommands.contains(piece))
                        findings.append(QStringLiteral("unknown command: ") + piece);
                }
            }
        }
        return findings;
    }

    // Text runs past the page's right edge, out of their box, into a coloured box they do not
    // belong to (a box that grows with its text runs into the bar below it), or over other text.
    QStringList misplacedText(QSize size)
    {
        const PageDocument &doc = m_page.Page();
        QStringList findings;
        QList<QPair<QRect, QString>> drawn;
        for (const TXText &r : doc.LaidOut) {
            if (r.Kind != rkText || r.Text.trimmed().isEmpty())
                continue;
            const QString what = QStringLiteral("\"%1\"").arg(r.Text);
            if (r.Text.contains(QLatin1String("$[")))
                findings.append(QStringLiteral("reference not substituted: ") + what);
            // Only an entity at the start of a word is decoded ("&nbsp;|&nbsp;" shows the second).
            static const QRegularExpression entity(QStringLiteral("&#?[0-9A-Za-z]+;"));
            if (r.Text.contains(entity))
                findings.append(QStringLiteral("entity shown as text: ") + what);
            const QRect rect(r.X, r.Y - r.Ascent, r.Width, r.Ascent + r.Descent);
            if (rect.right() >= size.width())
                findings.append(QStringLiteral("past the right edge: ") + what);
            const int b = r.Format.BoxIndex;
            if (b >= 0 && b < doc.Boxes.Count()) {
                const TBox &box = doc.Boxes[b];
                const QRect inside(box.Left, box.Top, box.Width, box.AutoHeight ? INT_MAX / 2 : box.Height);
                if (rect.left() < inside.left() || rect.right() > inside.right() ||
                    (!box.AutoHeight && rect.bottom() > inside.bottom() + 2))
                    findings.append(QStringLiteral("out of its box: ") + what);
                for (int o = 0; o < doc.Boxes.Count(); ++o) {
                    const TBox &other = doc.Boxes[o];
                    const QRect area(other.Left, other.Top, other.Width, other.Height);
                    if (o != b && other.Filled && !other.AutoHeight && !area.contains(box.Left, box.Top) &&
                        area.intersects(rect.adjusted(1, 1, -1, -1)))
                        findings.append(QStringLiteral("into another box: ") + what);
                }
            }
            for (const auto &[other, text] : drawn)
                if (other.intersects(rect.adjusted(1, 1, -1, -1)))
                    findings.append(QStringLiteral("over other text: %1 over \"%2\"").arg(what, text));
            drawn.append({rect, r.Text});
        }
        return findings;
    }

    bool m_loggedIn;
    TXPage m_page;
    QStringList m_unset;
    QString m_shownText;
};

// Every file with the extension below the page folder, relative to it.
QStringList coursePages(const QString &folder, const QString &extension = QStringLiteral(".htx"),
                        const QString &prefix = {})
{
    QStringList pages;
    for (const path::Entry &e : path::list(folder + prefix)) {
        if (e.folder)
            pages += coursePages(folder, extension, prefix + e.name + u'\\');
        else if (path::extensionOf(e.name) == extension)
            pages.append(prefix + e.name);
    }
    return pages;
}

// The lessons' recordings list (content/lessons/recordings.txt): each name and the French it says.
QMap<QString, QString> lessonRecordings()
{
    const QByteArray data = files::readNative(qEnvironmentVariable("QOR_TEST_SOURCE_DIR") +
                                              QStringLiteral("/content/lessons/recordings.txt"));
    QMap<QString, QString> list;
    for (const QString &line : QString::fromUtf8(data).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            list.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1, 1));
    }
    return list;
}

// A link of the shown page to a lesson recording: where it lies and the recording's name.
struct SoundLink
{
    QRect rect;
    QString name;
};

QList<SoundLink> lessonSoundLinks(const PageDocument &doc)
{
    static const QRegularExpression recording(QStringLiteral("wave/lektionen/([^/]+)\\.wav$"));
    QList<SoundLink> links;
    for (const tNamedArea &area : doc.Links.Areas) {
        QString target = doc.Links.NameOf(area).section(u'@', 0, 0);
        const QRegularExpressionMatch m = recording.match(target.replace(u'\\', u'/'));
        if (m.hasMatch())
            links.append(
                {QRect(QPoint(area.Left, area.Top), QPoint(area.Right, area.Bottom)), m.captured(1)});
    }
    return links;
}

// An exercise of the shown page that still waits for its answer: what it accepts, and where it
// stands (null for a multiple-choice question, whose choices stand in a grid).
struct LessonExercise
{
    QStringList answers;
    QRect where;
};

QList<LessonExercise> lessonExercises(TXPage &page)
{
    QList<LessonExercise> exercises;
    const ExerciseLists &lists = page.Exercises();
    for (const TXText &r : page.Page().LaidOut) {
        const int index = r.Format.ExerciseIndex;
        if (r.Kind != rkText || index < 0 || r.Text.trimmed().isEmpty())
            continue;
        const QRect where(r.X, r.Y - r.Ascent, r.Width, r.Ascent + r.Descent);
        if (index < 255 && index < int(lists.Tipp.Fields.size())) {
            const TXRichEdit &edit = *lists.Tipp.Fields[size_t(index)].Edit;
            if (edit.Visible() && !edit.Done && !edit.Lsg().isEmpty())
                exercises.append({edit.Lsg(), where});
        } else if (index >= 255) {
            exercises.append({{r.Text}, where});
        }
    }
    for (const auto &sentence : lists.Satzbau.Sentences) {
        const TRect &r = sentence->Rect;
        exercises.append({{sentence->Solution}, QRect(QPoint(r.Left, r.Top), QPoint(r.Left, r.Bottom))});
    }
    if (!page.Page().MultipleChoices.isEmpty())
        exercises.append({{page.Page().MultipleRight}, QRect()});
    return exercises;
}

// The speaker of an exercise: the nearest sound link after it on its line (beside a sentence to
// build); -1 when it has none.
int speakerOf(const LessonExercise &exercise, const QList<SoundLink> &links)
{
    int nearest = -1;
    for (int i = 0; i < links.size(); ++i) {
        const QRect &l = links[i].rect;
        if (l.top() <= exercise.where.bottom() && l.bottom() >= exercise.where.top() &&
            l.left() >= exercise.where.right() && (nearest < 0 || l.left() < links[nearest].rect.left()))
            nearest = i;
    }
    return nearest;
}

// Every exercise of the shown page has a speaker: a gap or a hole on its line, after it; a sentence
// to build beside it. Each link plays a listed recording.
QStringList missingSoundLinks(TXPage &page, const QMap<QString, QString> &listed)
{
    const QList<SoundLink> links = lessonSoundLinks(page.Page());
    QStringList findings;
    if (links.isEmpty())
        findings.append(QStringLiteral("no sound link"));
    for (const SoundLink &l : links)
        if (!listed.contains(l.name))
            findings.append(QStringLiteral("sound link to a recording not listed: ") + l.name);
    for (const LessonExercise &exercise : lessonExercises(page))
        if (!exercise.where.isNull() && speakerOf(exercise, links) < 0)
            findings.append(
                QStringLiteral("no sound link beside the exercise \"%1\"").arg(exercise.answers.first()));
    return findings;
}

// The words of a text in small letters; an apostrophe and a hyphen part words ("t'appelles" is "t"
// and "appelles").
QStringList wordsOf(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[^\\W\\d_]+|\\d+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QStringList list;
    for (auto it = word.globalMatch(text.toLower()); it.hasNext();)
        list.append(it.next().captured());
    return list;
}

// Whether Words holds Part, word for word and in a row.
bool saysInARow(const QStringList &words, const QStringList &part)
{
    if (part.isEmpty())
        return false;
    for (qsizetype i = 0; i + part.size() <= words.size(); ++i)
        if (std::equal(part.begin(), part.end(), words.begin() + i))
            return true;
    return false;
}

// The words the shown page writes outside its exercises: no gap, no hole, no choice to click.
QStringList wordsOutsideExercises(const PageDocument &doc)
{
    QString text;
    for (const TXText &r : doc.LaidOut) {
        const int link = r.Format.LinkIndex;
        const bool choice = link >= 0 && link < doc.Links.Names.size() &&
                            doc.Links.Names[link].startsWith(QStringLiteral("§mchx"));
        if (r.Kind == rkText && r.Format.ExerciseIndex < 0 && !choice)
            text += r.Text + u' ';
        else
            text += u'\n';
    }
    return wordsOf(text);
}

// Every speaker of the shown page that says what an exercise still waits for: heard before it is
// given, it leaves nothing to do. An exercise's own speaker must not say it at all (a question of a
// set has every speaker of its item); another may, where the page writes it anyway.
QStringList speakersSayingAnswers(TXPage &page, const QMap<QString, QString> &listed)
{
    QStringList findings;
    const QStringList shown = wordsOutsideExercises(page.Page());
    const QList<SoundLink> links = lessonSoundLinks(page.Page());
    for (const LessonExercise &exercise : lessonExercises(page)) {
        const int own = exercise.where.isNull() ? -1 : speakerOf(exercise, links);
        for (int i = 0; i < links.size(); ++i) {
            const QString &text = listed.value(links[i].name);
            for (const QString &answer : exercise.answers) {
                const QStringList asked = wordsOf(answer);
                const bool itsOwn = exercise.where.isNull() || i == own;
                if (saysInARow(wordsOf(text), asked) && (itsOwn || !saysInARow(shown, asked)))
                    findings.append(QStringLiteral("the speaker %1 says \"%2\", the answer \"%3\"")
                                        .arg(links[i].name, text, answer));
            }
        }
    }
    findings.removeDuplicates();
    return findings;
}

// The parts of a sentence to build that give their place away: a mark on a part of its own, a part
// that ends the sentence with its mark, the one part with a capital.
QStringList partsGivingTheirPlace(const tSatzteilListe &sentence)
{
    QStringList findings;
    int capitals = 0;
    for (const tSatzteil &part : sentence.Parts) {
        const QString text = part.Text.trimmed();
        if (text.isEmpty())
            continue;
        capitals += text[0].isUpper() ? 1 : 0;
        if (wordsOf(text).isEmpty())
            findings.append(QStringLiteral("\"%1\" is a part of its own").arg(text));
        else if (QStringLiteral(".?!").contains(text.back()))
            findings.append(QStringLiteral("\"%1\" ends the sentence").arg(text));
    }
    for (const tSatzteil &part : sentence.Parts)
        if (capitals == 1 && !part.Text.isEmpty() && part.Text[0].isUpper() &&
            sentence.Solution.startsWith(part.Text))
            findings.append(QStringLiteral("\"%1\" is the only part with a capital").arg(part.Text));
    return findings;
}

// French typography: a blank before "!", "?", ":" and ";", and on a page a non-breaking one, so that
// the mark never begins a line. A sentence counts as French when it holds a word the lessons speak
// and none of the German words below (German sentences quote French words often).
class FrenchSpacing
{
public:
    explicit FrenchSpacing(const QMap<QString, QString> &recordings)
    {
        for (const QString &text : recordings)
            for (const QString &w : words(text))
                m_french.insert(w);
        for (const char *w :
             {"ab",   "abend", "aber", "alle", "also",  "am",    "an",   "auch",   "auf",     "aus",
              "bei",  "bin",   "bis",  "bist", "bitte", "da",    "dann", "das",    "dein",    "deine",
              "dem",  "den",   "der",  "die",  "dich",  "dir",   "ein",  "eine",   "einen",   "er",
              "für",  "geht",  "gibt", "hast", "hat",   "heißt", "hier", "ich",    "ihr",     "im",
              "in",   "ist",   "ja",   "kein", "man",   "mein",  "mich", "mir",    "mit",     "nach",
              "nein", "nicht", "noch", "oder", "schon", "sein",  "sich", "sie",    "sind",    "so",
              "und",  "von",   "vor",  "wann", "warum", "was",   "weil", "welche", "welcher", "welches",
              "wenn", "wer",   "wie",  "wir",  "wird",  "wo",    "zu",   "zum",    "zur"})
            m_german.insert(QString::fromUtf8(w));
    }

    // Where Text breaks the rule; Nbsp: a page's text, which must keep the mark on the line.
    QStringList findings(const QString &text, bool nbsp) const
    {
        QStringList found;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A mark ends a sentence or a clause, so a blank or the end follows it: the colon in
            // "7:15" or the semicolon between the fields of an import line is none.
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar(u' ');
            const bool mark = (c == u'!' || c == u'?' || c == u';' || c == u':') &&
                              (next.isSpace() || QStringLiteral(")!?\"").contains(next));
            if (!mark && c != u'.' && c != u'\n' && c != u'(' && c != u')')
                continue;
            const QString sentence = text.mid(start, i - start);
            start = i + 1;
            if (!mark || !isFrench(sentence))
                continue;
            const QChar before = i > 0 ? text[i - 1] : QChar();
            if (before == QChar(0xA0) || (!nbsp && before == u' '))
                continue;
            found.append(QStringLiteral("\"%1%2\": %3")
                             .arg(sentence.trimmed(), c,
                                  before == u' ' ? QStringLiteral("a blank that may end the line")
                                                 : QStringLiteral("no blank before the mark")));
        }
        return found;
    }

private:
    static QStringList words(const QString &text)
    {
        static const QRegularExpression word(QStringLiteral("\\w+'?"),
                                             QRegularExpression::UseUnicodePropertiesOption);
        QStringList list;
        for (auto it = word.globalMatch(text.toLower()); it.hasNext();)
            list.append(it.next().captured());
        return list;
    }

    bool isFrench(const QString &sentence) const
    {
        bool french = false;
        for (const QString &w : words(sentence)) {
            if (m_german.contains(w))
                return false;
            french = french || m_french.contains(w);
        }
        return french;
    }

    QSet<QString> m_french;
    QSet<QString> m_german;
};

// The text of the shown page as it reads: runs in order, a blank run as a blank, anything else that
// ends a piece of text (a line, a box, a picture) as a line end; then the texts of its hot spots
// (the link "@" and a text), its title and its praise.
QString shownText(TXPage &page)
{
    const PageDocument &doc = page.Page();
    QString text = doc.Title + u'\n';
    for (const TXText &r : doc.LaidOut)
        text += r.Kind == rkText ? r.Text : r.Kind == rkBlank ? QStringLiteral(" ") : QStringLiteral("\n");
    for (const QString &name : doc.Links.Names)
        if (name.startsWith(u'@'))
            text += u'\n' + name.mid(1).section(QStringLiteral("°"), 0, 0);
    for (const char *praise : {"kPositiv", "kNegativ"})
        text += u'\n' + page.GetVariable(QString::fromLatin1(praise));
    return text;
}
} // namespace

TEST(CourseCheck, EveryPageTheProgramsLoadByNameIsThere)
{
    const QString folder = courseDir() + QStringLiteral("hqor\\");
    for (const char *name : kPagesLoadedByName) {
        const QString page = QString::fromUtf8(name);
        const bool there = path::fileExists(folder + page);
        if (kExpectedMissing.contains(page))
            EXPECT_FALSE(there) << name << " is there now: take it off the expected-missing list";
        else
            EXPECT_TRUE(there) << name << " is missing";
    }
}

TEST(CourseCheck, EveryPageShowsCleanly)
{
    UserFixture f;
    // Every page again with a name as long as the log-in takes: the pages that greet the learner
    // must keep their layout.
    const QString longName = QStringLiteral(u"Maximiliane Alexandra Müller-Lüdenscheid");
    ASSERT_EQ(longName.size(), 40);
    for (const QString &user : {QStringLiteral("Anna"), longName})
        f.writeUser(user, user + QStringLiteral(":|!02:00:00|<0le|K|e|"));
    TXUserBase &users = f.makeUserBase();
    PageBaseDir = courseDir();
    LibraryDir = courseDir() + QStringLiteral("Vokabeln (F)\\");
    if (path::fileExists(courseDir() + QStringLiteral("wave\\QOR_F")))
        WaveDir = courseDir() + QStringLiteral("wave\\");
    const QStringList pages = coursePages(PageBaseDir + QStringLiteral("hqor\\"));
    ASSERT_GE(pages.size(), 30);
    const QMap<QString, PageInputs> inputs = pageInputs();
    for (const QString &name : inputs.keys())
        EXPECT_TRUE(pages.contains(name)) << "inputs for a page the course lacks: " << name.toStdString();

    for (const QString &user : {QString(), QStringLiteral("Anna"), longName}) {
        const bool loggedIn = !user.isEmpty();
        if (loggedIn)
            users.LogIn(user, QString());
        ASSERT_EQ(users.IsLoggedIn(), loggedIn);
        const std::string who =
            loggedIn ? "logged in as " + user.toStdString() + ": " : std::string("nobody logged in: ");
        CourseCheck check(loggedIn);
        int showingTheName = 0;
        for (const QString &name : pages) {
            const QStringList findings = check.check(name, inputs.value(name), f.ui);
            EXPECT_TRUE(findings.isEmpty()) << who << name.toStdString() << ":\n  "
                                            << findings.join(QStringLiteral("\n  ")).toStdString();
            showingTheName += loggedIn && check.shownText().contains(user) ? 1 : 0;
        }
        for (const auto &[name, state] : laterStates()) {
            ASSERT_TRUE(pages.contains(name)) << "a state of a page the course lacks: " << name.toStdString();
            const QStringList findings = check.check(name, state, f.ui);
            EXPECT_TRUE(findings.isEmpty()) << who << name.toStdString() << ", " << state.state.toStdString()
                                            << ":\n  " << findings.join(QStringLiteral("\n  ")).toStdString();
        }
        if (user == longName) {
            EXPECT_GE(showingTheName, 3) << "the start page, the farewell and the statistics show the name";
        }
    }
}

TEST(CourseCheck, EveryItemOfEveryExerciseSetShowsCleanly)
{
    UserFixture f;
    PageBaseDir = courseDir();
    const QStringList sets = coursePages(PageBaseDir + QStringLiteral("hqor\\"), QStringLiteral(".qor"));
    CourseCheck check(false);
    int sizeable = 0;
    for (const QString &name : sets) {
        const QList<QStringList> items = check.checkSet(name, f.ui);
        EXPECT_FALSE(items.isEmpty()) << name.toStdString() << " shows no item";
        sizeable += items.size() >= 30 ? 1 : 0;
        for (qsizetype item = 0; item < items.size(); ++item)
            EXPECT_TRUE(items[item].isEmpty()) << name.toStdString() << ", item " << item + 1 << ":\n  "
                                               << items[item].join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_GE(sizeable, 2) << "the lessons practise with two sets of 30 items or more";
}

// Every exercise page of the lessons and every item of their exercise sets, each as the learner
// first meets it; Visit gets the shown page's name. Answers how many pages and items it showed.
std::pair<int, int> forEachLessonExercise(TXPage &page, const std::function<void(const QString &)> &visit)
{
    const QString folder = PageBaseDir + QStringLiteral("hqor\\");
    static const QRegularExpression exercisePage(QStringLiteral("^lektionen\\\\l\\d\\d[b-z]\\.htx$"));
    int pages = 0;
    int items = 0;
    for (const QString &name : coursePages(folder)) {
        if (!exercisePage.match(name).hasMatch())
            continue;
        ++pages;
        page.SetXPath(folder);
        page.SetXFile(name);
        visit(name);
    }
    for (const QString &set : coursePages(folder, QStringLiteral(".qor"))) {
        page.SetXPath(folder);
        page.SetXFile(set);
        for (int item = 0; item < page.Aufgaben(); ++item, ++items) {
            page.PickExercise(item);
            page.AfterLoad();
            visit(set + QStringLiteral(", item %1").arg(item + 1));
        }
    }
    return {pages, items};
}

// The exercise pages of the lessons and the items of their sets, on a page of the main form's size.
class LessonExercises : public ::testing::Test
{
protected:
    LessonExercises()
    {
        PageBaseDir = courseDir();
        page.resize(800, 572);
    }

    // Shows each page and item and expects no findings of Check there; answers how many pages and
    // items it showed.
    std::pair<int, int> expectNoFindings(const std::function<QStringList()> &check)
    {
        return forEachLessonExercise(page, [&](const QString &where) {
            const QStringList findings = check();
            EXPECT_TRUE(findings.isEmpty())
                << where.toStdString() << ":\n  " << findings.join(QStringLiteral("\n  ")).toStdString();
        });
    }

    UserFixture f;
    TXPage page;
    const QMap<QString, QString> listed = lessonRecordings();
};

TEST_F(LessonExercises, EachHasASpeaker)
{
    const auto [pages, items] = expectNoFindings([this] { return missingSoundLinks(page, listed); });
    EXPECT_EQ(pages, 24) << "twelve lessons of two exercise pages";
    EXPECT_GE(items, 60);
    EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}

// A speaker says the task (the noun whose article is asked, the verb in its base form, the sum,
// what the other one has just said), never what the learner is to give: the page has no way to
// offer a recording only once its exercise is solved.
TEST_F(LessonExercises, NoSpeakerSaysAnAnswerBeforeTheLearnerGivesIt)
{
    int exercises = 0;
    expectNoFindings([this, &exercises] {
        exercises += int(lessonExercises(page).size());
        return speakersSayingAnswers(page, listed);
    });
    EXPECT_GE(exercises, 150) << "the exercises the rule looked at";
}

TEST_F(LessonExercises, SentenceTilesGiveNoPlaceAway)
{
    int sentences = 0;
    expectNoFindings([this, &sentences] {
        QStringList findings;
        for (const auto &sentence : page.Exercises().Satzbau.Sentences) {
            ++sentences;
            for (const QString &finding : partsGivingTheirPlace(*sentence))
                findings.append(QStringLiteral("\"%1\": %2").arg(sentence->Solution, finding));
        }
        return findings;
    });
    EXPECT_GE(sentences, 20);
}

// What the explanation pages show outside their popups, where German speakers go wrong or the
// exercises ask for it.
TEST(CourseCheck, ExplanationPagesShowWhatLearnersNeed)
{
    struct Row
    {
        const char *page;
        QStringList anyOf;
        const char *why;
    };
    const Row rows[] = {
        {"l04a.htx",
         {"soixante-douze", "soixante-treize", "soixante-quatorze", "soixante-quinze", "soixante-seize",
          "soixante-dix-sept", "soixante-dix-huit", "soixante-dix-neuf"},
         "a number from 72 to 79: sixty and a teen"},
        {"l04a.htx",
         {"quatre-vingt-douze", "quatre-vingt-treize", "quatre-vingt-quatorze", "quatre-vingt-quinze",
          "quatre-vingt-seize", "quatre-vingt-dix-sept", "quatre-vingt-dix-huit", "quatre-vingt-dix-neuf"},
         "a number from 92 to 99: four twenties and a teen"},
        {"l04a.htx", {"moins le quart"}, "the number set asks it"},
        {"l06a.htx", {"de + les"}, "des as de and les"},
        {"l07a.htx", {"avons faim"}, "hunger with avoir, as lesson 7 and the verb set ask"},
        {"l10a.htx", {"quels"}, "quel in the plural"},
        {"l10a.htx", {"quelles"}, "quelle in the plural"},
    };
    UserFixture f;
    PageBaseDir = courseDir();
    TXPage page;
    page.resize(800, 572);
    page.SetXPath(PageBaseDir + QStringLiteral("hqor\\lektionen\\"));
    for (const Row &row : rows) {
        page.SetXFile(QString::fromLatin1(row.page));
        QString text;
        for (const TXText &r : page.Page().LaidOut)
            text += r.Kind == rkText ? r.Text : QStringLiteral(" ");
        EXPECT_TRUE(std::any_of(row.anyOf.begin(), row.anyOf.end(),
                                [&text](const QString &shown) { return text.contains(shown); }))
            << row.page << " shows none of " << row.anyOf.join(QStringLiteral(", ")).toStdString() << ": "
            << row.why;
    }
}

TEST(CourseCheck, FrenchTextKeepsABlankBeforeItsMarks)
{
    UserFixture f;
    PageBaseDir = courseDir();
    const QMap<QString, QString> recordings = lessonRecordings();
    const FrenchSpacing rule(recordings);
    // The recordings list keeps plain French: an ordinary blank is enough for the voice.
    for (auto it = recordings.begin(); it != recordings.end(); ++it) {
        const QStringList findings = rule.findings(it.value(), false);
        EXPECT_TRUE(findings.isEmpty()) << "recordings list, " << it.key().toStdString() << ": "
                                        << findings.join(QStringLiteral("; ")).toStdString();
    }
    const QString folder = PageBaseDir + QStringLiteral("hqor\\");
    TXPage page;
    page.resize(800, 572);
    int french = 0;
    auto check = [&](const QString &where) {
        const QString text = shownText(page);
        const QStringList findings = rule.findings(text, true);
        french += text.contains(QChar(0xA0)) ? 1 : 0;
        EXPECT_TRUE(findings.isEmpty())
            << where.toStdString() << ":\n  " << findings.join(QStringLiteral("\n  ")).toStdString();
    };
    for (const QString &name : coursePages(folder)) {
        page.SetXPath(folder);
        page.SetXFile(name);
        check(name);
    }
    for (const QString &set : coursePages(folder, QStringLiteral(".qor"))) {
        page.SetXPath(folder);
        page.SetXFile(set);
        for (int item = 0; item < page.Aufgaben(); ++item) {
            page.PickExercise(item);
            check(set + QStringLiteral(", item %1").arg(item + 1));
        }
    }
    EXPECT_GE(french, 40) << "pages and items with French marks the rule looked at";
}

TEST(CourseCheck, FreeFallShowsCountableLettersAndAlignedHighscores)
{
    test::ScriptedUi ui;
    PageBaseDir = courseDir();
    TXPage page;
    page.resize(800, 572);
    page.SetXPath(PageBaseDir + QStringLiteral("hqor\\freefall\\"));
    auto runOf = [&page](const QString &text) -> const TXText * {
        for (const TXText &r : page.Page().LaidOut)
            if (r.Kind == rkText && r.Text == text)
                return &r;
        return nullptr;
    };

    // The game writes a hidden letter as "_": five of them must stand apart on the screen.
    page.SetVariable(QStringLiteral("FreeFall"), QStringLiteral("_____"));
    page.SetXFile(QStringLiteral("hm.htx"));
    const TXText *hidden = runOf(QStringLiteral("_____"));
    ASSERT_TRUE(hidden);
    const QImage &buffer = page.Buffer();
    int strokes = 0;
    for (int y = hidden->Y - hidden->Ascent; y < hidden->Y + hidden->Descent; ++y) {
        int inRow = 0;
        bool ink = false;
        for (int x = hidden->X; x < hidden->X + hidden->Width; ++x) {
            const bool now = buffer.pixelColor(x, y).lightness() > 160;
            inRow += now && !ink ? 1 : 0;
            ink = now;
        }
        strokes = qMax(strokes, inRow);
    }
    EXPECT_EQ(strokes, 5) << "each hidden letter is a stroke of its own";

    // Each place's score stands on the line of its name, also for a name as long as the log-in
    // takes (40 characters), in both games.
    for (int place = 1; place <= 10; ++place) {
        page.SetVariable(QStringLiteral("highs%1").arg(place), QStringLiteral("%1").arg(1000 - place, 7));
        page.SetVariable(
            QStringLiteral("highn%1").arg(place),
            QStringLiteral(u"Spieler%1 Alexandra Müller-Lüdenscheider").arg(place, 2, 10, QChar(u'0')));
        page.SetVariable(QStringLiteral("highd%1").arg(place), QStringLiteral("01.02.2026"));
    }
    for (const char *game : {"freefall\\", "vegas\\"}) {
        page.SetXPath(PageBaseDir + QStringLiteral("hqor\\") + QString::fromLatin1(game));
        page.SetXFile(QStringLiteral("highscore.htx"));
        for (int place = 1; place <= 10; ++place) {
            const TXText *score = runOf(QString::number(1000 - place));
            const TXText *name = runOf(QStringLiteral("Spieler%1").arg(place, 2, 10, QChar(u'0')));
            ASSERT_TRUE(score && name) << game << place;
            EXPECT_EQ(score->Y, name->Y) << game << "place " << place;
        }
    }
    EXPECT_TRUE(ui.messages().isEmpty());
}
