#pragma once

#include "coursedata/bibliothek.h"
#include "trainer/common/userbase.h"
#include "trainer/voceinstellungen.h"

#include <memory>

// The trainer's build of the library: the common library with the training settings it owns. The
// settings follow the logged-in user through the user base's log-in and log-off.
class TTrainerBibliothek : public TBibliothek, private qor::TrainingSettingsHandler
{
public:
    TTrainerBibliothek();
    // Clears the entries, then frees the settings, which save themselves when modified.
    ~TTrainerBibliothek() override;

    std::unique_ptr<TVocEinstellungen> Einstellungen;

private:
    void loadUserSettings() override;
    void saveUserSettings() override;
};

namespace qor {

// The training settings of the program's library; nullptr while there is no trainer library.
TVocEinstellungen *trainingSettings();

} // namespace qor
