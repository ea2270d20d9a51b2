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
        evenSkipping("/IF"),
        evenSkipping("ELSE"),
        evenSkipping("/TITLE", TagEndTitle),
        exact("HTML"),
        exact("/HTML"),
        exact("TITLE", TagTitle),
        exact("IF"),
        exact("MAP"),
        exact("AREA"),
        exact("/MAP"),
        exact("KLOTZ"),
        exact("INV"),
        exact("/INV"),
        exact("CLEAR"),
        exact("B"),
        exact("/B"),
        exact("I"),
        exact("/I"),
        exact("U"),
        exact("/U"),
        exact("STRONG"),
        exact("/STRONG"),
        exact("EM"),
        exact("/EM"),
        exact("CITE"),
        exact("/CITE"),
        prefix("X"),
        exact("BOX"),
        exact("ELLIPSE"),
        prefix("H"),
        prefix("/H"),
        exact("P", TagParagraph),
        exact("/P"),
        exact("BR", TagLineBreak),
        exact("A"),
        exact("/A"),
        exact("TT"),
        exact("/TT"),
        exact("FONT"),
        exact("/FONT"),
        exact("W"),
        exact("/W"),
        exact("PRE"),
        exact("/PRE"),
        exact("IMG", TagImg),
        exact("BODY"),
        exact("CENTER"),
        exact("/CENTER"),
        exact("BUTTON"),
        exact("MULTIPLE"),
        exact("EDIT"),
        exact("XSTYLE"),
        exact("INCLUDE"),
        exact("ALIAS"),
        exact("DEFINE"),
        exact("COLORS"),
        exact("BLOCK"),
        exact("RIGHT"),
        exact("ONCLICK"),
        exact("CHECKBOX"),
        exact("INPUT"),
        exact("RECORDER"),
        prefix("+"),
        exact("SATZ"),
    };
    return table;
}
