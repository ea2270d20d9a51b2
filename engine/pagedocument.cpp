#include "engine/pagedocument.h"

#include "engine/baseservices.h"
#include "engine/mcicommand.h"
#include "engine/pagehost.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/filecache.h"
#include "platform/files.h"
#include "platform/mci.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <QMutex>
#include <climits>

namespace {

QMutex programFolderMutex;
QString programFolderOverride;

// "X:" or "\\server": a path that does not count from the page folder.
bool hasDrive(const QString &path)
{
    return (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) ||
           path.startsWith(QLatin1String("\\\\"));
}

// The folder without its last component; a drive's root stays as it is.
QString parentFolder(const QString &folder)
{
    QString chopped = folder.endsWith(u'\\') ? folder.chopped(1) : folder;
    qsizetype slash = chopped.lastIndexOf(u'\\');
    if (slash < 0)
        return folder;
    return chopped.left(slash + 1);
}

bool isCompressedPage(const QString &name)
{
    const QString ext = qor::path::extensionOf(name);
    return ext == QLatin1String(".hqor") || ext == QLatin1String(".rqol") || ext == QLatin1String(".htx") ||
           ext == QLatin1String(".rqo");
}

bool isDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The markup of page files read before, while the files stay as they were: pages come back all
// the time (every task of a round, the main page, the games' loops), and reading, inflating and
// converting a small page cost as much as laying it out and drawing it.
class PageTexts
{
public:
    QString Get(const QString &File, bool Compressed)
    {
        const QString key = Compressed ? QStringLiteral("z") + File : QStringLiteral("p") + File;
        const auto kept = m_texts.find(key);
        // A name that led to its file as written leads there while that file is there: looking at
        // the file directly saves resolving the name again.
        if (kept && kept->exact && m_texts.unchanged(key, *kept))
            return kept->value;
        const std::optional<qor::files::FileStamp> stamp = qor::files::stamp(File);
        if (stamp && kept && kept->describes(*stamp))
            return kept->value;
        // Stamped before it is read: a change in between makes the next look-up read it again.
        QString text = PageDocument::PageText(
            stamp ? qor::files::readNative(stamp->native) : qor::files::read(File), Compressed, File);
        if (stamp)
            m_texts.keep(key, {stamp, text, qor::path::fromNative(stamp->native) == File}, text.size() * 2);
        return text;
    }

private:
    qor::files::FileCache<QString> m_texts{qint64(32) * 1024 * 1024};
};

PageTexts &pageTexts()
{
    static PageTexts texts;
    return texts;
}

} // namespace

PageDocument::PageDocument(qor::PageHost *Host) : Host(Host), Tags(&DefaultTagTable())
{
    Title = QStringLiteral("ohne Titel");
    SpecialRect = QRect(0, 0, 80, 20);
    OwnExercises = std::make_unique<ExerciseLists>(*this);
    Exercises = OwnExercises.get();
}

QString PageDocument::ProgramFolder()
{
    QMutexLocker lock(&programFolderMutex);
    if (!programFolderOverride.isEmpty())
        return programFolderOverride;
    return qor::path::folderOf(qor::path::programFile());
}

void PageDocument::SetProgramFolder(const QString &Folder)
{
    QMutexLocker lock(&programFolderMutex);
    programFolderOverride = qor::path::withTrailingBackslash(Folder);
}

void PageDocument::SetAlias(const QString &Name, const QString &Value)
{
    if (!Aliases)
        Aliases = std::make_unique<TXAliasList>();
    Aliases->SetValue(Name, Value);
}

bool PageDocument::IsCondition(const QString &Name) const
{
    return Bedingung.contains(Name, Qt::CaseInsensitive);
}

void PageDocument::SetCondition(const QString &Name, bool On)
{
    for (qsizetype k = 0; k < Bedingung.size(); ++k) {
        if (Bedingung[k].compare(Name, Qt::CaseInsensitive) == 0) {
            if (!On)
                Bedingung.removeAt(k);
            return;
        }
    }
    if (On)
        Bedingung.append(Name);
}

void PageDocument::PushHistory(const QString &Entry)
{
    QString entry = Entry.isEmpty() ? XPath + XFile : Entry;
    if (History.isEmpty() || History.last() != entry)
        History.append(entry);
    // Going back reaches the last pages; a history of every page a long session showed would only
    // grow.
    if (History.size() > MaxHistory)
        History.removeFirst();
}

QString PageDocument::FindBadLink() const
{
    for (const tNamedArea &area : Links.Areas) {
        const QString link = Links.NameOf(area);
        if (link.isEmpty())
            return QStringLiteral("(leeres Ziel)");
        const QString written = link.left(link.indexOf(u'@') < 0 ? link.size() : link.indexOf(u'@'));
        // A hot spot ("@" and a hint) has no target to check; taken as a missing file it would
        // end the walk with an empty answer and hide the bad links after it.
        if (written.isEmpty())
            continue;
        QString target = written;
        if (target == QLatin1String("%"))
            target = QStringLiteral("§");
        if (target.startsWith(u'#')) {
            target = Aliases ? Aliases->Value(target) : QString();
            if (target.isEmpty())
                target = QStringLiteral("§");
        }
        if (target.startsWith(QStringLiteral("§[")) && !target.contains(u' ')) {
            qsizetype close = target.indexOf(u']');
            if (close >= 0)
                target = target.mid(close + 1);
        }
        if (target.startsWith(QStringLiteral("§")) || target.left(5) == QLatin1String("http:") ||
            target.startsWith(u'-'))
            continue;
        if (!qor::path::fileExists(ResolvePath(target)))
            return written;
    }
    return {};
}

QString PageDocument::ResolvePath(const QString &Target) const
{
    if (Target.isEmpty())
        return {};
    QString t = Target;
    bool star = t.startsWith(u'*');
    if (star)
        t.remove(0, 1);
    qsizetype at = t.indexOf(u'@');
    if (at >= 0)
        t.truncate(at);
    if (t.startsWith(QLatin1String("ex"))) {
        qsizetype file = t.indexOf(QLatin1String("file="));
        if (file < 0)
            return {};
        t = t.mid(file + 5);
        qsizetype blank = t.indexOf(u' ');
        if (blank >= 0)
            t.truncate(blank);
    }
    t.replace(u'/', u'\\');
    QString result;
    if (hasDrive(t)) {
        result = t;
    } else if (t.startsWith(u'\\')) {
        result = (XPath.endsWith(u'\\') ? XPath.chopped(1) : XPath) + t;
    } else if (t.startsWith(QLatin1String("..\\"))) {
        QString folder = XPath;
        while (t.startsWith(QLatin1String("..\\"))) {
            folder = parentFolder(folder);
            t.remove(0, 3);
        }
        result = folder + t;
    } else {
        result = XPath + t; // a "..\" further on is left to the file system
    }
    return star ? u'*' + result : result;
}

void PageDocument::SetXPath(const QString &Value)
{
    XPath = Value.isEmpty() ? ProgramFolder() : Value;
}

QString PageDocument::ReadPageFile(const QString &Name) const
{
    const QString file = hasDrive(Name) ? Name : XPath + Name;
    return pageTexts().Get(file, isCompressedPage(Name));
}

QString PageDocument::PageText(QByteArray Bytes, bool Compressed, const QString &File)
{
    if (Compressed) {
        try {
            Bytes = qor::zlib::inflate(Bytes, kMaxPageSize);
        } catch (const qor::FormatError &e) {
            throw qor::FormatError(QStringLiteral("Die Seite \"%1\" kann nicht gelesen werden: %2")
                                       .arg(qor::path::display(File), e.message()));
        }
    }
    if (!Bytes.endsWith('\r'))
        Bytes.append('\r');
    QString text = qor::fromCp1252(Bytes);
    text.append(QChar(0)); // the tokenizer stops at the first NUL
    return text;
}

bool PageDocument::LoadPageFile(const QString &Name, bool Show)
{
    QString text;
    try {
        text = ReadPageFile(Name);
    } catch (const qor::Error &e) {
        ShowMessageBox(e.message(), qor::MB_ICONEXCLAMATION);
        return false;
    }
    // Only a page to show can be an exercise set: an included set would clear the page that
    // includes it while that page is parsed, and a set including itself would never end.
    if (Show && qor::path::extensionOf(Name) == QLatin1String(".qor"))
        return ShowExerciseSet(text);
    if (Show) {
        ShowPageText(Name, text);
    } else {
        ParseMarkup(text, false);
    }
    return true;
}

void PageDocument::ShowPageText(const QString &, const QString &Text)
{
    ClearPage();
    BuildPage(Text);
}

void PageDocument::ClearPage()
{
    Title.clear();
    CheckBoxes.reset();
    ClickTarget.clear();
    ReturnTarget.clear();
    LastHint.clear();
    OnShowAction.clear();
    WaitInterval = 0; // leaving the page cancels its jump
    WaitTarget.clear();
    Lomo.reset();
    DestArea = QRect();
    SpecialRect = QRect(0, 0, 80, 20);
    NeedsOverlay = false;
    NamedColors.clear();
    Keys.reset();
    Links.Clear(false);
    m_firstRunArea = -1;
    m_runAreas.clear();
    Maps.Clear();
    Words.Clear();
    IfCondition.clear();
    Runs.Clear();
    LaidOut.Clear(); // an empty page draws nothing of the page before
    LineStarts.clear();
    Pictures.DropPageItems();
    Boxes.Clear();
    OwnExercises->Clear(); // buttons, INPUT, the recorder, answer fields, sentences, drag blocks
    InputName.clear();
    // An exercise item built again (after its multiple-choice answer) shows the same choices.
    if (!ExerciseItemShown)
        MultipleChoices.clear();
    AnswerCommand.clear();
    AnswerFieldHasFocus = false;
    Aliases.reset();
    Background = QImage();
    LayoutTop = 16;
    PageHeight = 0;
    Title = QStringLiteral("ohne Titel");
    RestoreDefaultColours();
    // A sound a link started ends with its page; most pages started none, and asking costs less
    // than the command.
    if (qor::mci::isOpen(QStringLiteral("welle")))
        SilentMci(QStringLiteral("close welle"));
    ++Generation;
}

void PageDocument::RestoreDefaultColours()
{
    ColorBGR = 0xFFFFFF;
    ColorTXT = 0x000000;
    LinkColor = 0x008000;
    GapColor = 0xFFFFFF;
    KlotzColor = 0xC0C0C0;
    SlotColor = 0x00FF00;
    McAn = 0x0000FF;
    McAus = 0x808080;
    DragAreaTop = 350;
}

void PageDocument::BuildPage(const QString *Text)
{
    if (Text)
        ParseMarkup(*Text, true);
    else
        DropRunAreas();
    LayoutPage();
    FixShapeHeights();
    AlignPictureLinks();
}

// --- value readers ----------------------------------------------------------------------------

QString PageDocument::ColourByName(QString Value) const
{
    // A chain of names that leads back to itself ends as white.
    for (int step = 0; step < 16; ++step) {
        if (Value.isEmpty() || Value.startsWith(u'#') || Value.startsWith(u'i') || Value.startsWith(u'?'))
            return Value;
        QString next;
        for (const QString &entry : NamedColors) {
            qsizetype eq = entry.indexOf(u'=');
            if (eq >= 0 && entry.left(eq).compare(Value, Qt::CaseInsensitive) == 0) {
                next = entry.mid(eq + 1);
                break;
            }
        }
        Value = next;
    }
    return {};
}

int PageDocument::ColourReader(QStringView Value)
{
    constexpr int kWhite = 0xFFFFFF;
    if (Value.isEmpty())
        return kWhite;
    // Most values are "#" and six ASCII digits: read where they stand, without a lower-cased copy.
    QStringView quick(Value);
    if (quick.startsWith(u'"'))
        quick = quick.mid(1);
    if (quick.endsWith(u'"'))
        quick.chop(1);
    if (quick.startsWith(u'#')) {
        const QStringView hex = quick.mid(1, 6);
        int rgb = 0;
        bool ascii = true;
        bool ok = !hex.isEmpty();
        for (QChar c : hex) {
            const char16_t u = c.unicode();
            ascii = ascii && u < 128;
            const char16_t lower = u >= 'A' && u <= 'Z' ? char16_t(u - 'A' + 'a') : u;
            if (lower >= '0' && lower <= '9')
                rgb = rgb * 16 + (lower - '0');
            else if (lower >= 'a' && lower <= 'f')
                rgb = rgb * 16 + (lower - 'a' + 10);
            else
                ok = false;
        }
        if (ascii)
            return ok ? ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16) : 0xFF0000;
    }
    QString v = Value.toString().toLower();
    if (v.startsWith(u'"'))
        v.remove(0, 1);
    if (v.endsWith(u'"'))
        v.chop(1);
    if (v == QLatin1String("random")) {
        int r = qor::random(6) * 51;
        int g = qor::random(6) * 51;
        int b = qor::random(6) * 51;
        return r | (g << 8) | (b << 16);
    }
    if (v.startsWith(u'$')) {
        const PageDocument &owner = HTMLChild && ParentPage ? *ParentPage : *this;
        v = owner.GetVariable(v.mid(1));
    }
    v = ColourByName(v);
    if (v.startsWith(u'?')) {
        int items = int(v.size() / 7);
        int pick = qor::random(items);
        v = u'#' + v.mid(1 + pick * 7, 6);
    }
    if (v.startsWith(u'#')) {
        QString hex = v.mid(1, 6);
        bool ok = !hex.isEmpty();
        for (QChar c : std::as_const(hex))
            ok = ok && ((c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f'));
        if (!ok)
            return 0xFF0000; // blue
        int rgb = hex.toInt(nullptr, 16);
        return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }
    if (v.startsWith(u'i')) {
        int n = 0;
        if (!ParseInteger(v.mid(1), n))
            n = 128;
        return int(quint32(kPaletteIndexColor) + quint32(n)); // wraps like the stored 32-bit value
    }
    return kWhite;
}

QString PageDocument::VariableReader(const QString &Value) const
{
    return Value.startsWith(u'$') ? GetVariable(Value.mid(1)) : Value;
}

std::array<int, 4> PageDocument::CoordsReader(QStringView Value) const
{
    QStringView all = Value;
    if (all.startsWith(u'"'))
        all = all.mid(1);
    if (all.endsWith(u'"'))
        all.chop(1);
    // Read where the value stands; only an alias makes a string.
    QString alias;
    if (all.startsWith(u'#') && Aliases) {
        const QString name = all.toString();
        if (Aliases->Contains(name)) {
            alias = Aliases->Value(name);
            all = alias;
        }
    }
    qsizetype start = 0; // of the next item; -1 when none is left
    std::array<int, 4> n;
    std::array<bool, 4> fromCentre = {false, false, false, false};
    for (int i = 0; i < 4; ++i) {
        QStringView item;
        if (start >= 0) {
            // A short list: a loop is cheaper than the search call.
            qsizetype comma = start;
            while (comma < all.size() && all[comma] != u',')
                ++comma;
            if (comma == all.size())
                comma = -1;
            item = TrimBlanks(all.mid(start, comma < 0 ? -1 : comma - start));
            start = comma < 0 ? -1 : comma + 1;
        }
        if (i < 2 && item.startsWith(u'*')) {
            fromCentre[i] = true;
            item = item.mid(1);
            if (!ParseInteger(item, n[i]))
                n[i] = 0;
        } else if (!ParseInteger(item, n[i])) {
            n[i] = kNoValue;
        }
    }
    // Numbers come from page markup: the sums are taken wide and clamped, never overflowed.
    auto clamped = [](qint64 v) { return int(qBound(qint64(INT_MIN), v, qint64(INT_MAX))); };
    const qint64 extent[2] = {Width, Height};
    std::array<int, 4> out;
    for (int i = 0; i < 2; ++i) {
        if (fromCentre[i])
            out[i] = clamped(extent[i] / 2 + n[i]);
        else if (n[i] < -10000)
            out[i] = clamped(extent[i] + n[i] % 10000);
        else
            out[i] = n[i];
    }
    for (int i = 2; i < 4; ++i)
        out[i] = n[i] < 1 && n[i] != kNoValue ? clamped(extent[i - 2] + n[i] - out[i - 2]) : n[i];
    return out;
}

quint8 PageDocument::CharsetFromName(const QString &Name)
{
    static const struct
    {
        const char *name;
        quint8 code;
    } kCharsets[] = {{"ANSI", 0},    {"ARABIC", 178},  {"BALTIC", 186}, {"DEFAULT", 1},   {"EASTEUROPE", 238},
                     {"GREEK", 161}, {"RUSSIAN", 204}, {"THAI", 222},   {"TURKISH", 162}, {"JAPANESE", 128}};
    for (const auto &c : kCharsets)
        if (Name == QLatin1String(c.name))
            return c.code;
    return 0;
}

QString PageDocument::PageNumberTarget(const QString &Target)
{
    const bool next = Target.startsWith(QLatin1String("!+"));
    qsizetype at = Target.indexOf(u'@');
    const QString hint = at >= 0 ? Target.mid(at) : QString();

    qsizetype dot = XFile.indexOf(u'.');
    if (dot < 0)
        dot = XFile.size();
    int number = 0;
    int digits = 0;
    if (dot >= 2 && isDigits(QStringView(XFile).mid(dot - 2, 2)))
        digits = 2;
    else if (dot >= 1 && isDigits(QStringView(XFile).mid(dot - 1, 1)))
        digits = 1;
    if (digits)
        number = XFile.mid(dot - digits, digits).toInt();
    number += next ? 1 : -1;
    QString numberText = QString::number(number);
    if (digits == 2 && numberText.size() == 1)
        numberText.prepend(u'0');

    const QString candidate = XPath + XFile.left(dot - digits) + numberText + XFile.mid(dot);
    const QString condition = next ? QStringLiteral("next") : QStringLiteral("prev");
    if (qor::path::fileExists(candidate)) {
        SetCondition(condition, true);
        return candidate + hint;
    }
    SetCondition(condition, false);
    return {};
}

void SplitList(const QString &Text, QStringList &List, const QString &Separator)
{
    QString text = Text;
    qsizetype at;
    while (!Separator.isEmpty() && (at = text.indexOf(Separator)) >= 0) {
        List.append(TrimBlanks(text.left(at)));
        qsizetype next = at + Separator.size();
        // Items are written "a; b": the blank goes with the separator, any other character stays.
        if (next < text.size() && text[next] == u' ')
            ++next;
        text = TrimBlanks(text.mid(next));
    }
    List.append(text);
}
