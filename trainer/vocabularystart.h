#pragma once

#include <QString>

class TXPage;

// The vocabulary start page "vokabeln.htx": the chosen libraries, the presentation mode, how many
// entries are loaded and admitted, and the link that starts a round or a presentation.
namespace qor {

// The variables and conditions of the start page on Page: "nospeech", "files", "select",
// "selection", "vtotal", "modus", "action", "vactive". The logged-in user's scores are brought up to
// date first, so that the admitted entries follow the score bounds. Whether a round can start (which
// may set the words per round, or tell why not) and how many entries are admitted the trainer's
// library answers; without one nothing is admitted and the page offers no start. When no entry is
// admitted, "action" says why below its link to the settings.
void FillVocabularyStart(TXPage &Page);

// The start links of "action".
inline const QString QueryStartLink = QStringLiteral("<a href=\"§goabfrage\">Abfragen!</a>");
inline const QString PresentationStartLink = QStringLiteral("<a href=\"§gosuper\">Start!</a>");
// No start: the link opens the settings, where the learner changes what keeps the entries out.
inline const QString NoStartText =
    QStringLiteral(u"<+nav><a href=\"§vocein@Ändere die Einstellungen!\">Nicht genug Vokabeln aktiv!</a>");
// Under it, when no entry at all is admitted, why (TTrainerBibliothek::NoneAdmittedReason).
inline const QString NoStartReason = QStringLiteral("<br><font size=1 color=#000000>%1</font>");

} // namespace qor
