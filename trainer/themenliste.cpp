/*
 * Runs the language lab: it holds the topics, draws sentences at random and hands them to the page
 * control as variables and conditions. PageCommand is the way in for page commands; it changes the
 * switches, topic or sentence, then ShowSentence copies that state to the page and showPage opens
 * the page file. Thema, Satz and Recent belong together: Satz and the numbers in Recent are
 * indexes into the current topic's sentences, so a change of topic must clear Recent and draw
 * again. The switches and the topic are loaded at construction and log-in, and saved at log-off
 * and destruction.
 */
#include "trainer/themenliste.h"

#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/recordingpaths.h"

#include <algorithm>

TThemenListe *ThemenListe = nullptr;

namespace {

// Built afresh on each call, because the user's key can change between a load and the next save.
QString labKey()
{
    return UserRegistryKey() + QStringLiteral(u"\\Sprachlabor");
}

// Stands in when there is no sentence, so that ShowSentence can overwrite the page's old texts
// with empty ones. Being static, it outlives the reference returned.
const TSatz &noSentence()
{
    static const TSatz empty;
    return empty;
}

} // namespace

TThemenListe::TThemenListe() : TThemenListe(ReadResource()) {}

// The order matters: the stored topic can only be checked against Items once they are filled, the
// first sentence needs that topic, and the handler is registered last, when the object is ready
// for a log-in.
TThemenListe::TThemenListe(QList<TThema> Topics) : Items(std::move(Topics))
{
    LoadLabSettings();
    NextSentence();
    qor::setLabSettingsHandler(this);
}

TThemenListe::~TThemenListe()
{
    // Unregistered first, so that no log-in or log-off can reach an object that is being
    // destroyed.
    qor::setLabSettingsHandler(nullptr);
    SaveLabSettings();
}

void TThemenListe::loadUserSettings()
{
    const int topic = Thema;
    LoadLabSettings();
    // The sentence shown belongs to the topic the previous user had chosen.
    if (Thema != topic) {
        // Old numbers would be wrong for the new topic and could block it: with 0, 1 and 2 left
        // over, a topic of three sentences would have nothing free and NextSentence would loop
        // forever.
        Recent.clear();
        NextSentence();
    }
}

void TThemenListe::saveUserSettings()
{
    SaveLabSettings();
}

QList<TThema> TThemenListe::ReadResource()
{
    TZIPResource resource(1);
    // The callback delivers one line per call and ends the reading by returning false. It refers
    // to the local resource, so it must not be kept beyond this call.
    return qor::readLabTopics([&resource](QString &line) {
        if (resource.Eof())
            return false;
        resource.ReadLine(line);
        return true;
    });
}

// Both indexes are checked here, which covers an empty topic list as well as Satz being -1. The
// pointer leads into Items and is valid only while that list stays unchanged.
const TSatz *TThemenListe::CurrentSentence() const
{
    if (Thema < 0 || Thema >= Count())
        return nullptr;
    const TSatzListe &saetze = Items[Thema].Saetze;
    return Satz >= 0 && Satz < saetze.size() ? &saetze[Satz] : nullptr;
}

void TThemenListe::LoadLabSettings()
{
    qor::Registry &registry = qor::Registry::currentUser();
    const QString key = labKey();
    const std::optional<quint32> thema = registry.readDword(key, QStringLiteral("Thema"));
    const std::optional<quint32> diktat = registry.readDword(key, QStringLiteral("Diktat"));
    const std::optional<quint32> deutsch = registry.readDword(key, QStringLiteral("Deutsch"));
    const std::optional<quint32> automatik = registry.readDword(key, QStringLiteral("Automatik"));
    // All or nothing: a single missing value discards the other three too, so stored values and
    // defaults are never mixed.
    if (thema && diktat && deutsch && automatik) {
        // A stored value above the int range turns negative, for example 0xFFFFFFFF into -1, and
        // is caught by the range check below.
        Thema = int(*thema);
        Diktat = *diktat != 0;
        Deutsch = *deutsch != 0;
        Automatik = *automatik != 0;
    } else {
        Thema = 0;
        Diktat = true;
        Deutsch = true;
        Automatik = false;
    }
    // A number stored by a program with other topics, or a changed value, would leave no sentence
    // to draw.
    if (Thema < 0 || Thema >= Count())
        Thema = 0;
}

bool TThemenListe::SaveLabSettings()
{
    qor::Registry &registry = qor::Registry::currentUser();
    const QString key = labKey();
    // The chain stops at the first failure, so values written before it stay in the store while
    // the later ones keep their old contents.
    return registry.createKey(key) && registry.writeDword(key, QStringLiteral("Thema"), quint32(Thema)) &&
           registry.writeDword(key, QStringLiteral("Diktat"), Diktat ? 1 : 0) &&
           registry.writeDword(key, QStringLiteral("Deutsch"), Deutsch ? 1 : 0) &&
           registry.writeDword(key, QStringLiteral("Automatik"), Automatik ? 1 : 0);
}

void TThemenListe::ShowTopicList()
{
    if (!Page)
        return;
    QString list;
    const int listed = std::min(Count(), MaxTopicsListed);
    // The width of two gives "§thema 7;lab" for topic 7 and "§thema42;lab" for topic 42, matching
    // the two characters PageCommand cuts out.
    for (int i = 0; i < listed; ++i)
        list += QStringLiteral(u"<a href=\"§thema") + QString::asprintf("%2d", i) +
                QStringLiteral(";lab\" ") + QStringLiteral(">") + Items[i].Titel + QStringLiteral("</a><br>");
    Page->SetVariable(QStringLiteral("LabListe"), list);
    showPage(QStringLiteral("laborliste.htx"));
    Page->SetVariable(QStringLiteral("LabListe"), QString());
}

void TThemenListe::SelectTopic(int Index)
{
    if (Index == Thema || Index < 0 || Index >= Count())
        return;
    // Set before the draw, since NextSentence takes its sentence count from Thema.
    Thema = Index;
    Recent.clear();
    NextSentence();
}

void TThemenListe::NextSentence()
{
    qor::randomize();
    const int topic = Thema;
    const int count = topic >= 0 && topic < Count() ? int(Items[topic].Saetze.size()) : 0;
    if (count == 0) {
        Satz = -1;
        return;
    }
    int index;
    do {
        index = qor::random(count);
        // Pending messages can run another lab command inside this loop. Recent is therefore
        // tested only afterwards, so that a sentence drawn meanwhile in the same topic counts as
        // well.
        qor::processPendingMessages();
        // A command run meanwhile chose another topic, and a sentence of it.
        if (Thema != topic)
            return;
    } while (Recent.contains(index));
    Recent.append(index);
    // Recent must stay shorter than the topic, or the loop above could not end. With 50 sentences
    // it holds at most 19, with 3 at most 2, and with a single one it is emptied again, so that
    // sentence may repeat.
    if (Recent.size() >= std::min(MaxRecent, count))
        Recent.removeFirst();
    Satz = index;
}

void TThemenListe::ShowSentence()
{
    if (!Page)
        return;
    Page->SetCondition(QStringLiteral("diktat"), Diktat);
    Page->SetCondition(QStringLiteral("deutsch"), Deutsch);
    Page->SetCondition(QStringLiteral("autoread"), Automatik);
    // The topic list offers to go back to the sentence only once there is one to go back to.
    Page->SetCondition(QStringLiteral("labsatz"), true);

    const TSatz *current = CurrentSentence();
    const TSatz &satz = current ? *current : noSentence();
    Page->SetVariable(QStringLiteral("Thema"),
                      Thema >= 0 && Thema < Count() ? Items[Thema].Titel : QString());

    // A sentence without a recording name skips the path lookup; the empty path then switches the
    // matching condition off.
    const QString normal = satz.Aufnahme.isEmpty() ? QString() : LabRecordingPath(satz.Aufnahme, true);
    const QString slow = satz.Aufnahme.isEmpty() ? QString() : LabRecordingPath(satz.Aufnahme, false);
    Page->SetCondition(QStringLiteral("normal"), !normal.isEmpty());
    Page->SetVariable(QStringLiteral("Normal"), normal);
    Page->SetCondition(QStringLiteral("langsam"), !slow.isEmpty());
    Page->SetVariable(QStringLiteral("Langsam"), slow);

    Page->SetVariable(QStringLiteral("LabSatz"), satz.Franzoesisch);
    Page->SetVariable(QStringLiteral("LabDeutsch"), satz.Uebersetzung);

    // Without dictation neither variable is written, so both keep what an earlier sentence left in
    // them.
    if (Page->IsCondition(QStringLiteral("diktat"))) {
        Page->SetVariable(QStringLiteral("lsg"),
                          satz.Alternative.isEmpty()
                              ? satz.Franzoesisch
                              : satz.Franzoesisch + QStringLiteral("; ") + satz.Alternative);
        Page->SetVariable(QStringLiteral("help"), satz.HilfeMaske);
    }
}

bool TThemenListe::PageCommand(const QString &Piece)
{
    // Ties a command word to the member it switches; a further switch needs just one more row in
    // the table.
    struct Switch
    {
        const char16_t *name;
        bool TThemenListe::*field;
    };
    static const Switch switches[] = {
        {u"deutsch", &TThemenListe::Deutsch},
        {u"diktat", &TThemenListe::Diktat},
        {u"autoread", &TThemenListe::Automatik},
    };
    for (const Switch &s : switches) {
        // The length test comes first because an empty piece has no first character to look at.
        if (Piece.size() > 1 && (Piece[0] == u'+' || Piece[0] == u'-') &&
            Piece.mid(1) == QStringView(s.name)) {
            // Only the member changes here; the page's condition follows at the next ShowSentence.
            this->*s.field = Piece[0] == u'+';
            return true;
        }
    }

    // Writes the variables without opening a page. The exact match has to precede the prefix test,
    // while "labnext" and "lablist" pass that test by because they do not end in a plus sign.
    if (Piece == QLatin1String("lab")) {
        ShowSentence();
    } else if (Piece.startsWith(QLatin1String("lab")) && Piece.size() > 3 && Piece.endsWith(u'+')) {
        if (Page) {
            Page->SetVariable(QStringLiteral("LabErgebnis"), QStringLiteral(u"Sehr schön!"));
            showPage(QStringLiteral("laborergebnis.htx"));
        }
    } else if (Piece == QLatin1String("lab-")) {
        if (Page) {
            Page->SetVariable(QStringLiteral("LabErgebnis"), QStringLiteral("Leider daneben!"));
            showPage(QStringLiteral("laborergebnis.htx"));
        }
    } else if (Piece == QLatin1String("labnext")) {
        NextSentence();
        ShowSentence();
        showPage(QStringLiteral("labor.htx"));
    } else if (Piece == QLatin1String("lablist")) {
        ShowTopicList();
    } else if (Piece.startsWith(QLatin1String("thema"))) {
        // Two digits; the topic list writes one-digit numbers with a leading blank.
        bool ok = false;
        // "thema 7" yields " 7" and, trimmed, 7. A piece without a number there changes nothing
        // but still counts as handled.
        const int number = Piece.mid(5, 2).trimmed().toInt(&ok);
        if (ok) {
            // The current topic's own number, or one out of range, is ignored here, so the
            // sentence already chosen is shown again.
            SelectTopic(number);
            ShowSentence();
            showPage(QStringLiteral("labor.htx"));
        }
    } else {
        return false;
    }
    return true;
}

// Without a page control this does nothing, which lets "labnext" and the topic command call it
// unchecked.
void TThemenListe::showPage(const QString &Name)
{
    if (Page)
        Page->SetXFile(Name);
}
