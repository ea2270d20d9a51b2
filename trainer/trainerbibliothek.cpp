/*
 * Ties the trainer's library to the training settings it owns and to the files it loads. The
 * constructor registers the object as settings handler and word supply, and the destructor takes
 * both registrations back before anything is cleared. A selection runs from SelectionFiles, which
 * makes paths out of a folder name or the selection file, to LoadSelection, which loads them and
 * shows the problems. UpdateScores builds the histogram on top of the base class's scores, and two
 * free functions reach the settings through the global Bibliothek.
 */
#include "trainer/trainerbibliothek.h"

#include "coursedata/folders.h"
#include "engine/baseservices.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

TTrainerBibliothek::TTrainerBibliothek() : Einstellungen(std::make_unique<TVocEinstellungen>())
{
    // The hook captures this, so the settings must not outlive the library.
    Einstellungen->LoadSelection = [this](const QString &Name) { return LoadSelection(Name); };
    qor::setTrainingSettingsHandler(this);
    qor::setSuperlearningSupply(this);
}

TTrainerBibliothek::~TTrainerBibliothek()
{
    qor::setSuperlearningSupply(nullptr);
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

// --- selection -------------------------------------------------------------------------------------

QString SelectionFileName()
{
    const QString name = QStringLiteral("F_Bibliotheken.txt");
    // The folder and the user name are joined without a separator, so UserFolder has to end with
    // its own.
    if (UserBase && UserBase->IsLoggedIn())
        return UserBase->UserFolder + UserBase->UserName + u'\\' + name;
    return ProgramDir + name;
}

namespace qor {

QStringList selectionFileLines(QByteArrayView data, const QString &file)
{
    const QString text = fromCp1252(data);
    limits::checkText(text, file);
    return textLines(text);
}

} // namespace qor

QStringList TTrainerBibliothek::SelectionFiles(const QString &Name)
{
    QStringList files;
    if (!Name.isEmpty()) {
        if (qor::path::folderExists(LibraryDir + Name))
            FindFiles(LibraryDir + Name, &files, QStringLiteral(".asc"));
        return files;
    }
    // A selection file that cannot be read selects nothing, like a missing one.
    const QString file = SelectionFileName();
    if (const std::optional<QByteArray> data = qor::files::tryRead(file)) {
        try {
            // The lines are complete before the first append, so a file past the limits adds
            // nothing to the list.
            for (const QString &line : qor::selectionFileLines(*data, file))
                files.append(LibraryDir + line);
        } catch (const qor::limits::LimitExceeded &e) {
            ShowMessageBox(e.message(), qor::MB_ICONSTOP);
        }
    }
    return files;
}

int TTrainerBibliothek::LoadSelection(const QString &Name)
{
    const QStringList files = SelectionFiles(Name);
    const QStringList problems = LoadRandomOrder(files, 0);
    if (!problems.isEmpty())
        ShowMessageBox(problems.join(u'\n'), qor::MB_ICONEXCLAMATION);
    return int(files.size());
}

// --- scores ----------------------------------------------------------------------------------------

void TTrainerBibliothek::UpdateScores()
{
    TBibliothek::UpdateScores();
    if (!qor::isLoggedIn())
        return;
    // Logged out, the earlier return leaves the old counts standing.
    Histogram.fill(0);
    const int count = VocCount(false);
    // Scores outside the range share the end cells: -130 goes to cell 0, 0 to cell 100, 250 to
    // cell 200.
    for (int i = 0; i < count; ++i)
        ++Histogram[size_t(qBound(-100, Items[i].Score, 100) + 100)];
}

namespace qor {

TVocEinstellungen *trainingSettings()
{
    // The cast gives nullptr both for no library and for one of another type.
    auto *library = dynamic_cast<TTrainerBibliothek *>(Bibliothek);
    return library ? library->Einstellungen.get() : nullptr;
}

void saveTrainingSettings()
{
    // A file that cannot be written is told and keeps the settings modified; the log-off tries again.
    if (TVocEinstellungen *settings = trainingSettings(); settings && settings->Modified)
        settings->Save();
}

} // namespace qor
