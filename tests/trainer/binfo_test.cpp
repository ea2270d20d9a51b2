/*
 * Checks the library statistics twice: as bare counts from countLibrary, and as the captions and
 * numbers the TBInfo dialog shows. Entries built by vok go into a Library, which publishes them
 * through the global Bibliothek for as long as it lives. The counting tests flatten each side's
 * result into one line with side, so that a whole row of a table can be compared as a string. The
 * dialog test reads the label texts back from the group boxes, so a count next to the wrong
 * caption fails too.
 */
#include "coursedata/bibliothek.h"
#include "trainer/common/binfo.h"
#include "trainer/common/libraryinfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Word and meaning are the same for all entries, since the cases differ only in class, direction,
// difficulty and contexts.
TVokabel vok(quint8 wortart, bool deutsch, quint8 schwierigkeit, const QString &kontext0 = {},
             const QString &kontext1 = {})
{
    TVokabel v;
    v.Vokabel = QStringLiteral("mot");
    v.Bedeutung[0] = QStringLiteral("Wort");
    v.Wortart = wortart;
    v.Deutsch = deutsch;
    v.Schwierigkeit = schwierigkeit;
    v.Kontext = {kontext0, kontext1};
    return v;
}

// One side's counts in one line: word classes | total, with context | difficulties.
QString side(const LibraryCounts &c, int s)
{
    QStringList classes, levels;
    for (int n : c.Wortarten[s])
        classes.append(QString::number(n));
    for (int n : c.Schwierigkeiten[s])
        levels.append(QString::number(n));
    return QStringLiteral("%1 | %2 k%3 | %4")
        .arg(classes.join(u' '))
        .arg(c.Gesamt[s])
        .arg(c.MitKontext[s])
        .arg(levels.join(u' '));
}

// The entries and the trailing empty entry, which counts as nothing.
struct Library
{
    explicit Library(const QList<TVokabel> &entries)
    {
        lib.Items = entries;
        lib.Items.append(TVokabel());
        // The global points into this object, so the object must stay where it is and outlive
        // every use of Bibliothek.
        Bibliothek = &lib;
    }
    // Without the reset the next test would find a pointer to a destroyed library.
    ~Library() { Bibliothek = nullptr; }
    TBibliothek lib;
};

} // namespace

TEST(LibraryInfo, CountsByFirstSide)
{
    struct Case
    {
        const char *name;
        QList<TVokabel> entries;
        QString french;
        QString german;
    };
    const QString none = QStringLiteral("0 0 0 0 0 0 | 0 k0 | 0 0 0 0 0");
    // In "each side on its own" the first side has classes 0, 0, 1 and 5, hence "2 1 0 0 0 1" and
    // a total of 4. Its second and third entries have a context, one in the first slot and one in
    // the second, hence k2. On the other side one entry fills both slots and still counts once.
    const Case cases[] = {
        {"an empty library", {}, none, none},
        // Word classes without a row count nowhere, not even among the contexts and difficulties.
        {"adverbs and prepositions only",
         {vok(6, false, 0, "Il court vite."), vok(6, true, 2), vok(7, false, 4, {}, "sur la table")},
         none,
         none},
        {"each side on its own",
         {vok(0, false, 0), vok(0, false, 1, "Le chat dort."), vok(1, false, 2, {}, "Il mange."),
          vok(5, false, 4), vok(3, true, 3, "a", "b"), vok(4, true, 0)},
         "2 1 0 0 0 1 | 4 k2 | 1 1 1 0 1",
         "0 0 0 1 1 0 | 2 k1 | 1 0 0 1 0"},
        {"a mixed library",
         {vok(2, false, 1, "x"), vok(6, false, 1, "x"), vok(2, true, 1), vok(7, true, 3, "y")},
         "0 0 1 0 0 0 | 1 k1 | 0 1 0 0 0",
         "0 0 1 0 0 0 | 1 k0 | 0 1 0 0 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new library for each case, gone at the end of the pass, so no entries carry over.
        Library l(c.entries);
        const LibraryCounts counts = countLibrary(Bibliothek);
        EXPECT_EQ(side(counts, 0), c.french);
        EXPECT_EQ(side(counts, 1), c.german);
    }

    // By now the last case's library is gone; a null pointer must give zeros as well.
    const LibraryCounts counts = countLibrary(nullptr);
    EXPECT_EQ(side(counts, 0), none) << "no library";
}

TEST(LibraryInfo, TheForm)
{
    // The last entry has class 6, which has no row. It must be missing everywhere: the German
    // total is 2, not 3, and "Schwierig" stays 0 despite its difficulty of 3.
    Library l({vok(0, false, 0, "x"), vok(0, false, 4), vok(1, true, 2), vok(5, true, 1, {}, "y"),
               vok(6, true, 3)});
    // The dialog is given no library and gets no further call before its labels are read, so the
    // entries must be in place first.
    TBInfo dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Infos zur Bibliothek"));
    ASSERT_EQ(dialog.PageControl->count(), 2);
    EXPECT_EQ(dialog.PageControl->tabText(0), QStringLiteral("Wortarten"));
    EXPECT_EQ(dialog.PageControl->tabText(1), QStringLiteral("Schwierigkeitsgrade"));
    for (QGroupBox *french : {dialog.GB1, dialog.GB3})
        EXPECT_EQ(french->title(), QStringLiteral("Französisch-Deutsch"));
    for (QGroupBox *german : {dialog.GB2, dialog.GB4})
        EXPECT_EQ(german->title(), QStringLiteral("Deutsch-Französisch"));

    // Each row: its caption and its count in both columns.
    auto rows = [](QGroupBox *box) {
        QStringList out;
        // Relies on the labels being children of the box in the order caption, count, caption,
        // count; another order of creation would break the pairs.
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        // The bound i + 1 leaves out a last label without a partner instead of reading past the
        // end.
        for (int i = 0; i + 1 < labels.size(); i += 2)
            out.append(labels[i]->text() + u' ' + labels[i + 1]->text());
        return out;
    };
    EXPECT_EQ(rows(dialog.GB1), (QStringList{"Nomen: 2", "Verben: 0", "Adjektive: 0", u"Kleine Wörter: 0"_qs,
                                             "Redew. mit Verb: 0", "Redew. ohne Verb: 0",
                                             "Vokabeln gesamt: 2", "davon mit Kontext(en): 1"}));
    EXPECT_EQ(rows(dialog.GB2), (QStringList{"Nomen: 0", "Verben: 1", "Adjektive: 0", u"Kleine Wörter: 0"_qs,
                                             "Redew. mit Verb: 0", "Redew. ohne Verb: 1",
                                             "Vokabeln gesamt: 2", "davon mit Kontext(en): 1"}));
    // The difficulty page has no row for contexts, so six rows are expected here against eight
    // above.
    EXPECT_EQ(rows(dialog.GB3), (QStringList{"Baby: 1", "Leicht: 0", "Mittel: 0", "Schwierig: 0",
                                             u"Tödlich: 1"_qs, "Vokabeln gesamt: 2"}));
    EXPECT_EQ(rows(dialog.GB4), (QStringList{"Baby: 0", "Leicht: 1", "Mittel: 1", "Schwierig: 0",
                                             u"Tödlich: 0"_qs, "Vokabeln gesamt: 2"}));

    // The named labels are the counts.
    EXPECT_EQ(dialog.ED[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.DE[5]->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.FGesamt->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.KD->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.SF[4]->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.DGesamt2->text(), QStringLiteral("2"));
}
