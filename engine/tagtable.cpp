#include "engine/tags.h"

const std::vector<TagEntry> &DefaultTagTable()
{
    auto exact = [](const char *name, TagHandler handler = {}) {
        return TagEntry{QString::fromLatin1(name), false, false, std::move(handler)};
    };
    auto prefix = [](const char *name, TagHandler handler = {}) {
        return TagEntry{QString::fromLatin1(name), true, false, std::move(handler)};
    };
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

size_t bucketOf(QChar First)
{
    return First.unicode() < 128 ? First.unicode() : 128;
}

bool matches(const TagEntry &Entry, const QString &Name)
{
    return Entry.Prefix ? Name.startsWith(Entry.Name) : Name == Entry.Name;
}

} // namespace

TagIndex::TagIndex(const std::vector<TagEntry> &Table) : m_table(Table)
{
    for (int i = 0; i < int(Table.size()); ++i) {
        const QString &name = Table[size_t(i)].Name;
        if (name.isEmpty()) {
            // Matches (as a prefix) every name, or (exactly) none that is looked up.
            for (std::vector<int> &bucket : m_byFirst)
                bucket.push_back(i);
        } else {
            m_byFirst[bucketOf(name[0])].push_back(i);
        }
    }
    while (m_skippingEntries < int(Table.size()) && Table[size_t(m_skippingEntries)].EvenWhenSkipping)
        ++m_skippingEntries;
}

int TagIndex::Find(const QString &Name) const
{
    for (int i : m_byFirst[bucketOf(Name[0])])
        if (matches(m_table[size_t(i)], Name))
            return i;
    return -1;
}

const TagIndex &DefaultTagIndex()
{
    static const TagIndex index(DefaultTagTable());
    return index;
}
