// The tokenizer: page markup (words, blanks, tags and "$[name]" references) into formatted runs.
#include "engine/pagedocument.h"
#include "engine/pagehost.h"

#include <vector>

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// A text the parse works in: the page, a variable's value or generated markup. It ends at its first
// NUL, as the page buffer did.
struct Frame
{
    QString text;
    qsizetype pos = 0;
    qsizetype end = 0;

    explicit Frame(QString t) : text(std::move(t))
    {
        end = text.indexOf(QChar(0));
        if (end < 0)
            end = text.size();
    }
    QChar at(qsizetype i) const { return i < end ? text[i] : QChar(0); }
    // Read through a const text: the page's text is shared with the caller, and a write access
    // would copy all of it.
    QChar charAt(qsizetype i) const { return text[i]; }
    QChar current() const { return at(pos); }
    bool atEnd() const { return pos >= end; }
    bool tagStartsAt(qsizetype i) const { return at(i) == u'<' && at(i + 1) != u'<'; }
};

class Tokenizer
{
public:
    Tokenizer(PageDocument &page, const QString &text) : m_page(page), m_frame(text) {}

    void run(bool reset)
    {
        m_tagFormat = tHTML_format();
        if (reset)
            m_page.CurrentFormat = m_tagFormat;
        m_page.SkipMode = false;
        m_page.TitleCapture = false;
        for (;;) {
            if (m_frame.atEnd() && !popFrame())
                return;
            if (m_page.SkipMode && !m_frame.tagStartsAt(m_frame.pos)) {
                skipText();
                continue;
            }
            const QChar c = m_frame.current();
            if (c == u'$' && substitutionAllowed()) {
                substitute();
            } else if (m_frame.tagStartsAt(m_frame.pos)) {
                if (!tag())
                    return;
            } else if (c.unicode() > 32) {
                word();
            } else {
                blank();
            }
        }
    }

private:
    // Back in the innermost text that still has characters; false when none is left.
    bool popFrame()
    {
        while (m_frame.atEnd()) {
            if (m_stack.empty())
                return false;
            m_frame = std::move(m_stack.back());
            m_stack.pop_back();
        }
        return true;
    }

    void pushFrame(const QString &text)
    {
        m_stack.push_back(std::move(m_frame));
        m_frame = Frame(text);
    }

    // A value that refers to itself, directly or in a cycle, would be substituted for ever: past a
    // depth (or a number of substitutions per page) the reference shows as it is written.
    bool substitutionAllowed() const
    {
        return int(m_stack.size()) < PageDocument::kMaxSubstitutionDepth &&
               m_substitutions < PageDocument::kMaxSubstitutions;
    }

    void substitute()
    {
        // "$" and the character after it (normally "["), then the name up to "]".
        qsizetype start = qMin(m_frame.pos + 2, m_frame.end);
        qsizetype close = m_frame.text.indexOf(u']', start);
        if (close < 0 || close >= m_frame.end)
            close = m_frame.end;
        const QString name = m_frame.text.mid(start, close - start);
        m_frame.pos = qMin(close + 1, m_frame.end);

        static const QString kUndefined = QStringLiteral("[undefined]");
        QString value = m_page.Variables.Value(name, kUndefined);
        qor::PageHost *host = m_page.Host;
        if (host && host->hasSpecialCode() && !value.isEmpty()) {
            if (value == kUndefined) {
                value = name;
                host->specialCode(value);
            } else if (value.startsWith(u'#')) {
                host->specialCode(value);
            }
        }
        if (!value.isEmpty()) {
            ++m_substitutions;
            pushFrame(value);
        }
    }

    // False when the tag has no ">": the parse ends there.
    bool tag()
    {
        qsizetype close = m_frame.text.indexOf(u'>', m_frame.pos + 1);
        if (close < 0 || close >= m_frame.end)
            return false;
        // The frame's text stays unchanged while the tag runs: the tag is read where it stands.
        const QStringView tagText = QStringView(m_frame.text).mid(m_frame.pos + 1, close - m_frame.pos - 1);
        m_frame.pos = close + 1;

        if (m_pendingBlank && !m_blankFormatKept) {
            m_pendingBlankFormat = m_tagFormat;
            m_blankFormatKept = true;
        }
        QString pictureSource;
        QString generated;
        int x = 0;
        m_page.ParseTag(tagText, m_tagFormat, pictureSource, x, generated);
        if (m_page.SkipMode)
            return true;
        if (!m_tagFormat.MapName.isEmpty()) {
            m_mapName = m_tagFormat.MapName;
            m_tagFormat.MapName.clear();
        }
        if (!pictureSource.isEmpty()) {
            emitPendingBlank();
            m_page.AddPictureRun(pictureSource, m_tagFormat, m_mapName);
            m_mapName.clear();
        }
        m_page.CurrentFormat = m_tagFormat;
        if (x != 0)
            m_pendingX = x;
        if (!generated.isEmpty())
            pushFrame(generated);
        return true;
    }

    // In skip mode the text up to the next tag is passed over; with title capture it is the title.
    void skipText()
    {
        qsizetype i = m_frame.pos;
        while (i < m_frame.end && !m_frame.tagStartsAt(i))
            ++i;
        if (m_page.TitleCapture)
            m_page.Title = m_frame.text.mid(m_frame.pos, i - m_frame.pos);
        m_frame.pos = i;
    }

    void word()
    {
        qsizetype start = m_frame.pos;
        if (m_frame.current() == u'<')
            ++start; // "<<" stands for one "<"
        qsizetype i = start + 1;
        // Whether the word holds an entity, noted on the way: few do.
        bool ampersand = start < m_frame.end && m_frame.charAt(start) == u'&';
        if (m_tagFormat.ExerciseIndex != -1) {
            // A gap's text is one run, blanks included.
            for (; i < m_frame.end && m_frame.charAt(i) != u'<'; ++i)
                ampersand = ampersand || m_frame.charAt(i) == u'&';
        } else {
            for (; i < m_frame.end && m_frame.charAt(i).unicode() > 32 && m_frame.charAt(i) != u'<'; ++i)
                ampersand = ampersand || m_frame.charAt(i) == u'&';
        }
        i = qMin(i, m_frame.end);
        QString text = m_frame.text.mid(start, i - start);
        m_frame.pos = i;

        emitPendingBlank();
        TXText &run = m_page.Runs[m_page.Runs.AddRun(m_page.CurrentFormat, rkText)];
        run.Text = ampersand ? DecodeFirstEntity(text) : std::move(text);
        run.Format.XPos = m_pendingX;
        m_pendingX = 0;
    }

    void blank()
    {
        if (!atLineStart()) {
            m_pendingBlank = true;
            m_blankFormatKept = false;
        }
        while (m_frame.pos < m_frame.end && isBlankOrControl(m_frame.charAt(m_frame.pos)))
            ++m_frame.pos;
    }

    bool atLineStart() const
    {
        const tFormatted_text_list &runs = m_page.Runs;
        if (runs.IsEmpty())
            return true;
        const quint8 last = runs.Last().Kind;
        if (last == rkLineBreak || last == rkParagraph || last == rkBox)
            return true;
        return m_pendingX != 0 && m_tagFormat.Align == 3;
    }

    // A blank inside a link belongs to it; at a link's edge it does not.
    void emitPendingBlank()
    {
        if (m_pendingBlank && !atLineStart() && m_page.Runs.Last().Kind != rkBlank) {
            const int linkBefore = m_page.Runs.Last().Format.LinkIndex;
            const bool popupBefore = m_page.Runs.Last().Format.Font.Popup;
            const tHTML_format &format = m_blankFormatKept ? m_pendingBlankFormat : m_tagFormat;
            TXText &blank = m_page.Runs[m_page.Runs.AddRun(format, rkBlank)];
            blank.Text = QStringLiteral(" ");
            if (linkBefore != blank.Format.LinkIndex)
                blank.Format.LinkIndex = -1;
            if (popupBefore != blank.Format.Font.Popup)
                blank.Format.Font.Popup = false;
        }
        m_pendingBlank = false;
    }

    PageDocument &m_page;
    Frame m_frame;
    std::vector<Frame> m_stack;
    tHTML_format m_tagFormat;
    // The blank takes the tag format of its place: kept apart only once a tag changes the format
    // before the blank is emitted, as most blanks stand between two words.
    tHTML_format m_pendingBlankFormat;
    bool m_blankFormatKept = false;
    bool m_pendingBlank = false;
    int m_pendingX = 0;
    int m_substitutions = 0;
    QString m_mapName;
};

} // namespace

void PageDocument::ParseMarkup(const QString &Text, bool Reset)
{
    // An included page that includes itself would recurse without end, and pages that include
    // each other several times would be parsed a number of times that grows with every level:
    // either ends the page build, with one message.
    if (m_parseDepth >= kMaxParseDepth)
        throw IncludeLimitError(QStringLiteral("Die Seiten sind zu tief ineinander eingebunden."));
    if (m_parseDepth == 0)
        m_includes = 0;
    else if (++m_includes > kMaxIncludes)
        throw IncludeLimitError(QStringLiteral("Die Seite bindet zu viele Dateien ein."));
    ++m_parseDepth;
    try {
        Tokenizer(*this, Text).run(Reset);
    } catch (...) {
        --m_parseDepth;
        throw;
    }
    --m_parseDepth;
}

namespace {

// The entry a tag name (as written) matches first, or none; in skip mode only the entries that act
// even then.
const TagEntry *matchingTag(const PageDocument &Page, QStringView Name)
{
    const std::vector<TagEntry> &tags = *Page.Tags;
    const TagIndex &index = DefaultTagIndex();
    if (&tags == &index.Table()) {
        if (Name.isEmpty())
            return nullptr;
        const int found = index.Find(Name);
        if (found < 0 || (Page.SkipMode && found >= index.SkippingEntries()))
            return nullptr;
        return &tags[size_t(found)];
    }
    for (const TagEntry &entry : tags) {
        if (Page.SkipMode && !entry.EvenWhenSkipping)
            return nullptr;
        if (TagMatches(entry, Name))
            return &entry;
    }
    return nullptr;
}

void runTag(const TagEntry &Entry, TagCall &Call)
{
    if (!Entry.Handler)
        return;
    Call.Argument = Entry.Prefix ? Call.Name.mid(Entry.Name.size()) : QString();
    Entry.Handler(Call);
}

} // namespace

void PageDocument::ParseTag(QStringView TagText, tHTML_format &TagFormat, QString &PictureSource,
                            int &XPosition, QString &Generated)
{
    ++TagFormat.TagCounter;
    PictureSource.clear();
    XPosition = 0;
    Generated.clear();
    if (TagText.isEmpty())
        return;
    TParser parser(TagText);
    parser.NonStrict();
    const QStringView name = parser.ScanUntil(QStringLiteral(" ")) ? parser.TokenView() : parser.RestView();
    parser.ErrorOccurred();
    const TagEntry *entry = matchingTag(*this, name);
    if (!entry || !entry->Handler)
        return;
    parser.Strict();
    // An exact name is the entry's own in capitals: shared, not made again.
    TagCall call{*this, parser, TagFormat, entry->Prefix ? UpperCase(name) : entry->Name, {}, {}, 0, {}};
    try {
        runTag(*entry, call);
    } catch (const EParseError &) {
        // The tag ends here; what its handler did so far stays.
    }
    PictureSource = std::move(call.PictureSource);
    XPosition = call.XPosition;
    Generated = std::move(call.Generated);
}

void PageDocument::TagDispatch(TagCall &Call)
{
    if (const TagEntry *entry = matchingTag(*this, Call.Name))
        runTag(*entry, Call);
}
