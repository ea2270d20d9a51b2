#include "trainer/trainerbibliothek.h"

TTrainerBibliothek::TTrainerBibliothek() : Einstellungen(std::make_unique<TVocEinstellungen>())
{
    qor::setTrainingSettingsHandler(this);
}

TTrainerBibliothek::~TTrainerBibliothek()
{
    qor::setTrainingSettingsHandler(nullptr);
    Clear(false);
    Einstellungen.reset();
}

void TTrainerBibliothek::loadUserSettings()
{
    Einstellungen->Load();
}

void TTrainerBibliothek::saveUserSettings()
{
    if (Einstellungen->Modified)
        Einstellungen->Save();
}

namespace qor {

TVocEinstellungen *trainingSettings()
{
    auto *library = dynamic_cast<TTrainerBibliothek *>(Bibliothek);
    return library ? library->Einstellungen.get() : nullptr;
}

} // namespace qor
