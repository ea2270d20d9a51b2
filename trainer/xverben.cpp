/*
 * Turns the text of a verb file into TVerb records, derives their compound tenses and keeps the
 * learner's choice of verbs and tenses. A reader walks the text line by line and expands shortened
 * forms, so records have to be read strictly in file order. The compound tenses are built from the
 * simple tenses in a separate step, which needs avoir and être as the first two verbs. The choice
 * is held as one flag per verb and one character per tense, is stored as strings of "+" and "-",
 * and is shown as pages of check boxes. Since both masks go by position, the list must be filled
 * before a stored choice is loaded.
 */
#include "trainer/xverben.h"

#include "engine/xpage.h"
#include "platform/cp1252.h"
#include "platform/readlimits.h"
#include "platform/registry.h"
#include "platform/storedtext.h"
#include "trainer/common/programsettings.h"

#include <algorithm>

namespace qor {

// The position is the tense's index in Formen and in the tense mask, so reordering would change
// what stored masks select. Each of 8 to 13 and 15 is the compound of the tense eight places
// before it.
const std::array<QString, VerbTenses> VerbTenseNames = {
    QStringLiteral(u"IND Présent"),     QStringLiteral(u"IND Imparfait"),
    QStringLiteral(u"Passé simple"),    QStringLiteral(u"Futur"),
    QStringLiteral(u"SUB Présent"),     QStringLiteral(u"SUB Imparfait"),
    QStringLiteral(u"Impératif"),       QStringLiteral(u"Conditionnel"),
    QStringLiteral(u"IND Passé comp."), QStringLiteral(u"IND Plus-que-parf."),
    QStringLiteral(u"Passé antérieur"), QStringLiteral(u"Futur antérieur"),
    QStringLiteral(u"SUB Passé comp."), QStringLiteral(u"SUB Plus-que-parf."),
    QStringLiteral(u"Participes"),      QStringLiteral(u"Cond. passé"),
};

namespace {

const QString VerbKey = QStringLiteral(u"\\Verbtrainer");
constexpr int SelectionPageSize = 32;
constexpr int SelectionColumn = 16;

// The lines of a verb file and the stem shorthand, whose stem lasts across fields, lines and records.
class VerbFileReader
{
public:
    explicit VerbFileReader(const QString &text)
    {
        // Text ending in a line break yields one empty last element; dropping it makes atEnd()
        // true right after the last record. Blank lines elsewhere stay and count as lines of a
        // record.
        m_lines = text.split(u'\n');
        for (QString &line : m_lines)
            if (line.endsWith(u'\r'))
                line.chop(1);
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
    }

    bool atEnd() const { return m_next >= m_lines.size(); }

    // A copyright line in front of a record is no part of it.
    void skipCopyrightLines()
    {
        while (!atEnd() && m_lines[m_next].startsWith(QStringLiteral("(c)")))
            ++m_next;
    }

    // The next line's first Count fields, the last running to the line end; past the end of the
    // file every field is empty.
    QStringList fields(int count)
    {
        // Each call uses up one line however many fields it has, and a record cut off at the end
        // of the file gets empty forms instead of failing.
        const QString line = atEnd() ? QString() : m_lines[m_next++];
        QStringList out;
        qsizetype from = 0;
        for (int i = 0; i < count; ++i) {
            // With three fields wanted from "a,b", the second ends at the line end and sets from
            // to 4, past the size of 3, so the third is empty.
            if (from > line.size()) {
                out.append(QString());
                continue;
            }
            qsizetype comma = i + 1 < count ? line.indexOf(u',', from) : -1;
            if (comma < 0)
                comma = line.size();
            out.append(expand(line.mid(from, comma - from)));
            from = comma + 1;
        }
        return out;
    }

private:
    // "parl-e" gives "parle" and keeps "parl" as the stem; after it "-es" gives "parles" and
    // "*-es" gives "*parles". A field without a hyphen is returned as it is and leaves the stem
    // alone. As the result depends on the fields before, they must be expanded in file order.
    QString expand(const QString &field)
    {
        const qsizetype hyphen = field.indexOf(u'-');
        if (hyphen < 0)
            return field;
        // A lone hyphen means no form. It has to be tested before the next case, which would
        // return the bare stem.
        if (field == QLatin1String("-"))
            return {};
        if (hyphen == 0)
            return m_stem + field.mid(1);
        // Tested before a new stem is taken, since "*-es" would otherwise replace the stem with an
        // empty one.
        if (hyphen == 1 && field.startsWith(u'*'))
            return u'*' + m_stem + field.mid(2);
        // The stem is kept without its leading asterisk, so the irregular mark of this form does
        // not pass to later ones; the returned form keeps it.
        m_stem = field.left(hyphen);
        if (m_stem.startsWith(u'*'))
            m_stem.remove(0, 1);
        return field.left(hyphen) + field.mid(hyphen + 1);
    }

    QStringList m_lines;
    qsizetype m_next = 0;
    QString m_stem;
};

// Removes one asterisk at the start only; a mark inside the form stays.
QString withoutLeadingAsterisk(const QString &form)
{
    return form.startsWith(u'*') ? form.mid(1) : form;
}

} // namespace

QList<TVerb> parseVerbFile(QByteArrayView data, const QString &file)
{
    text::Encoding encoding = text::Encoding::Cp1252;
    bool decoded = true;
    const QString content = text::decode(data, encoding, decoded);
    // Ten lines a verb.
    limits::checkText(content, file, 10);
    VerbFileReader reader(content);
    QList<TVerb> verbs;
    // Each round reads ten lines: the head, six tenses, the imperative, the conditional and the
    // participles. One line too many or too few shifts every record after it.
    for (;;) {
        reader.skipCopyrightLines();
        if (reader.atEnd())
            break;
        TVerb verb;
        const QStringList head = reader.fields(3);
        verb.Infinitiv = head[0];
        verb.Bedeutung = head[1];
        // Anything but exactly "avoir", an empty field included, makes the verb take être.
        verb.Avoir = head[2] == QLatin1String("avoir");
        for (int tense = 0; tense <= 5; ++tense) {
            const QStringList forms = reader.fields(VerbPersons);
            for (int person = 0; person < VerbPersons; ++person)
                verb.Formen[tense][person] = forms[person];
        }
        // The line holds three forms, for tu, nous and vous, which go to persons 1, 3 and 4; the
        // other persons stay empty.
        const QStringList imperative = reader.fields(3);
        verb.Formen[TenseImperatif][1] = imperative[0];
        verb.Formen[TenseImperatif][3] = imperative[1];
        verb.Formen[TenseImperatif][4] = imperative[2];
        const QStringList conditional = reader.fields(VerbPersons);
        for (int person = 0; person < VerbPersons; ++person)
            verb.Formen[7][person] = conditional[person];
        const QStringList participles = reader.fields(2);
        verb.ParticipePresent = participles[0];
        verb.ParticipePasse = participles[1];
        verb.Formen[TenseParticipes][0] = verb.ParticipePresent;
        verb.Formen[TenseParticipes][1] = verb.ParticipePasse;
        // Tested only after all ten lines are read, so a record left out does not disturb the
        // position of the next one.
        if (!verb.Infinitiv.isEmpty())
            verbs.append(verb);
    }
    return verbs;
}

QString verbFileDamage(QByteArrayView data, const QList<TVerb> &verbs, const QString &file)
{
    text::Encoding encoding = text::Encoding::Cp1252;
    bool decoded = true;
    const QString content = text::decode(data, encoding, decoded);
    QString reason;
    if (!decoded)
        reason = QStringLiteral("Sie ist kein lesbarer Text.");
    else
        reason = text::controlCharacterDamage(content);
    // The size is tested first because the list may hold fewer than two verbs. An infinitive
    // flagged as irregular, such as "*avoir", is accepted too.
    if (reason.isEmpty() && (verbs.size() < 2 || withoutLeadingAsterisk(verbs[0].Infinitiv) != u"avoir" ||
                             withoutLeadingAsterisk(verbs[1].Infinitiv) != u"être"))
        reason = QStringLiteral(u"Sie beginnt nicht mit den Verben avoir und être, aus denen die "
                                u"zusammengesetzten Zeiten gebildet werden.");
    return reason.isEmpty() ? QString() : files::damaged(file, reason);
}

void buildCompoundTenses(QList<TVerb> &verbs)
{
    // Subtracting 8 gives the auxiliary's simple tense: 8 uses the present (0), 15 the conditional
    // (7). 14 is left out because it holds the participles.
    static constexpr int compound[] = {8, 9, 10, 11, 12, 13, 15};
    for (TVerb &verb : verbs) {
        if (verb.Infinitiv.isEmpty())
            break;
        // The first verb of the file is avoir, the second être.
        const int auxiliary = verb.Avoir ? 0 : 1;
        const QString participle = withoutLeadingAsterisk(verb.ParticipePasse);
        for (int tense : compound) {
            for (int person = 0; person < VerbPersons; ++person) {
                QString &form = verb.Formen[tense][person];
                // Cleared before the checks, so a missing part leaves an empty form and not an
                // older one, and calling this again gives the same result.
                form.clear();
                if (auxiliary >= verbs.size() || participle.isEmpty())
                    continue;
                const QString aux = withoutLeadingAsterisk(verbs[auxiliary].Formen[tense - 8][person]);
                if (aux.isEmpty())
                    continue;
                form = aux + u' ' + participle;
                // Persons 3 to 5 are the plural: "sommes" and "allé" become "sommes allés", while
                // a verb with avoir keeps its participle unchanged.
                if (!verb.Avoir && person >= 3)
                    form += u's';
            }
        }
    }
}

} // namespace qor

using namespace qor;

// Zeiten starts empty, so no tense is active until a mask is set or loaded.
TXVerben::TXVerben() = default;
TXVerben::~TXVerben() = default;

// The verb's place in the list is its number in the masks and on the selection page. A mask set
// earlier does not reach it; it keeps the Aktiv it comes with.
void TXVerben::AddVerb(const TVerb &Verb)
{
    VerbList.append(Verb);
}

void TXVerben::SetVerbActive(int Index, bool Active)
{
    if (Index >= 0 && Index < VerbList.size())
        VerbList[Index].Aktiv = Active;
}

void TXVerben::SetTenseActive(int Index, bool Active)
{
    // The page commands carry up to three digits; a position past the sixteen tenses would be taken
    // for a tense that has no forms.
    if (Index < 0 || Index >= VerbTenses)
        return;
    // With an empty mask and index 3, four "-" are added and the last is then set, giving "---+".
    if (Zeiten.size() <= Index)
        Zeiten += QString(Index + 1 - Zeiten.size(), u'-');
    Zeiten[Index] = Active ? u'+' : u'-';
}

// Verbs past the end of a non-empty mask become inactive: "+-+" on five verbs leaves only 0 and 2
// active.
void TXVerben::SetVerbMask(const QString &Mask)
{
    for (int i = 0; i < VerbList.size(); ++i) {
        if (Mask.isEmpty())
            VerbList[i].Aktiv = true;
        else if (Mask == QLatin1String("#"))
            VerbList[i].Aktiv = false;
        else
            VerbList[i].Aktiv = i < Mask.size() && Mask[i] == u'+';
    }
}

void TXVerben::SetTenseMask(const QString &Mask)
{
    // An empty mask must not return here: on a new object Zeiten is empty as well, and every tense
    // would stay off instead of being switched on.
    if (Mask == Zeiten && !Mask.isEmpty())
        return;
    Zeiten = Mask.isEmpty() ? QString(VerbTenses, u'+') : QString(VerbTenses, u'-');
    for (int i = 0; i < VerbTenses && i < Mask.size(); ++i)
        if (Mask[i] == u'+')
            Zeiten[i] = u'+';
}

bool TXVerben::IsVerbActive(int Index) const
{
    return Index >= 0 && Index < VerbList.size() && VerbList[Index].Aktiv;
}

bool TXVerben::IsTenseActive(int Index) const
{
    // Zeiten can be shorter than sixteen characters after SetTenseActive, so its size is checked
    // as well; tenses past its end count as inactive.
    return Index >= 0 && Index < VerbTenses && Index < Zeiten.size() && Zeiten[Index] == u'+';
}

int TXVerben::ActiveVerbCount() const
{
    return int(std::count_if(VerbList.begin(), VerbList.end(), [](const TVerb &v) { return v.Aktiv; }));
}

// The counterpart of SetVerbMask. With no verb active it gives a row of "-", which is not empty
// and so is not read back as "all active".
QString TXVerben::VerbMaskText() const
{
    QString mask;
    for (const TVerb &verb : VerbList)
        mask += verb.Aktiv ? u'+' : u'-';
    return mask;
}

void TXVerben::LoadVerbSelection()
{
    SetVerbMask(QString());
    SetTenseMask(QString());
    Registry &registry = Registry::currentUser();
    const QString key = UserRegistryKey() + VerbKey;
    // Applies only to verbs already in VerbList. A missing value becomes the empty mask, so a
    // learner without a stored choice starts with everything active.
    SetVerbMask(registry.readString(key, QStringLiteral("Verben")).value_or(QString()));
    SetTenseMask(registry.readString(key, QStringLiteral("Zeiten")).value_or(QString()));
}

bool TXVerben::SaveVerbSelection()
{
    Registry &registry = Registry::currentUser();
    const QString key = UserRegistryKey() + VerbKey;
    Registry::Batch batch(registry); // one save, told once when it fails
    registry.writeString(key, QStringLiteral("Verben"), VerbMaskText());
    registry.writeString(key, QStringLiteral("Zeiten"), TenseMaskText());
    return batch.end();
}

void TXVerben::ShowVerbSelection(int Start)
{
    if (!Page)
        return;
    if (Start == -1)
        Start = SelectionStart < 0 ? 0 : SelectionStart;
    Start = qMax(0, Start);
    // With 40 verbs and Start 32, last is 39 and only the first column is filled. A Start past the
    // list puts last before it, and both columns stay empty.
    const int last = qMin(Start + SelectionPageSize - 1, int(VerbList.size()) - 1);
    SelectionStart = Start;

    QString columns[2];
    for (int n = Start; n <= last; ++n) {
        // The check box, its link and the condition share this name, so they must change together.
        // "vv1" and "vv2" also name the column variables set below.
        const QString name = QStringLiteral("vv%1").arg(n);
        columns[n - Start < SelectionColumn ? 0 : 1] +=
            QStringLiteral("<checkbox coords=15,5 name=\"%1\">").arg(name) +
            QStringLiteral("<a href=\"+%1\">").arg(name) + VerbList[n].Infinitiv + QStringLiteral("</a><br>");
        Page->SetCondition(name, VerbList[n].Aktiv);
    }
    Page->SetVariable(QStringLiteral("vv1"), columns[0]);
    Page->SetVariable(QStringLiteral("vv2"), columns[1]);

    // A page that starts less than a page from the first verb leads back to the first verb, not to
    // a negative start, which the command would read as "the last start".
    auto arrow = [](int start, const char *picture) {
        return QStringLiteral(u"<a href=\"§vman%1\"><img src=\"gfx\\%2\" color=h0 fcolor=h1></a>")
            .arg(start)
            .arg(QLatin1String(picture));
    };
    Page->SetVariable(QStringLiteral("prev"),
                      Start == 0 ? QString() : arrow(qMax(0, Start - SelectionPageSize), "pfeil_L.bmp"));
    // Shown only when at least one verb follows this page: with 40 verbs, Start 0 leads to 32,
    // while Start 32 would need verb 64 and gets no arrow.
    Page->SetVariable(QStringLiteral("next"), Start + SelectionPageSize <= int(VerbList.size()) - 1
                                                  ? arrow(Start + SelectionPageSize, "pfeil_R.bmp")
                                                  : QString());
    Page->SetVariable(QStringLiteral("vnr"),
                      QStringLiteral("%1 von %2 Verben aktiv").arg(ActiveVerbCount()).arg(VerbList.size()));
    QString tenses;
    for (int t = 0; t < VerbTenses; ++t) {
        const QString name = QStringLiteral("vz%1").arg(t);
        tenses += QStringLiteral("<checkbox coords=15,5 name=\"%1\">").arg(name) +
                  QStringLiteral("<a href=\"+%1\">").arg(name) + TenseNames[t] + QStringLiteral("</a><br>");
        Page->SetCondition(name, IsTenseActive(t));
    }
    Page->SetVariable(QStringLiteral("vzeiten"), tenses);
    Page->SetXFile(QStringLiteral("verbmanuell.htx"));
}
