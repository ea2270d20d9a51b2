/*
 * Lists the markup tags with their handlers and finds the entry for a tag name. The table is an
 * ordered list in which the first matching entry wins; TagIndex spreads it over buckets by first
 * character, keeping that order, so a lookup compares only a few names. Find answers with a
 * position in the table, not with a handler. TagMatches applies the same matching rule to a single
 * entry. Table and index are each built once, on first use, and names in the table must be upper
 * case, because only the name looked up is folded.
 */
#include "engine/tags.h"

const std::vector<TagEntry> &DefaultTagTable()
{
    // Without a handler the entry still matches, so the name is found here and does not fall
    // through to a later prefix entry, as HTML would to H.
    auto exact = [](const char *name, TagHandler handler = {}) {
        return TagEntry{QString::fromLatin1(name), false, false, std::move(handler)};
    };
    // The name matches itself and anything longer that begins with it: "+" takes "+Title".
    auto prefix = [](const char *name, TagHandler handler = {}) {
        return TagEntry{QString::fromLatin1(name), true, false, std::move(handler)};
    };
    // These entries must stand together at the head of the table, because TagIndex counts them as
    // one leading run.
    auto evenSkipping = [](const char *name, TagHandler handler = {}) {
        return TagEntry{QString::fromLatin1(name), false, true, std::move(handler)};
    };
    // The order matters for the prefix entries: X comes before XSTYLE (which it therefore takes),
    // HTML and /HTML before H and /H.
    static const std::vector<TagEntry> table = {
        {QStringLiteral("!"), true, true, {}}, // comment
        evenSkipping("/IF", TagEndIf),
        evenSkipping("ELSE", TagElse),
        evenSkipping("/TITLE", TagEndTitle),
        exact("HTML"),
        exact("/HTML"),
        exact("TITLE", TagTitle),
        exact("IF", TagIf),
        exact("MAP", TagMap),
        exact("AREA", TagArea),
        exact("/MAP"),
        exact("KLOTZ", TagKlotz),
        exact("INV", TagInverse),
        exact("/INV", TagEndInverse),
        exact("CLEAR", TagClear),
        exact("B", TagBold),
        exact("/B", TagEndBold),
        exact("I", TagItalic),
        exact("/I", TagEndItalic),
        exact("U", TagUnderline),
        exact("/U", TagEndUnderline),
        exact("STRONG", TagBold),
        exact("/STRONG", TagEndBold),
        exact("EM", TagEmphasis),
        exact("/EM", TagEndEmphasis),
        exact("CITE", TagItalic),
        exact("/CITE", TagEndItalic),
        prefix("X", TagXPosition),
        exact("BOX", TagBox),
        exact("ELLIPSE", TagEllipse),
        prefix("H", TagHeading),
        prefix("/H", TagEndHeading),
        exact("P", TagParagraph),
        exact("/P"),
        exact("BR", TagLineBreak),
        exact("A", TagA),
        exact("/A", TagEndA),
        exact("TT", TagTypewriter),
        exact("/TT", TagEndTypewriter),
        exact("FONT", TagFont),
        exact("/FONT", TagEndFont),
        exact("W", TagWordGroup),
        exact("/W", TagEndWordGroup),
        exact("PRE", TagPre),
        exact("/PRE", TagEndPre),
        exact("IMG", TagImg),
        exact("BODY", TagBody),
        exact("CENTER", TagCenter),
        exact("/CENTER", TagEndCenter),
        exact("BUTTON", TagButton),
        exact("MULTIPLE", TagMultiple),
        exact("EDIT", TagEdit),
        exact("XSTYLE"),
        exact("INCLUDE", TagInclude),
        exact("ALIAS", TagAlias),
        exact("DEFINE", TagDefine),
        exact("COLORS", TagColors),
        exact("BLOCK", TagBlock),
        exact("RIGHT", TagRight),
        exact("ONCLICK", TagOnClick),
        exact("CHECKBOX", TagCheckBox),
        exact("INPUT", TagInput),
        exact("RECORDER", TagRecorder),
        prefix("+", TagApplyStyle),
        exact("SATZ", TagSatz),
    };
    return table;
}

namespace {

// One bucket for each ASCII character and a last one, 128, shared by all others; "Ä" (0xC4) lands
// there.
size_t bucketOf(char16_t First)
{
    return First < 128 ? First : 128;
}

} // namespace

bool TagMatches(const TagEntry &Entry, QStringView Name)
{
    const qsizetype size = Entry.Name.size();
    // This check also keeps the loop below within Name. "/h2" is long enough for the prefix "/H",
    // while "BR" fails against the exact "B".
    if (Entry.Prefix ? Name.size() < size : Name.size() != size)
        return false;
    const QChar *entry = Entry.Name.constData();
    for (qsizetype i = 0; i < size; ++i)
        if (UpperCaseUnit(Name[i].unicode()) != entry[i].unicode())
            return false;
    return true;
}

TagIndex::TagIndex(const std::vector<TagEntry> &Table) : m_table(Table)
{
    for (int i = 0; i < int(Table.size()); ++i) {
        const TagEntry &entry = Table[size_t(i)];
        // The candidate points at the characters of the table's own string, so the table must
        // outlive the index and stay unchanged.
        const Candidate candidate{i, entry.Name.size(), entry.Prefix, entry.Name.constData()};
        if (entry.Name.isEmpty()) {
            // Matches (as a prefix) every name, or (exactly) none that is looked up.
            for (std::vector<Candidate> &bucket : m_byFirst)
                bucket.push_back(candidate);
        } else {
            // Entries are added in table order, so each bucket keeps the precedence of the table.
            m_byFirst[bucketOf(entry.Name[0].unicode())].push_back(candidate);
        }
    }
    // Stops at the first entry without the flag; in the default table that is HTML, after four
    // entries. A flagged entry placed further down would not be counted.
    while (m_skippingEntries < int(Table.size()) && Table[size_t(m_skippingEntries)].EvenWhenSkipping)
        ++m_skippingEntries;
}

// Name must not be empty, as its first character picks the bucket. For "hr" the H bucket offers
// HTML, which fails on length, then the prefix H, which matches. The result is -1 when nothing
// does.
int TagIndex::Find(QStringView Name) const
{
    const qsizetype size = Name.size();
    const QChar *name = Name.data();
    for (const Candidate &c : m_byFirst[bucketOf(UpperCaseUnit(name[0].unicode()))]) {
        if (c.Prefix ? size < c.Size : size != c.Size)
            continue;
        qsizetype i = 0;
        // Compares from the first character again, because bucket 128 mixes different ones and an
        // empty entry name sits in every bucket.
        while (i < c.Size && UpperCaseUnit(name[i].unicode()) == c.Name[i].unicode())
            ++i;
        if (i == c.Size)
            return c.Index;
    }
    return -1;
}

const TagIndex &DefaultTagIndex()
{
    // The table is complete before the index is, so at program end it is destroyed after it, and
    // the index's pointers hold for its whole life.
    static const TagIndex index(DefaultTagTable());
    return index;
}
