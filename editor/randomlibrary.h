#pragma once

class DictionaryCommands;
class EntryCommands;

namespace qor {

struct RandomLibraryChoice;

// "Zufällig erzeugen...", after the dialog and the save question: Size random dictionary entries,
// each from the German-French direction with the chance 100 - Percent, copied into the (cleared)
// library one after the other (a drawn entry without word or meanings is drawn again); sorted
// afterwards when asked. "Ständig nachschlagen" is off during
// the run and comes back as it was, also when the run fails. False, with a message, when the
// dictionary has nothing to draw from.
bool fillRandomLibrary(const RandomLibraryChoice &choice, DictionaryCommands &dictionary,
                       EntryCommands &entries);

} // namespace qor
