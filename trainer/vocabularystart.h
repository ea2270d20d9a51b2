#pragma once

#include <QString>

class TXPage;

// The vocabulary start page "vokabeln.htx": the chosen libraries, the presentation mode, how many
// entries are loaded and admitted, and the link that starts a round or a presentation.
namespace qor {

// What the start page asks of the training rounds: whether a round can start (which may set the
// words per round, or tell why not) and how many entries the settings admit. The trainer's library
// answers once it runs rounds; while it does not, nothing is admitted and the page offers no start.
class VocabularyRounds
{
public:
    virtual ~VocabularyRounds() = default;
    virtual bool CanStartRound() = 0;
    virtual int EligibleCount() = 0;
};

// The program's library as VocabularyRounds; nullptr while it has no rounds.
VocabularyRounds *vocabularyRounds();

// The variables and conditions of the start page on Page: "nospeech", "files", "select",
// "selection", "vtotal", "modus", "action", "vactive". The logged-in user's scores are brought up to
// date first, so that the admitted entries follow the score bounds.
void FillVocabularyStart(TXPage &Page);

// The start links of "action".
inline const QString QueryStartLink = QStringLiteral("<a href=\"§goabfrage\">Abfragen!</a>");
inline const QString PresentationStartLink = QStringLiteral("<a href=\"§gosuper\">Start!</a>");
inline const QString NoStartText =
    QStringLiteral(u"<+nav><a href=\"@Ändern Sie die Einstellungen oben!\">Nicht genug Vokabeln aktiv!</a>");

} // namespace qor
