/*
 * Gathers the training settings, the library and the user's scores and turns them into variables
 * and one condition of the start page. The settings supply the files, selection and mode; the
 * library supplies the totals and decides about the start link. Each of these global objects may
 * be absent, and the page then gets zeros or the text without a start.
 */
#include "trainer/vocabularystart.h"

#include "coursedata/bibliothek.h"
#include "engine/xpage.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"
#include "trainer/common/userbase.h"
#include "trainer/trainerbibliothek.h"

namespace qor {

void FillVocabularyStart(TXPage &Page)
{
    // Without the Superlearning settings nothing is spoken.
    Page.SetCondition(QStringLiteral("nospeech"), !(SuperOptions && SuperOptions->Sprachausgabe));

    // Fetched once and tested at each use: without settings the page shows 0 files, the learner's
    // own selection and mode 0.
    const TVocEinstellungen *settings = trainingSettings();
    const int files = settings ? settings->LibraryCount : 0;
    Page.SetVariable(QStringLiteral("files"), files == 1
                                                  ? QStringLiteral("1 Datei")
                                                  : QString::number(files) + QStringLiteral(" Dateien"));
    const QString selection = settings ? settings->GetSelection() : QString();
    if (!selection.isEmpty()) {
        Page.SetVariable(QStringLiteral("select"), QStringLiteral("v_bereich.htx"));
        // The area is a folder; the learner reads its name.
        Page.SetVariable(QStringLiteral("selection"), path::withoutTrailingBackslash(selection));
    } else {
        Page.SetVariable(QStringLiteral("select"), QStringLiteral("§[select]"));
        Page.SetVariable(QStringLiteral("selection"), QStringLiteral("Eigene Auswahl"));
    }
    Page.SetVariable(QStringLiteral("vtotal"), QString::number(Bibliothek ? Bibliothek->VocCount(false) : 0));
    // Only the low seven bits number the mode, so a stored 0x83 counts as mode 3 here and in the
    // choice of the start link below.
    const int modus = settings ? settings->GetModus() & 0x7F : 0;
    Page.SetVariable(QStringLiteral("modus"), ModusName(modus));
    // The table's names are internal ("superdd"); the page shows the learner's.
    Page.SetVariable(QStringLiteral("modusname"), ModusDisplayName(modus));

    if (Bibliothek && UserBase && UserBase->IsLoggedIn())
        Bibliothek->UpdateScores();
    // The cast gives null both without a library and for one of another type; both cases leave
    // NoStartText without a reason and 0 admitted entries.
    auto *rounds = dynamic_cast<TTrainerBibliothek *>(Bibliothek);
    QString action = NoStartText;
    // Asked before EligibleCount because this call may change the words per round. Mode 0 is the
    // plain query and gets QueryStartLink; any other mode is a presentation and gets
    // PresentationStartLink.
    if (rounds && rounds->CanStartRound())
        action = modus != 0 ? PresentationStartLink : QueryStartLink;
    else if (const QString reason = rounds ? rounds->NoneAdmittedReason() : QString(); !reason.isEmpty())
        action += NoStartReason.arg(reason);
    Page.SetVariable(QStringLiteral("action"), action);
    Page.SetVariable(QStringLiteral("vactive"), QString::number(rounds ? rounds->EligibleCount() : 0));
}

} // namespace qor
