#pragma once

class TTrainerDatabase;

namespace qor {

// The trainer loads its dictionary when something first needs it (the search page, an add-on's word
// list), not on the way to the first window: the dictionary is the largest file the trainer reads, and
// most sessions never open it. Every user of the dictionary reaches it through trainerDatabase(), so
// none sees it before both directions are in.

// Start-up: the dictionary is loaded at the first use from here on; Database stays nil until then.
void LoadDictionaryOnFirstUse();
// The end (and a start-up run again): nothing is loaded any more.
void ForgetDictionaryLoad();

// The trainer's dictionary in the global Database. At the first call after start-up it is made and
// both directions are loaded (direction 1 from DictionaryFile2, then 0 from DictionaryFile1); a file
// that cannot be read is told, once, and the program goes on with what was read. Nil before start-up,
// after the end, and while the load itself lets events run (its messages): the dictionary is
// published only whole.
TTrainerDatabase *trainerDatabase();

} // namespace qor
