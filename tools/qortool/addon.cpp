// addon: an add-on package from a folder that mirrors where its files go.
#include "tools/qortool/commands.h"

#include "coursedata/addonpackage.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <cstdio>

namespace {

// Builds one package file from a folder tree in two passes. The first lists the files with the
// target folder each will be stored under and loads their contents into memory; the second writes
// the directives and then adds the files. They are separate because the size directive goes in
// ahead of the files and by default needs the total of all contents. The output file is written
// last, so an error on the way ends the command before a package appears.
struct AddonOptions
{
    QString id;
    bool autoWave = false;
    bool ignoreLibraries = false;
    bool plain = false;
    bool sources = false;
    int sizeKB = -1; // -1: the unpacked size
};

// Only path is opened; the extension of relative decides how a source file is converted.
// PROGRAMM\Kurs\a.htx gives the relative name Kurs\a.htx and the folder <PROGRAMM>Kurs\.
struct AddonFile
{
    QString path;     // Windows form
    QString relative; // below its top folder, "\"-separated
    QString folder;   // the target folder as the package stores it
};

// The files below a folder, subfolders included, in name order.
void collect(const QString &folder, const QString &relative, const QString &target, QList<AddonFile> &out)
{
    for (const qor::path::Entry &e : qor::path::list(folder)) {
        if (e.folder) {
            // The three prefixes grow in step, and the backslash is added here because a file's
            // name is appended to them without a separator.
            collect(folder + e.name + u'\\', relative + e.name + u'\\', target + e.name + u'\\', out);
        } else {
            out.append({folder + e.name, relative + e.name, target});
        }
    }
}

// The top folders PROGRAMM, WAVE and WAVEX stand for the three target folders; "db.txt" beside them
// is the list of recordings.
int addon(const QStringList &args)
{
    AddonOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option with a value matches only while another argument follows, so a trailing --id
        // falls through to the unknown option error. The value is consumed unchecked, even if it
        // starts with "--".
        if (a == QLatin1String("--id") && i + 1 < args.size())
            options.id = args[++i];
        else if (a == QLatin1String("--size") && i + 1 < args.size())
            options.sizeKB = args[++i].toInt();
        else if (a == QLatin1String("--autowave"))
            options.autoWave = true;
        else if (a == QLatin1String("--ignore"))
            options.ignoreLibraries = true;
        else if (a == QLatin1String("--plain"))
            options.plain = true;
        else if (a == QLatin1String("--sources"))
            options.sources = true;
        else if (a.startsWith(QLatin1String("--")))
            return fail(QStringLiteral("unknown option %1").arg(a));
        else
            positional.append(a);
    }
    if (positional.size() != 2)
        return fail(
            QStringLiteral("usage: addon FOLDER OUT.qor [--id NAME] [--autowave] [--ignore] [--size KB] "
                           "[--plain] [--sources]"));
    const QString root = qor::path::withTrailingBackslash(internalPath(positional[0]));
    if (!qor::path::folderExists(root))
        return fail(QStringLiteral("%1 is no folder").arg(positional[0]));

    QList<AddonFile> files;
    // The top level is strict: a stray name ends the run instead of being left out silently.
    // Folder names match in any case but are stored in capitals, so "wave" becomes <WAVE>.
    for (const qor::path::Entry &e : qor::path::list(root)) {
        const QString upper = e.name.toUpper();
        if (e.folder && (upper == QLatin1String("PROGRAMM") || upper == QLatin1String("WAVE") ||
                         upper == QLatin1String("WAVEX")))
            collect(root + e.name + u'\\', QString(), u'<' + upper + u'>', files);
        else if (!e.folder && e.name.compare(QLatin1String("db.txt"), Qt::CaseInsensitive) == 0)
            files.append({root + e.name, e.name, QStringLiteral("<PROGRAMM>")});
        else if (!(options.sources && e.name == QLatin1String("README.md")))
            return fail(
                QStringLiteral("%1: only PROGRAMM\\, WAVE\\, WAVEX\\ and db.txt belong here").arg(e.name));
    }

    // In the sources a README.md only keeps its folder.
    if (options.sources)
        files.removeIf(
            [](const AddonFile &f) { return qor::path::fileNameOf(f.path) == QLatin1String("README.md"); });

    // Runs parallel to files: contents[i] belongs to files[i], so the list must not change from
    // here on.
    QList<QByteArray> contents;
    qint64 total = 0;
    for (const AddonFile &f : std::as_const(files)) {
        QByteArray bytes = qor::files::read(f.path);
        // Conversion comes before the sum, so the total counts the bytes handed to the writer, not
        // those of the source file.
        if (options.sources)
            bytes = courseFileBytes(bytes, f.relative);
        total += bytes.size();
        contents.append(bytes);
    }

    qor::AddonPackageWriter writer;
    writer.AddDirective(QStringLiteral("?#PRG=QOR_F"));
    if (!options.id.isEmpty())
        writer.AddDirective(QStringLiteral("?#ID=") + options.id);
    if (options.autoWave)
        writer.AddDirective(QStringLiteral("?#AUTOWAVE"));
    if (options.ignoreLibraries)
        writer.AddDirective(QStringLiteral("?IGNORE"));
    // Six digits at most: the installer reads no more.
    const qint64 sizeKB = options.sizeKB >= 0 ? options.sizeKB : total / 1024 + 1;
    // Without --size, 2500 bytes give 2500 / 1024 + 1 = 3, and a package without content gives 1,
    // never 0.
    writer.AddDirective(QStringLiteral("?#SIZE=%1").arg(qMin<qint64>(sizeKB, 999999)));
    writer.AddFileSizeDirective();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const AddonFile &f = files[i];
        // A file whose modification time cannot be had is still packed, with the stamp 0.
        const std::optional<QDateTime> time = qor::files::modified(f.path);
        writer.AddFile(qor::path::fileNameOf(f.path), f.folder, contents[i], time ? qor::dosStamp(*time) : 0,
                       !options.plain);
    }
    qor::files::writeAtomic(internalPath(positional[1]), writer.Finish());
    std::printf("qortool: %lld file(s) in %s\n", static_cast<long long>(files.size()),
                qUtf8Printable(positional[1]));
    return 0;
}

} // namespace

// The guard around the command turns a qor::Error from reading, converting or writing into a
// message and exit code 1.
QList<QortoolCommand> addonCommands()
{
    return {
        {QStringLiteral("addon"),
         QStringLiteral(
             "addon FOLDER OUT.qor [--id NAME] [--autowave] [--ignore] [--size KB] [--plain] [--sources]\n"
             "      an add-on package: FOLDER holds PROGRAMM\\, WAVE\\, WAVEX\\ and db.txt"),
         guardedCommand(addon)},
    };
}
