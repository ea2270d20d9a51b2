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
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/programsettings.h"
#include "trainer/dictionaryonfirstuse.h"
#include "trainer/imonitor.h"
#include "trainer/pagecodes.h"
#include "trainer/trainerdatabase.h"

#include <QRegularExpression>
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

// A package refused for a reason of its own, with the message for it.
class PackageRefused : public Error
{
public:
    using Error::Error;
};

// What the directives of the package in hand said.
struct PackageState
{
    QString file; // the package
    QString id;   // upper-cased, at most 20 characters
    bool autoWave = false;
    bool ignoreLibraries = false;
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

AddonPackageTarget targetFolder(const QString &stored)
{
    try {
        return ResolveAddonTarget(stored, {ProgramDir, WaveDir, WaveExtDir});
    } catch (const FormatError &e) {
        // A package that reaches out of its folders is refused with the reason, not as a failure.
        throw PackageRefused(e.message());
    }
}

void extractPackageFile(const AddonPackageItem &item, const AddonPackageTarget &target,
                        const PackageState &state)
{
    const QString &folder = target.folder;
    if (!path::folderExists(folder) && !path::createFolders(folder))
        throw FileError(QStringLiteral(u"%1 kann nicht angelegt werden.").arg(path::display(folder)));
    const QString file = folder + item.name;
    files::writeAtomic(file, AddonPackageReader::FileBytes(item, state.file));
    // The file takes the package's time, so that a later package compares its files with this one
    // and not with the hour it was unpacked.
    files::setModified(file, fromDosStamp(item.stamp));
    // Only the add-on recordings folder has an alias ("XX:") that leads back to the file.
    const bool registered = state.autoWave && path::extensionOf(item.name) == QLatin1String(".mp3");
    if (registered && item.compressed && target.waveX && WaveBase)
        WaveBase->Add(item.name.chopped(4), QStringLiteral(u"XX:\\") + target.waveSub + item.name);
}

void importPackageRecordings(const AddonPackageItem &item, const PackageState &state)
{
    const QString text = fromCp1252(AddonPackageReader::FileBytes(item, state.file));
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
        if (!spoken.trimmed().isEmpty() && WaveBase)
            WaveBase->Add(spoken, prefix + file + QStringLiteral(".mp3"));
    }
}

void saveRecordings()
{
    QString why;
    if (WaveBase && !WaveBase->Save(&why))
        ShowMessageBox(RecordingsNotSaved + u'\r' + why, MB_ICONSTOP);
}

// A library is merged into both dictionary directions, which are saved at once.
void mergeLibrary(const QString &file)
{
    TTrainerDatabase *database = trainerDatabase();
    if (!database)
        return;
    database->ImportWordList(file);
    // A package recorded as installed is never offered again: a word list that did not reach the
    // dictionary files would be lost for good, so the package fails and comes again next time.
    QString why;
    if (!database->SaveBoth(&why))
        throw FileError(why.isEmpty() ? QStringLiteral(u"Das Wörterbuch konnte nicht gespeichert werden.")
                                      : why);
}

// A file item's name is one file of its folder: a name that reaches into other folders would put the
// file where the package does not say, past the folder checks of the item.
bool isPlainFileName(const QString &name)
{
    static const QRegularExpression folderParts(QStringLiteral(R"([\\/:])"));
    return !name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(folderParts);
}

void installItems(AddonPackageReader &reader, PackageState &state, InstallMonitor *monitor)
{
    while (!reader.AtEnd()) {
        const AddonPackageItem item = reader.Next();
        if (item.directive) {
            handleDirective(item, reader.Size(), state);
        } else if (item.name.right(6).toLower() == QLatin1String("db.txt")) {
            importPackageRecordings(item, state);
            saveRecordings();
        } else {
            if (!isPlainFileName(item.name))
                throw FormatError(QStringLiteral(u"„%1“ ist kein Dateiname.").arg(item.name));
            const AddonPackageTarget target = targetFolder(item.folder);
            if (!target.folder.isEmpty()) {
                const QString file = target.folder + item.name;
                // A file that is there in this or a newer version stays (the reader has moved past
                // the item's data either way); recordings are always written.
                if (target.wave || !path::fileExists(file) || FileStamp(file) < item.stamp)
                    extractPackageFile(item, target, state);
                if (path::extensionOf(item.name).toLower() == QLatin1String(".asc") && !state.ignoreLibraries)
                    mergeLibrary(file);
            }
        }
        if (monitor) {
            monitor->ShowProgress(int(reader.Position() * 100 / qMax<qint64>(reader.Size(), 1)));
            processPendingMessages();
        }
    }
}

} // namespace

bool InstallPackage(const QString &FileName, InstallMonitor *Monitor)
{
    if (Monitor) {
        Monitor->ShowText(path::display(FileName) + QStringLiteral(" wird installiert..."));
        Monitor->ShowProgress(0);
    }
    QString failure = InstallationFailed;
    try {
        const QByteArray package = files::read(FileName);
        AddonPackageReader reader(package);
        if (!reader.ReadHeader())
            throw PackageRefused(QStringLiteral(u"Ungültige oder defekte Erweiterung!"));
        PackageState state;
        state.file = FileName;
        installItems(reader, state, Monitor);
        if (state.autoWave && WaveBase) {
            if (WaveBase->FileName.isEmpty())
                WaveBase->FileName = ProgramDir + QStringLiteral("F_wx.qor");
            saveRecordings();
        }
        if (state.id == QLatin1String("RECHT")) {
            RechtWaveDir = WaveExtDir + QStringLiteral(u"RECHT\\");
            WritePathSettings(PathRechtWaveDir);
        } else if (state.id == QLatin1String("WIRTSCHAFT")) {
            WirtschaftWaveDir = WaveExtDir + QStringLiteral(u"WIRTSCHAFT\\");
            WritePathSettings(PathWirtschaftWaveDir);
        }
        return true;
    } catch (const PackageRefused &e) {
        failure = e.message();
    } catch (const limits::LimitExceeded &e) {
        failure = e.message();
    } catch (const FileError &e) {
        // A file that cannot be read or written: which one, and why.
        failure = InstallationFailed + u'\r' + e.message();
    } catch (const Error &) {
    } catch (const std::bad_alloc &) {
    }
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
    const QString text = fromCp1252(*bytes);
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
        files::writeAtomic(listFile(), toCp1252(text));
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
