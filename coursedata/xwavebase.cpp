/*
 * Keeps spoken texts and their sound files in a list, searches it by halves and moves it to and
 * from a compressed file. Find supplies the positions on which Add, Lookup and resort depend, and
 * Duplicates decides what a match means. Loading runs from the file through inflating and
 * ReadPairs to Add; saving takes Items through Pairs and deflating to an atomic write. The editing
 * methods work on the entry at index Current, set Modified and call Changed, which hands the
 * object to OnChange. SavedName carries the result of SaveWithDialog to the destructor.
 */
#include "coursedata/xwavebase.h"

#include "coursedata/collation.h"
#include "coursedata/coursemessage.h"
#include "coursedata/folders.h"
#include "coursedata/nulfields.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/registry.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <algorithm>

TXWaveBase *WaveBase = nullptr;
TXWaveBase *WaveBase2 = nullptr;

namespace {

const QString kDirectoriesKey = QStringLiteral("Software\\qor\\qor französisch\\5\\Verzeichnisse");

} // namespace

TXWaveBase::TXWaveBase() = default;

TXWaveBase::~TXWaveBase()
{
    // SaveWithDialog empties SavedName at its start and fills it after a successful write, so a
    // failed or abandoned save leaves the registry value as it was.
    if (RememberSavedName && !SavedName.isEmpty())
        qor::Registry::currentUser().writeString(kDirectoriesKey, QStringLiteral("Datenbank3"),
                                                 StoredPath(SavedName));
}

void TXWaveBase::Changed()
{
    if (OnChange)
        OnChange(this);
}

// Only the entries go: Current, FileName and Modified stay, and Changed is not called. GetText and
// GetDatei check the range, so an index left past the end gives empty strings.
void TXWaveBase::Clear()
{
    Items.clear();
}

// Trims the text because it is the search key; the path is kept as given.
TXWave TXWaveBase::NewEntry(const QString &text, const QString &path)
{
    return TXWave{text.trimmed(), path};
}

// Binary search; it needs Items in compareText order. Without a match, index is the place for
// inserting the text: in a, c, e a search for d looks at c, then at e, and ends with lo = 2. An
// empty list gives index 0 and false.
bool TXWaveBase::Find(const QString &text, int &index) const
{
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = qor::compareText(Items[mid].Text, text);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With hi already at mid - 1, this ends the loop on the match just found. With
                // Duplicates 1 the search goes on to the left instead, so index ends on the first
                // of several equal texts.
                if (Duplicates != 1)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TXWaveBase::Add(const QString &text, const QString &path)
{
    TXWave wave = NewEntry(text, path);
    // An unsorted list grows at its end, and Duplicates has no effect on it.
    if (!Sorted) {
        Items.append(wave);
        return Count() - 1;
    }
    int index = 0;
    if (Find(wave.Text, index)) {
        if (Duplicates == 0)
            return index;
        if (Duplicates == 2) {
            Items[index].Datei = path;
            return index;
        }
    }
    // Reached without a match, or with Duplicates 1; in that case the new entry goes in front of
    // its equals.
    Items.insert(index, wave);
    return index;
}

// Tries the exact text, then looser forms, and leaves path empty if none fits.
void TXWaveBase::Lookup(const QString &text, bool ExactOnly, QString &path) const
{
    path.clear();
    if (text.isEmpty())
        return;
    int index = 0;
    if (Find(text, index)) {
        path = Items[index].Datei;
        return;
    }
    // Brackets are dropped but their content stays: "(sich) freuen" is also found as "sich
    // freuen".
    QString bare = text;
    bare.remove(u'(').remove(u')');
    if (Find(bare, index)) {
        path = Items[index].Datei;
        return;
    }
    if (ExactOnly)
        return;
    // Last resort, a scan from the front: "Bank" finds "Bank (Geld)" or "Bank, die". The whole
    // list is tried with the bracket before the comma gets its turn, and the first hit wins.
    for (const QString &tail : {QStringLiteral(" ("), QStringLiteral(", ")}) {
        const QString prefix = text + tail;
        for (const TXWave &w : Items) {
            if (w.Text.startsWith(prefix)) {
                path = w.Datei;
                return;
            }
        }
    }
}

void TXWaveBase::SeekText(const QString &text)
{
    if (Items.isEmpty() && !text.isEmpty())
        return;
    int i = 0;
    if (!text.isEmpty()) {
        // Stops at the first entry not less than the text, or at the last entry when all are less,
        // so Current stays a valid index.
        while (i < Count() - 1 && qor::textLess(Items[i].Text, text))
            ++i;
    }
    Current = i;
    Changed();
}

QString TXWaveBase::GetText() const
{
    return Current >= 0 && Current < Count() ? Items[Current].Text : QString();
}

QString TXWaveBase::GetDatei() const
{
    return Current >= 0 && Current < Count() ? Items[Current].Datei : QString();
}

// The entry is taken out before the search, because its changed text would break the order Find
// needs. In a, c, e with a changed to d, the search runs over c, e, gives 1, and the list becomes
// c, d, e.
int TXWaveBase::resort(int i)
{
    TXWave wave = Items.takeAt(i);
    int index = 0;
    const quint8 keep = Duplicates;
    Duplicates = 1; // the first place among equal texts
    Find(wave.Text, index);
    Duplicates = keep;
    Items.insert(index, wave);
    return index;
}

void TXWaveBase::SetText(const QString &text)
{
    if (Current >= 0 && Current < Count()) {
        Items[Current].Text = text;
        // Lookups search by halves: an entry whose text changed must move to its place.
        if (Sorted)
            Current = resort(Current);
    }
    Modified = true;
    Changed();
}

void TXWaveBase::SetDatei(const QString &path)
{
    if (Current >= 0 && Current < Count())
        Items[Current].Datei = path;
    Modified = true;
    Changed();
}

bool TXWaveBase::CurrentComplete() const
{
    // An empty list is answered without a message, as there is no entry to complain about.
    if (Items.isEmpty())
        return false;
    if (!GetText().isEmpty() && !GetDatei().isEmpty())
        return true;
    qor::courseMessage(QStringLiteral("Der aktuelle Eintrag ist nicht vollständig!"));
    return false;
}

void TXWaveBase::InsertNew()
{
    // The new entry has no text yet, which sorts first: it goes to that place, not to Current,
    // so that the list stays sorted.
    int index = qBound(0, Current, Count());
    // The path starts as ".wav", so it is the empty text that makes CurrentComplete refuse an
    // untouched new entry.
    if (Sorted) {
        Items.insert(index, TXWave{QString(), QStringLiteral(".wav")});
        index = resort(index);
    } else {
        Items.insert(index, TXWave{QString(), QStringLiteral(".wav")});
    }
    Current = index;
    Modified = true;
    Changed();
}

void TXWaveBase::DeleteCurrent()
{
    if (Current >= 0 && Current < Count()) {
        Items.removeAt(Current);
        // After the last entry is removed, Current steps back to the new last one; in a list now
        // empty it stays 0.
        if (Current == Count() && Current > 0)
            --Current;
    }
    Modified = true;
    Changed();
}

void TXWaveBase::First()
{
    Current = 0;
    Changed();
}

void TXWaveBase::Last()
{
    // This is -1 for an empty list; the getters and InsertNew's qBound allow for it.
    Current = Count() - 1;
    Changed();
}

void TXWaveBase::Next()
{
    if (Current + 1 < Count()) {
        ++Current;
        Changed();
    }
}

void TXWaveBase::Prior()
{
    if (Current > 0) {
        --Current;
        Changed();
    }
}

// Equal texts keep their order among themselves. Current remains the same position, which may hold
// another entry afterwards.
void TXWaveBase::Sort()
{
    if (Count() > 1)
        std::stable_sort(Items.begin(), Items.end(),
                         [](const TXWave &a, const TXWave &b) { return qor::textLess(a.Text, b.Text); });
    Modified = true;
    Changed();
}

bool TXWaveBase::HasPathPrefix(const QString &folder) const
{
    // An empty prefix would match every path.
    if (folder.isEmpty())
        return false;
    return std::any_of(Items.begin(), Items.end(),
                       [&](const TXWave &w) { return qor::startsWithText(w.Datei, folder); });
}

int TXWaveBase::ReplaceByUserAlias(const QString &folder)
{
    if (folder.isEmpty())
        return 0;
    // The folder must end with a backslash: for "C:\Takes\" (9 characters), "C:\Takes\a.wav" is
    // cut from index 8 and becomes "XU:\a.wav". Texts are untouched, so the sort order holds.
    int changed = 0;
    for (TXWave &w : Items) {
        if (qor::startsWithText(w.Datei, folder)) {
            // From the folder's last character (its backslash) on: "XU:\" + the rest. The whole
            // rest is kept; cutting it short would break the path.
            w.Datei = QStringLiteral("XU:") + w.Datei.mid(folder.size() - 1);
            ++changed;
        }
    }
    Modified = true;
    return changed;
}

// Adds to the entries already present. FileName is set by the first successful load only, so later
// files can be merged in while saves still go to the first.
void TXWaveBase::LoadFromFile(const QString &name)
{
    try {
        ReadCompressed(name);
        if (FileName.isEmpty())
            FileName = name;
    } catch (const qor::Error &e) {
        // The file name is not taken over: a later save must not overwrite the unread file.
        qor::courseMessage(QStringLiteral("Fehler beim Laden von %1!\n").arg(qor::path::display(name)) +
                               qor::files::loadFailure(name, e),
                           qor::MB_ICONSTOP);
    }
    Modified = false;
    Changed();
}

void TXWaveBase::ReadCompressed(const QString &name)
{
    ReadPairs(qor::limits::inflateFile(qor::files::read(name), name), name);
}

void TXWaveBase::ReadPairs(QByteArrayView data, const QString &file)
{
    // Read aside first: a file past a bound adds nothing.
    QList<std::pair<QByteArrayView, QByteArrayView>> pairs;
    qor::NulFieldReader fields(data);
    while (!fields.atEnd()) {
        bool ended = false;
        const QByteArrayView text = fields.next(&ended);
        // A text with nothing behind it ends the reading, but the pairs before it are kept.
        if (!ended || fields.atEnd())
            break; // a text without its path
        const QByteArrayView path = fields.next();
        qor::limits::checkEntries(pairs.size() + 1, file);
        qor::limits::checkField(qMax(text.size(), path.size()), file);
        pairs.append({text, path});
    }
    // Add applies Duplicates here too: with 0, an entry loaded earlier wins over a later one with
    // the same text.
    for (const auto &[text, path] : std::as_const(pairs))
        Add(qor::fromCp1252(text), qor::fromCp1252(path));
}

QByteArray TXWaveBase::Pairs() const
{
    QByteArray data;
    for (const TXWave &w : Items) {
        qor::appendNulField(data, w.Text);
        qor::appendNulField(data, w.Datei);
    }
    return data;
}

// The result is always true; a failure leaves as an exception, which callers must catch.
bool TXWaveBase::WriteCompressed(const QString &name) const
{
    qor::files::writeAtomic(name, qor::zlib::deflate(Pairs(), 1), qor::files::ReadOnly::Clear);
    return true;
}

bool TXWaveBase::Save(QString *Failure)
{
    // Sort sets Modified, so the flag may be cleared only after the write.
    Sort();
    try {
        WriteCompressed(FileName);
    } catch (const qor::Error &e) {
        if (Failure)
            *Failure = e.message();
        return false; // still modified: the changes are not on disk
    }
    Modified = false;
    return true;
}

// Answering no leaves Modified set, so a later call asks again.
void TXWaveBase::SaveIfModified()
{
    if (!Modified || ReadOnlyMode)
        return;
    if (qor::courseMessage(QStringLiteral("Die Datenbank für die Sprachaufnahmen wurde verändert.\n"
                                          "Sollen diese Veränderungen gespeichert werden?"),
                           qor::MB_YESNO | qor::MB_ICONQUESTION) == qor::IDNO)
        return;
    Sort();
    SaveWithDialog();
}

void TXWaveBase::SaveWithDialog()
{
    SavedName.clear();
    QString name = FileName;
    if (!Modified)
        return;
    // Each round tries one name; success, a refusal or a cancelled dialog ends the loop. An empty
    // name skips the write and goes straight to the question. FileName changes only once a write
    // has succeeded.
    for (;;) {
        QString why; // the failure's file and reason, on a line of its own
        if (!name.isEmpty()) {
            try {
                WriteCompressed(name);
                FileName = name;
                SavedName = name;
                Modified = false;
                qor::courseMessage(
                    QStringLiteral("Die Datenbank für die Sprachaufnahmen wurde erfolgreich gespeichert."),
                    qor::MB_ICONINFORMATION);
                return;
            } catch (const qor::Error &e) {
                why = e.message() + u'\n';
            }
        }
        if (qor::courseMessage(
                QStringLiteral("Die Datenbank für die Sprachaufnahmen konnte nicht gespeichert "
                               "werden. \n%1Soll sie an einem anderen Ort gespeichert werden?\n\n"
                               "Achtung: Bei Nein gehen alle Veränderungen verloren.")
                    .arg(why),
                qor::MB_YESNO | qor::MB_ICONQUESTION) == qor::IDNO)
            return;
        qor::FileDialogOptions options;
        options.title = QStringLiteral("Datenbank für die Sprachaufnahmen speichern");
        options.fileName = qor::path::fileNameOf(name);
        options.initialFolder = qor::path::folderOf(name);
        options.filter = QStringLiteral("QOR Datenbank (*.qor)|*.qor");
        options.overwritePrompt = true;
        std::optional<QString> chosen = qor::ui().saveFile(options);
        if (!chosen)
            return;
        name = *chosen;
        // A name typed without an extension gets one: "takes" becomes "takes.qor".
        if (qor::path::extensionOf(name).isEmpty())
            name += QStringLiteral(".qor");
    }
}
