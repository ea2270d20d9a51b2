#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>

class TXPage;

// The verb trainer's model: French verbs with their forms in sixteen tenses and six persons, and the
// learner's choice of verbs and tenses, kept in the per-user key "Verbtrainer".

constexpr int VerbTenses = 16;
constexpr int VerbPersons = 6; // je, tu, il, nous, vous, ils
constexpr int TenseImperatif = 6;
constexpr int TenseParticipes = 14;

// One verb. A form may carry asterisks: one at the start flags the whole form as irregular, one
// inside marks where its irregular part begins; the pages strip them.
struct TVerb
{
    QString Infinitiv;
    QString Bedeutung;  // German meaning
    bool Avoir = false; // compound tenses with avoir; false: with être
    std::array<std::array<QString, VerbPersons>, VerbTenses> Formen; // empty: no such form
    QString ParticipePresent;                                        // also Formen[14][0]
    QString ParticipePasse;                                          // also Formen[14][1]
    bool Aktiv = true;
};

// The verbs and the selection of verbs and tenses.
class TXVerben
{
public:
    TXVerben();
    virtual ~TXVerben();

    TXVerben(const TXVerben &) = delete;
    TXVerben &operator=(const TXVerben &) = delete;

    int SelectionStart = -1; // first verb of the last selection page; -1 before the first one
    QString Zeiten;          // one character per tense: "+" active
    TXPage *Page = nullptr;  // the main form's page control, not owned
    std::array<QString, VerbTenses> TenseNames;
    QList<TVerb> VerbList; // in file order

    void AddVerb(const TVerb &Verb);
    void SetVerbActive(int Index, bool Active);
    // Tenses 0..15; the mask grows with "-" up to the index.
    void SetTenseActive(int Index, bool Active);
    // Empty: every verb active; "#": none; else verb i active exactly when character i is "+".
    void SetVerbMask(const QString &Mask);
    // Empty: every tense active; else "+" at the first 16 positions where the mask has one.
    void SetTenseMask(const QString &Mask);
    bool IsVerbActive(int Index) const;
    bool IsTenseActive(int Index) const;
    int ActiveVerbCount() const;
    QString VerbMaskText() const;
    QString TenseMaskText() const { return Zeiten; }

    // Everything active, then the masks "Verben" and "Zeiten" of UserRegistryKey() + "\Verbtrainer";
    // a value that cannot be read counts as empty.
    void LoadVerbSelection();
    // Writes both masks there; false when the settings store cannot be written.
    bool SaveVerbSelection();

    // The selection page "verbmanuell.htx" on Page: check boxes for 32 verbs from Start (named and
    // conditioned "vv" and the verb's number, "vv1" and "vv2" 16 each), arrows to the pages before
    // and after, and check boxes for every tense ("vz" and the tense's number, "vzeiten"); -1 is the
    // start of the last selection page (0 when there was none). Nothing without a page control.
    void ShowVerbSelection(int Start);
};

namespace qor {

// The tense names by index, "IND Présent" .. "Cond. passé".
extern const std::array<QString, VerbTenses> VerbTenseNames;

// The verb records of a verb file (Windows-1252, or UTF-8 as a person's editor saves it; records of
// ten lines, "(c)" lines before a record skipped, the stem shorthand expanded); records without an
// infinitive are left out. Compound tenses are not built here. A file past the bounds of
// platform/readlimits throws LimitExceeded naming it.
QList<TVerb> parseVerbFile(QByteArrayView data, const QString &file = {});

// Why the file's data and the verbs read from it cannot be a verb file, as a message naming the
// file; empty when they can. Random bytes read as records too, so the file must be text without
// control characters and begin with avoir and être, of which the compound tenses are made.
QString verbFileDamage(QByteArrayView data, const QList<TVerb> &verbs, const QString &file);

// Fills tenses 8..13 and 15 of every verb: the auxiliary's form from the first verb (avoir) or the
// second (être) in the simple tense t - 8, a blank and the past participle, with "s" for être in the
// plural. Where the auxiliary's verb, its form or the participle is missing, the form stays empty.
void buildCompoundTenses(QList<TVerb> &verbs);

} // namespace qor
