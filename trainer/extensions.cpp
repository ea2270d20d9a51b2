#include "trainer/extensions.h"

#include "coursedata/addonpackage.h"
#include "coursedata/folders.h"
#include "coursedata/xwavebase.h"
#include "engine/baseservices.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/diskspace.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/readlimits.h"
#include "platform/storedtext.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/programsettings.h"
#include "trainer/dictionaryonfirstuse.h"
#include "trainer/imonitor.h"
#include "trainer/pagecodes.h"
#include "trainer/trainerdatabase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <optional>

QStringList *InstalledExtensions = nullptr;

namespace qor {

bool IsPackageName(const QString &FileName)
{
    const QString name = FileName.toLower();
    return name.size() >= 3 && name[0] == u'f' && (name[1] == u'-' || name[1] == u'_');
}

int InstalledExtensionIndex(const QString &FileName)
{
    if (!InstalledExtensions)
        return -1;
    for (qsizetype i = 0; i < InstalledExtensions->size(); ++i) {
        const QString &line = InstalledExtensions->at(i);
        const qsizetype tab = line.indexOf(u'\t');
        if (QStringView(line).first(tab < 0 ? line.size() : tab).compare(FileName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace qor

using namespace qor;

namespace {

const QString InstallationFailed = QStringLiteral("Die Installation ist fehlgeschlagen!");
const QString RecordingsNotSaved =
    QStringLiteral("Datenbank der Sprachaufnahmen konnte nicht gespeichert werden!");
const QString NothingInstalled =
    QStringLiteral(u"Von dieser Erweiterung wurde nichts installiert. Sie wird beim nächsten Start wieder "
                   u"angeboten.");

// A package refused for a reason of its own, with the message for it.
class PackageRefused : public Error
{
public:
    using Error::Error;
};

// An item of the package that cannot be installed: the message names it and says why.
class ItemFailed : public Error
{
public:
    using Error::Error;
};

ItemFailed itemFailed(const QString &name, const QString &reason)
{
    return ItemFailed(QStringLiteral(u"„%1“: %2").arg(name, reason));
}

// What the directives of the package in hand said.
struct PackageState
{
    QString file; // the package
    QString id;   // upper-cased, at most 20 characters
    bool autoWave = false;
    bool ignoreLibraries = false;
};

// A file item and where it goes.
struct PlannedFile
{
    AddonPackageItem item;
    AddonPackageTarget target;
    QString file;         // the target folder and the item's name
    qint64 end = 0;       // the position after the item in the package, for the progress
    bool library = false; // merged into the dictionary afterwards
};

// Everything a package would do, found before anything is written: a package that is refused for
// one item writes nothing of the others.
struct PackagePlan
{
    QList<PlannedFile> files;
    QList<std::pair<QString, QString>> recordings; // text and path, in the package's order
    bool recordingsList = false;                   // a db.txt item was there
};

QString listFile()
{
    return ProgramDir + ExtensionsFolderName + ExtensionsListName;
}

void handleDirective(const AddonPackageItem &item, qint64 packageSize, PackageState &state)
{
    const QString d = item.name.toUpper();
    if (d.startsWith(QLatin1String("?#PRG="))) {
        if (d.mid(6).left(20) != QLatin1String("QOR_F"))
            throw PackageRefused(QStringLiteral(u"Ungültige Programm-ID!"));
    } else if (d.startsWith(QLatin1String("?#ID="))) {
        state.id = d.mid(5).left(20);
    } else if (d == QLatin1String("?#AUTOWAVE")) {
        state.autoWave = true;
    } else if (d == QLatin1String("?FILESIZE")) {
        if (item.value != packageSize)
            throw PackageRefused(QStringLiteral(u"Die Erweiterung ist beschädigt oder unvollständig!"));
    } else if (d.startsWith(QLatin1String("?#SIZE="))) {
        bool ok = false;
        int needed = d.mid(7, 6).trimmed().toInt(&ok);
        if (!ok)
            needed = 100;
        if (FreeDiskKB(ProgramDir) < needed)
            throw PackageRefused(QStringLiteral(u"Nicht genug freier Speicherplatz (ca. %1MB erforderlich)!")
                                     .arg(needed / 1024));
    } else if (d == QLatin1String("?IGNORE")) {
        state.ignoreLibraries = true;
    }
}

// The item's bytes; a damaged stream names the item.
QByteArray itemBytes(const AddonPackageItem &item, const PackageState &state)
{
    try {
        return AddonPackageReader::FileBytes(item, state.file);
    } catch (const limits::LimitExceeded &) {
        throw;
    } catch (const FormatError &e) {
        throw itemFailed(item.name, e.message());
    }
}

void planRecordingsList(const AddonPackageItem &item, const PackageState &state, PackagePlan &plan)
{
    const QString text = fromCp1252(itemBytes(item, state));
    // Every line becomes a sorted insertion into the database.
    limits::checkText(text, state.file);
    QString prefix;
    if (state.id == QLatin1String("RECHT"))
        prefix = QStringLiteral(u"XR:\\");
    else if (state.id == QLatin1String("WIRTSCHAFT"))
        prefix = QStringLiteral(u"XW:\\");
    else
        prefix = QStringLiteral(u"XX:\\") + (state.id.isEmpty() ? QString() : state.id + u'\\');
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QString line = text.mid(pos, end - pos);
        if (end < text.size())
            end += (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1;
        pos = end;
        const qsizetype eq = line.indexOf(u'=');
        const QString spoken = eq < 0 ? line : line.left(eq);
        const QString file = (eq < 0 ? line : line.mid(eq + 1)).left(255);
        if (!spoken.trimmed().isEmpty())
            plan.recordings.append({spoken, prefix + file + QStringLiteral(".mp3")});
    }
    plan.recordingsList = true;
}

// A file item's name is one file of its folder: a name that reaches into other folders would put the
// file where the package does not say, past the folder checks of the item.
bool isPlainFileName(const QString &name)
{
    static const QRegularExpression folderParts(QStringLiteral(R"([\\/:])"));
    return !name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(folderParts);
}

void planFile(const AddonPackageItem &item, qint64 end, const PackageState &state, PackagePlan &plan)
{
    if (!isPlainFileName(item.name))
        throw itemFailed(item.name, QStringLiteral("Das ist kein Dateiname."));
    PlannedFile planned;
    planned.item = item;
    planned.end = end;
    try {
        planned.target = ResolveAddonTarget(item.folder, {ProgramDir, WaveDir, WaveExtDir});
        // Without a course recordings folder its files have nowhere to go.
        if (planned.target.folder.isEmpty())
            return;
        CheckAddonFile(planned.target, item.name);
    } catch (const FormatError &e) {
        throw itemFailed(item.name, e.message());
    }
    if (item.compressed && item.length > limits::inflatedBound())
        throw limits::LimitExceeded(limits::inflatesTooLarge(state.file));
    planned.file = planned.target.folder + item.name;
    planned.library =
        path::extensionOf(item.name).toLower() == QLatin1String(".asc") && !state.ignoreLibraries;
    // Only the add-on recordings folder has an alias ("XX:") that leads back to the file.
    if (state.autoWave && planned.target.waveX && item.compressed &&
        path::extensionOf(item.name) == QLatin1String(".mp3"))
        plan.recordings.append(
            {item.name.chopped(4), QStringLiteral(u"XX:\\") + planned.target.waveSub + item.name});
    plan.files.append(planned);
}

// Reads the whole package and checks every item against where it would go.
PackagePlan planPackage(AddonPackageReader &reader, PackageState &state)
{
    PackagePlan plan;
    while (!reader.AtEnd()) {
        const AddonPackageItem item = reader.Next();
        if (item.directive)
            handleDirective(item, reader.Size(), state);
        else if (item.name.right(6).toLower() == QLatin1String("db.txt"))
            planRecordingsList(item, state, plan);
        else
            planFile(item, reader.Position(), state, plan);
    }
    return plan;
}

// What an installation changed on disk, so that a package that fails part of the way can be taken
// back: the files it wrote (with what they replaced) and the folders it made.
class InstallJournal
{
public:
    // Creates the folder with every missing level.
    void makeFolders(const QString &folder)
    {
        QStringList missing;
        QString level = path::withoutTrailingBackslash(path::normalize(folder));
        while (!path::folderExists(level)) {
            missing.prepend(level);
            const QString parent = path::withoutTrailingBackslash(path::folderOf(level));
            if (parent.isEmpty() || parent == level)
                break;
            level = parent;
        }
        if (!path::createFolders(folder))
            throw FileError(QStringLiteral(u"%1 kann nicht angelegt werden.").arg(path::display(folder)));
        m_folders += missing;
    }

    void write(const QString &file, const QByteArray &bytes, const QDateTime &time)
    {
        const QString key = path::canonical(file);
        Written w{file, std::nullopt, std::nullopt};
        const bool first = !m_keys.contains(key);
        // What the file held before, to put back; a file that cannot be read is not written over.
        if (first && path::fileExists(file)) {
            w.old = files::read(file);
            w.oldTime = files::modified(file);
        }
        files::writeAtomic(file, bytes);
        if (first) {
            m_keys.insert(key);
            m_written.append(w);
        }
        // The file takes the package's time, so that a later package compares its files with this
        // one and not with the hour it was unpacked.
        files::setModified(file, time);
    }

    // Everything is kept: nothing to take back any more.
    void commit()
    {
        m_written.clear();
        m_folders.clear();
        m_keys.clear();
    }

    // Takes every change back, the last first; answers what could not be taken back.
    QStringList rollBack()
    {
        QStringList left;
        for (qsizetype i = m_written.size() - 1; i >= 0; --i) {
            const Written &w = m_written[i];
            if (w.old) {
                try {
                    files::writeAtomic(w.file, *w.old);
                    if (w.oldTime)
                        files::setModified(w.file, *w.oldTime);
                } catch (const FileError &e) {
                    left.append(e.message());
                }
            } else if (!path::removeFile(w.file)) {
                left.append(
                    QStringLiteral(u"Die Datei %1 kann nicht entfernt werden.").arg(path::display(w.file)));
            }
        }
        // Only empty folders go: whatever else was put there since stays.
        for (qsizetype i = m_folders.size() - 1; i >= 0; --i)
            path::removeFolder(m_folders[i]);
        commit();
        return left;
    }

private:
    struct Written
    {
        QString file;
        std::optional<QByteArray> old; // nothing: the file was new
        std::optional<QDateTime> oldTime;
    };
    QList<Written> m_written;
    QSet<QString> m_keys;  // the files written, as canonical paths
    QStringList m_folders; // created, outer ones first
};

void writeFiles(const PackagePlan &plan, const PackageState &state, qint64 size, InstallJournal &journal,
                InstallMonitor *monitor)
{
    for (const PlannedFile &f : plan.files) {
        // A file that is there in this or a newer version stays; recordings are always written.
        if (f.target.wave || !path::fileExists(f.file) || FileStamp(f.file) < f.item.stamp) {
            const QByteArray bytes = itemBytes(f.item, state);
            try {
                if (!path::folderExists(f.target.folder))
                    journal.makeFolders(f.target.folder);
                journal.write(f.file, bytes, fromDosStamp(f.item.stamp));
            } catch (const FileError &e) {
                throw itemFailed(f.item.name, e.message());
            }
        }
        if (monitor) {
            monitor->ShowProgress(int(f.end * 100 / qMax<qint64>(size, 1)));
            processPendingMessages();
        }
    }
}

// The dictionary as it was before a package's word lists, to put back when the package fails:
// entries are only added or given more meanings by a merge, never removed.
class DictionaryUndo
{
public:
    explicit DictionaryUndo(TXDatabase &database)
        : m_database(database), m_modified(database.Modified), m_current(database.Current),
          m_direction(database.Direction)
    {
        for (size_t d = 0; d < 2; ++d)
            for (const auto &e : database.Entries[d])
                m_meanings[d].insert(e.get(), e->Bedeutung);
    }

    void restore()
    {
        for (int d : {0, 1}) {
            m_database.Direction = d;
            auto &list = m_database.Entries[size_t(d)];
            for (int i = int(list.size()) - 1; i >= 0; --i) {
                TXDBEintrag *e = list[size_t(i)].get();
                const auto it = m_meanings[size_t(d)].constFind(e);
                if (it == m_meanings[size_t(d)].constEnd()) {
                    m_database.Current[size_t(d)] = i;
                    m_database.DeleteCurrent();
                } else if (e->Bedeutung != *it) {
                    e->Bedeutung = *it;
                }
            }
        }
        m_database.Modified = m_modified;
        m_database.Current = m_current;
        m_database.Direction = m_direction;
        m_database.Changed();
    }

private:
    TXDatabase &m_database;
    std::array<QHash<const TXDBEintrag *, QString>, 2> m_meanings;
    std::array<bool, 2> m_modified;
    std::array<int, 2> m_current;
    int m_direction;
};

// The package's word lists go into both dictionary directions, which are saved at once; one that
// cannot be read, or a dictionary that cannot be saved, leaves the dictionary as it was.
void mergeLibraries(const PackagePlan &plan)
{
    // The dictionary is loaded on its first use: only a package that brings a word list needs it.
    if (std::none_of(plan.files.begin(), plan.files.end(), [](const PlannedFile &f) { return f.library; }))
        return;
    TTrainerDatabase *database = trainerDatabase();
    if (!database)
        return;
    DictionaryUndo undo(*database);
    try {
        for (const PlannedFile &f : plan.files) {
            if (!f.library)
                continue;
            try {
                database->ImportWordList(f.file);
            } catch (const limits::LimitExceeded &) {
                throw;
            } catch (const Error &e) {
                throw itemFailed(
                    f.item.name,
                    QStringLiteral(u"Die Wörterliste kann nicht ins Wörterbuch übernommen werden. ") +
                        e.message());
            }
        }
        // A package recorded as installed is never offered again: a word list that did not reach the
        // dictionary files would be lost for good, so the package fails and comes again next time.
        QString why;
        if (!database->SaveBoth(&why))
            throw FileError(why.isEmpty() ? QStringLiteral(u"Das Wörterbuch konnte nicht gespeichert werden.")
                                          : why);
    } catch (...) {
        undo.restore();
        throw;
    }
}

void saveRecordings()
{
    QString why;
    if (WaveBase && !WaveBase->Save(&why))
        ShowMessageBox(RecordingsNotSaved + u'\r' + why, MB_ICONSTOP);
}

// The recordings go in last: a database that cannot be saved is told, and the package stays
// installed, since its files are all in place.
void enterRecordings(const PackagePlan &plan, const PackageState &state)
{
    if (!WaveBase)
        return;
    for (const auto &[text, file] : plan.recordings)
        WaveBase->Add(text, file);
    if (state.autoWave && WaveBase->FileName.isEmpty())
        WaveBase->FileName = ProgramDir + QStringLiteral("F_wx.qor");
    if (plan.recordingsList || state.autoWave)
        saveRecordings();
}

} // namespace

bool InstallPackage(const QString &FileName, InstallMonitor *Monitor)
{
    if (Monitor) {
        Monitor->ShowText(path::display(FileName) + QStringLiteral(" wird installiert..."));
        Monitor->ShowProgress(0);
    }
    QString failure;
    bool refused = false;
    InstallJournal journal;
    try {
        const QByteArray package = files::read(FileName);
        AddonPackageReader reader(package);
        if (!reader.ReadHeader())
            throw PackageRefused(QStringLiteral(u"Ungültige oder defekte Erweiterung!"));
        PackageState state;
        state.file = FileName;
        const PackagePlan plan = planPackage(reader, state);
        writeFiles(plan, state, reader.Size(), journal, Monitor);
        mergeLibraries(plan);
        journal.commit();
        enterRecordings(plan, state);
        if (state.id == QLatin1String("RECHT")) {
            RechtWaveDir = WaveExtDir + QStringLiteral(u"RECHT\\");
            WritePathSettings(PathRechtWaveDir);
        } else if (state.id == QLatin1String("WIRTSCHAFT")) {
            WirtschaftWaveDir = WaveExtDir + QStringLiteral(u"WIRTSCHAFT\\");
            WritePathSettings(PathWirtschaftWaveDir);
        }
        if (Monitor)
            Monitor->ShowProgress(100);
        return true;
    } catch (const PackageRefused &e) {
        failure = e.message();
        refused = true;
    } catch (const limits::LimitExceeded &e) {
        failure = e.message();
        refused = true;
    } catch (const Error &e) {
        // An item that cannot be installed, a damaged package, a file that cannot be read or
        // written: which one, and why.
        failure = InstallationFailed + u'\r' + e.message();
    } catch (const std::bad_alloc &) {
        failure = InstallationFailed + QStringLiteral(u"\rEs ist nicht genug Speicher frei.");
    }
    const QStringList left = journal.rollBack();
    if (!left.isEmpty())
        failure += QStringLiteral(u"\rNicht alles ließ sich zurücknehmen:\r") + left.join(u'\r');
    else if (!refused)
        failure += u'\r' + NothingInstalled;
    ShowMessageBox(failure, MB_ICONSTOP);
    return false;
}

void LoadInstalledExtensions()
{
    if (!InstalledExtensions)
        InstalledExtensions = new QStringList;
    InstalledExtensions->clear();
    const std::optional<QByteArray> bytes = files::tryRead(listFile());
    if (!bytes)
        return;
    // Written as UTF-8 when a package's name needs it.
    text::Encoding encoding = text::Encoding::Cp1252;
    bool decoded = true;
    const QString text = text::decode(*bytes, encoding, decoded);
    try {
        limits::checkText(text, listFile());
    } catch (const limits::LimitExceeded &e) {
        // Nothing counts as installed: the packages are offered again and the list written anew.
        ShowMessageBox(e.message(), MB_ICONSTOP);
        return;
    }
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (line.size() > 2 && IsPackageName(line))
            InstalledExtensions->append(line);
    }
}

bool SaveInstalledExtensions()
{
    if (!InstalledExtensions)
        return false;
    QString text;
    for (const QString &line : std::as_const(*InstalledExtensions))
        text += line + QStringLiteral("\r\n");
    try {
        // A name Windows-1252 cannot hold (or holds as bytes that read as UTF-8) would be listed
        // otherwise and never match its package, which would then be offered at every start.
        files::writeAtomic(listFile(),
                           text::encode(text, text::encodingToWrite(text, text::Encoding::Cp1252)));
        return true;
    } catch (const Error &) {
        return false;
    }
}

void InstallExtensions()
{
    // The main form's pages ask for the list through the special codes; it exists only when the
    // folder does, so the source answers the global as it stands.
    setInstalledExtensionsSource([] { return static_cast<const QStringList *>(InstalledExtensions); });
    const QString folder = ProgramDir + ExtensionsFolderName;
    if (ProgramDir.isEmpty() || !path::folderExists(folder))
        return;
    QStringList found;
    FindFiles(folder, &found, QStringLiteral(".qor"));
    LoadInstalledExtensions();
    QStringList packages;
    for (const QString &file : std::as_const(found)) {
        const QString name = path::fileNameOf(file);
        if (IsPackageName(name) && InstalledExtensionIndex(name) < 0)
            packages.append(file);
    }
    if (packages.isEmpty())
        return;
    const QString question =
        packages.size() == 1
            ? QStringLiteral(u"Es wurde 1 Erweiterung gefunden.\rSoll sie jetzt installiert werden?")
            : QStringLiteral(u"Es wurden %1 Erweiterungen gefunden.\rSollen sie jetzt installiert werden?")
                  .arg(packages.size());
    if (ShowMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    TIMonitor monitor;
    monitor.show();
    for (const QString &file : std::as_const(packages)) {
        // Two packages of one name in different folders: the first one installed stands for both.
        const QString name = path::fileNameOf(file);
        if (InstalledExtensionIndex(name) >= 0)
            continue;
        if (InstallPackage(file, &monitor))
            InstalledExtensions->append(name + u'\t' +
                                        currentClock().now().date().toString(QStringLiteral("dd.MM.yyyy")));
    }
    // A list that cannot be written only means the packages are offered again.
    SaveInstalledExtensions();
    monitor.close();
}

qint64 FreeDiskKB(const QString &Path)
{
    return freeDiskKB(Path);
}

quint32 FileStamp(const QString &File, QString *Text)
{
    const std::optional<QDateTime> time = files::modified(File);
    if (Text)
        *Text = time ? time->toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
    return time ? dosStamp(*time) : 0;
}
