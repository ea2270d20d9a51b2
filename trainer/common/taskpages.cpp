/*
 * Fills page variables with a vocabulary question in one of three forms (typed, multiple choice,
 * gap in a context sentence) and builds the text shown with the answer. The typed and choice
 * builders share writeQuestion for the upper part. The context builder writes its own and may
 * decline, so its result must be checked before the page is used.
 */
#include "trainer/common/taskpages.h"

#include "coursedata/meaningforms.h"
#include "coursedata/meanings.h"
#include "coursedata/texthelpers.h"
#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/clock.h"
#include "trainer/common/meaningtext.h"
#include "trainer/common/recordingpaths.h"

#include <array>
#include <utility>

namespace qor {

namespace {

QString wortartKurz(int wortart)
{
    return wortart >= 0 && wortart < int(WortartKurz.size()) ? WortartKurz[size_t(wortart)] : QString();
}

QString wordClassTag(int wortart)
{
    switch (wortart) {
    case 0:
        return QStringLiteral("[Nomen]");
    case 1:
        return QStringLiteral("[Verb]");
    case 2:
        return QStringLiteral("[Adj./Adv.]");
    case 3:
        return QStringLiteral("[kl. Wort]");
    case 4:
    case 5:
        return QStringLiteral("[Redewendung]");
    default:
        return QString();
    }
}

// What both question pages show above the answers; answers the asked text. The course's
// recordings say French: a German word gets none, not even the French one written alike ("hier").
QString writeQuestion(TXPage &Page, const TVokabel &v)
{
    const QString asked = TBibliothek::WordPrefix(v) + v.Vokabel;
    Page.SetVariable(QStringLiteral("sample"), v.Deutsch ? QString() : FindMeaningRecording(v.Vokabel));
    Page.SetVariable(QStringLiteral("Aufgabe"), v.Deutsch ? asked : RecordingLink(asked));
    Page.SetVariable(QStringLiteral("Wortart"), wortartKurz(v.Wortart));
    return asked;
}

} // namespace

// The forms of both meaning fields are gathered in one list for lsg. The dot mask comes from the
// first form alone; without forms the help stays empty, since first() needs a non-empty list.
QString buildTypingTask(TXPage &Page, const TVokabel &Entry)
{
    const QString asked = writeQuestion(Page, Entry);
    QStringList forms;
    AddMeaningForms(Entry.Bedeutung[0], forms);
    AddMeaningForms(Entry.Bedeutung[1], forms);
    Page.SetVariable(QStringLiteral("lsg"), JoinMeanings(forms));
    Page.SetVariable(QStringLiteral("help"), forms.isEmpty() ? QString() : MakeDotMask(forms.first()));
    return asked;
}

// Auswahl[0] is the right answer and gets the link with "+"; the others name their meaning and
// carry "-". Order, if given, receives for each place the Auswahl index shown there: with three
// choices and a single swap of places 0 and 2 it reads 2, 1, 0, so the right answer is at place 2
// with key 3.
QString buildChoiceTask(TXPage &Page, const TVocAufgabe &Task, std::array<int, TaskChoiceCount> *Order)
{
    const QString asked = writeQuestion(Page, Task.Vokabel);
    std::array<QString, TaskChoiceCount> links;
    std::array<int, TaskChoiceCount> order;
    for (int i = 0; i < TaskChoiceCount; ++i) {
        order[size_t(i)] = i;
        const QString &meaning = Task.Auswahl[size_t(i)].Bedeutung[0];
        links[size_t(i)] =
            i == 0 ? QStringLiteral(u"<a href=\"§[vokabel+]\"  key=\"#\">") + meaning + QStringLiteral("</a>")
                   : QStringLiteral(u"<a href=\"§vokabel[") + meaning + QStringLiteral(u"]-\"  key=\"#\">") +
                         meaning + QStringLiteral("</a>");
    }
    for (int n = 0; n < 10; ++n) {
        const int a = qor::random(TaskChoiceCount);
        const int b = qor::random(TaskChoiceCount);
        // Links and order are swapped in step, or Order would no longer describe the page.
        if (a != b) {
            std::swap(links[size_t(a)], links[size_t(b)]);
            std::swap(order[size_t(a)], order[size_t(b)]);
        }
    }
    if (Order)
        *Order = order;
    const QString keyMark = QStringLiteral("key=\"#\"");
    for (int i = 0; i < TaskChoiceCount; ++i) {
        QString &link = links[size_t(i)];
        // The key's own "#": a meaning written with "#" before it must keep its text.
        const qsizetype key = link.indexOf(keyMark);
        // The mark is 7 characters long, so its "#" stands 5 after its start. The digit is set
        // after the shuffle, so that keys follow the places: MCH0 carries key 1.
        if (key >= 0)
            link[key + keyMark.size() - 2] = QChar(u'1' + i);
        Page.SetVariable(QStringLiteral("MCH%1").arg(i), link);
    }
    return asked;
}

// False means that the entry gives no usable gap; the page and both output texts are then
// untouched, so the caller can ask in another form.
bool buildContextTask(TXPage &Page, const TVokabel &v, QString &AufgabeText, QString &KontextText)
{
    struct Gap
    {
        int sentence = -1;
        int start = 0;
        int end = 0;
    };
    QList<Gap> gaps;
    for (int k = 0; k < 2; ++k) {
        Gap g;
        g.sentence = k;
        if (FindContextGap(v.Kontext[size_t(k)], g.start, g.end))
            gaps.append(g);
    }
    if (gaps.isEmpty())
        return false;
    const Gap g = gaps.size() == 1 ? gaps.first() : gaps[qor::random(2)];
    const QString &sentence = v.Kontext[size_t(g.sentence)];

    QString aufgabe;
    QString kontext;
    QString tip;
    if (g.start > 0) {
        // start is the index after the opening bracket and end the one after the closing bracket.
        // With brackets at 3 and 8, start is 4 and end is 9: before takes 3 characters, the gap is
        // the 4 from index 4, and after begins at 9.
        const QString before = sentence.left(g.start - 1);
        const QString after = sentence.mid(g.end);
        QString gapText = sentence.mid(g.start, g.end - g.start - 1);
        // A star inside the brackets stands for the entry's word and must be replaced before the
        // forms are made, or the solution would contain the star.
        gapText.replace(u'*', v.Vokabel);
        QStringList forms;
        AddMeaningForms(gapText, forms);
        // Brackets with nothing inside them leave nothing to type: the entry is asked typed.
        if (forms.isEmpty() || forms.first().isEmpty())
            return false;
        kontext = before + QStringLiteral("<u>") + gapText + QStringLiteral("</u>") + after;
        if (v.BedeutungAnzeigen[size_t(g.sentence)])
            tip = v.Bedeutung[0];
        aufgabe = before + QStringLiteral("<a gap lsg=\"") + JoinMeanings(forms) +
                  QStringLiteral("\" help=\"") + MakeDotMask(forms.first()) + QStringLiteral("\" tip=\"") +
                  tip + QStringLiteral("\" reaction=\"vokabel\" noborder>") + forms.first() +
                  QStringLiteral("</a>") + after;
    } else {
        aufgabe = sentence;
        kontext = u'*' + sentence;
    }
    // The answer page names the asked word and plays its recording after a wrong answer: both
    // come from the asked text, which must be this entry's and not the last other task's.
    AufgabeText = TBibliothek::WordPrefix(v) + v.Vokabel;
    KontextText = kontext;
    Page.SetVariable(QStringLiteral("Aufgabe"), aufgabe);
    // This page shows the meaning tip in place of the word class; it is written even when empty,
    // so that no earlier value remains.
    Page.SetVariable(QStringLiteral("Wortart"), tip);
    return true;
}

QString answerText(const TVokabel &Entry)
{
    const QString word = TBibliothek::WordPrefix(Entry) + Entry.Vokabel;
    int code = 0;
    // Stays empty unless ResolveWavePath finds the file, so the code needs no look and the word is
    // then shown without a link.
    QString file;
    // Only a French word has a recording; the meanings of a German one are linked below.
    if (!Entry.Deutsch)
        ResolveWavePath(FindRecording(Entry.Vokabel), code, file);
    QString text = QStringLiteral("<+normal>");
    text += file.isEmpty() ? word
                           : QStringLiteral("<a href=\"") + file + QStringLiteral("\" >") + word +
                                 QStringLiteral(" </a>");
    text += QStringLiteral(" <+kommentar> ") + wordClassTag(Entry.Wortart);
    QString meanings = Entry.Bedeutung[0];
    if (!Entry.Bedeutung[1].isEmpty())
        meanings += QStringLiteral("; ") + Entry.Bedeutung[1];
    text += QStringLiteral("<p><+normal>") + FormatMeanings(meanings, Entry.Deutsch, true);
    return text;
}

// Answers the index in Auswahl, not the place on the page, so 0 is the right answer. Case is
// ignored, and when two choices share a text the lower index wins. Empty text is turned away first
// because it would match an empty meaning.
int findChoiceIndex(const TVocAufgabe &Task, const QString &Text)
{
    if (Text.isEmpty())
        return -1;
    const QString lower = Text.toLower();
    for (int i = 0; i < TaskChoiceCount; ++i)
        if (Task.Auswahl[size_t(i)].Bedeutung[0].toLower() == lower)
            return i;
    return -1;
}

// Characters after the digit are not looked at: "#1" and "#12" pass, while "#" and "#0" do not.
// The size test comes first so that index 1 exists.
bool isTypedAnswer(const QString &Text)
{
    return Text == QLatin1String("-") ||
           (Text.size() >= 2 && Text[0] == u'#' && Text[1] >= u'1' && Text[1] <= u'9');
}

} // namespace qor
