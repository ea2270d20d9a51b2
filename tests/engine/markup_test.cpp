#include "engine/pagedocument.h"
#include "engine/tags.h"
#include "tests/engine/page_support.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(Tokenizer, MarkupToRuns)
{
    struct Case
    {
        const char *name;
        QString markup;
        QStringList runs;
    } cases[] = {
        {"blanks, tabs and line ends collapse to one blank", "eins  \t\r\n zwei", {"eins", "_", "zwei"}},
        {"no blank at the start of the page", "   \r\n eins", {"eins"}},
        {"no blank after a line break", "eins <br>  zwei", {"eins", "BR", "zwei"}},
        {"no blank after a paragraph", "eins<p> zwei", {"eins", "P", "zwei"}},
        {"a trailing blank stays pending", "eins   ", {"eins"}},
        {"a blank inside a link is part of it", "<a>zwei Wörter</a>", {"zwei@0", "_@0", "Wörter@0"}},
        {"a blank before a link is not", "vor <a>Link</a> nach", {"vor", "_", "Link@0", "_", "nach"}},
        {"a blank right after the link's start is not part of it, one before its end is",
         "vor<a> Link </a>nach",
         {"vor", "_", "Link@0", "_@0", "nach"}},
        {"two links side by side", "<a>eins</a> <a>zwei</a>", {"eins@0", "_", "zwei@1"}},
        {"<< stands for one <", "a <<b> c", {"a", "_", "<b>", "_", "c"}},
        {"<< inside a word splits it", "ab<<c", {"ab", "<c"}},
        {"a comment is nothing", "a<!-- nichts -->b", {"a", "b"}},
        {"a comment ends at its first >", "a <!-- x > y --> b", {"a", "_", "y", "_", "-->", "_", "b"}},
        {"unknown tags do nothing", "a<hr><foo bar=1>b", {"a", "b"}},
        {"format tags split a word into runs", "fett<b>er</b>", {"fett", "er"}},
        {"a tag without > ends the page", "a b<c d", {"a", "_", "b"}},
        {"a NUL ends the text", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), {"a"}},
        {"the first entity of a word is decoded", "caf&eacute;&amp;", {QStringLiteral("café&amp;")}},
        {"a blank is pending across a tag", "a <b>b", {"a", "_", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, because TestPage counts its links on across parse calls: on a
        // shared page the first link of a later case would no longer be @0.
        TestPage t;
        t.parse(c.markup);
        EXPECT_EQ(t.runs(), c.runs);
    }
}

TEST(Tokenizer, FormatsOfRunsAndBlanks)
{
    TestPage t;
    // The runs are 0 "normal", 1 blank, 2 "fett", 3 blank, 4 "Hinweis", 5 blank, 6 "x". The blanks
    // stand outside the tags here, so each of them should carry the plain format.
    t.parse(QStringLiteral("normal <b>fett</b> <pop>Hinweis</pop> x"));
    // Asserted, not just expected: the indexes below would run past the end of a shorter list.
    ASSERT_EQ(t.runs(), (QStringList{"normal", "_", "fett", "_", "Hinweis", "_", "x"}));
    const tFormatted_text_list &r = t.page.Runs;
    EXPECT_EQ(r[0].Format.Font.Style, 0);
    EXPECT_EQ(r[2].Format.Font.Style, fsBold);
    EXPECT_EQ(r[1].Format.Font.Style, 0) << "the blank takes the format where it stood";
    EXPECT_TRUE(r[4].Format.Font.Popup);
    EXPECT_FALSE(r[3].Format.Font.Popup) << "blank before the popup text";
    EXPECT_FALSE(r[5].Format.Font.Popup) << "blank after it: another popup flag than the run before";
    // TagCounter tells runs apart by the tags passed before them. <b> lies between run 0 and run
    // 2, so the number has to rise there, and </b> raises it by one more for the blank in run 3.
    EXPECT_LT(r[0].Format.TagCounter, r[2].Format.TagCounter);
    EXPECT_EQ(r[2].Format.TagCounter + 1, r[3].Format.TagCounter) << "one tag (/B) between";
}

TEST(Tokenizer, PendingXPositionAndBlockAlignStartALine)
{
    TestPage t;
    t.parse(QStringLiteral("a <x7>b c"));
    ASSERT_EQ(t.runs(), (QStringList{"a", "_", "b", "_", "c"}));
    EXPECT_EQ(t.page.Runs[2].Format.XPos, 7);
    EXPECT_EQ(t.page.Runs[4].Format.XPos, 0) << "the X position goes to the next run only";

    // With an X position pending under block alignment the next run starts a line: no blank.
    std::vector<TagEntry> tags = t.tags;
    // COL sets the position and the alignment in one call. Compare "a <x7>b" above, where the
    // position alone leaves the blank in place; here the blank between "a" and "b" is dropped.
    tags.push_back({QStringLiteral("COL"), false, false, [](TagCall &c) {
                        c.XPosition = 50;
                        c.Format.Align = 3;
                    }});
    // The page is given the address of the table, so the vector has to stay alive and in place
    // while the page parses. An entry added later could move its contents, but the address of the
    // vector itself stays the same.
    t.page.Tags = &tags;
    t.parse(QStringLiteral("a <col>b"));
    EXPECT_EQ(t.runs(), (QStringList{"a", "b"}));
}

// Parses three pages in a row on one TestPage, so it also shows that a title does not carry over
// from the page before.
TEST(Tokenizer, TitleIsCapturedAndNotShown)
{
    TestPage t;
    t.parse(QStringLiteral("<TITLE>Mein Titel</TITLE>Text"));
    EXPECT_EQ(t.page.Title, QStringLiteral("Mein Titel"));
    EXPECT_EQ(t.runs(), QStringList{"Text"});

    // The title is the text since the last tag before </title>: "Erster" is lost at <b>, while the
    // blank after the tag is kept. The reference stays as written, since nothing is substituted
    // inside a title.
    t.parse(QStringLiteral("<title>Erster<b> zweiter $[x]</title> sichtbar"));
    EXPECT_EQ(t.page.Title, QStringLiteral(" zweiter $[x]")) << "tags are ignored while skipping";
    EXPECT_EQ(t.runs(), QStringList{"sichtbar"});

    // A page without a title tag gets a fixed title. That it begins with the same word as the
    // markup is chance.
    t.parse(QStringLiteral("ohne"));
    EXPECT_EQ(t.page.Title, QStringLiteral("ohne Titel"));
}

TEST(Tokenizer, ParseErrorEndsOnlyItsTag)
{
    TestPage t;
    std::vector<TagEntry> tags = t.tags;
    tags.push_back({QStringLiteral("STRICT"), false, false, [](TagCall &c) {
                        c.Format.Font.Style |= fsItalic;
                        // The tag holds "other", so this call fails and leaves the handler. The
                        // underline in the next step is never set, and parsing goes on after the >
                        // with "a".
                        c.Parser.Expect(QStringLiteral("NEEDED"));
                        c.Format.Font.Style |= fsUnderline;
                    }});
    t.page.Tags = &tags;
    // The expected style is italic alone. Italic with underline would mean that the handler ran on
    // after the error, and 0 that its changes were rolled back.
    t.parse(QStringLiteral("<strict other>a"));
    ASSERT_EQ(t.runs(), QStringList{"a"});
    EXPECT_EQ(t.page.Runs[0].Format.Font.Style, fsItalic) << "what the handler did before the error stays";
}

// A set name gives its value, which is parsed as markup again. The host is asked for names that
// are not set and for values beginning with #; without an answer the page shows "[undefined]".
TEST(Substitution, VariablesAndTheHost)
{
    struct Case
    {
        const char *name;
        QList<QPair<QString, QString>> variables;
        bool host;
        QString markup;
        QStringList runs;
    } cases[] = {
        {"a plain value", {{"name", "Anna"}}, false, "Hallo $[name]!", {"Hallo", "_", "Anna", "!"}},
        {"names ignore case", {{"Name", "Anna"}}, false, "$[NAME]", {"Anna"}},
        {"markup in a value is parsed",
         {{"x", "fett<br>neu"}},
         false,
         "a $[x] b",
         {"a", "_", "fett", "BR", "neu", "_", "b"}},
        {"an unset name without host", {}, false, "$[fehlt]", {"[undefined]"}},
        {"the host answers an unset name", {}, true, "$[user]", {"(user)"}},
        {"the host answers a # value", {{"v", "#code"}}, true, "$[v]", {"(#code)"}},
        {"other values do not reach the host", {{"v", "wert"}}, true, "$[v]", {"wert"}},
        {"an empty value gives nothing", {{"leer", ""}}, true, "a $[leer] b", {"a", "_", "b"}},
        {"a $ inside a word is text", {{"x", "X"}}, false, "($[x])", {"($[x])"}},
        {"a value ending in a reference",
         {{"a", "eins $[b]"}, {"b", "zwei"}},
         false,
         "$[a] drei",
         {"eins", "_", "zwei", "_", "drei"}},
        {"a reference at the end of the page", {{"a", "x"}}, false, "$[a", {"x"}},
        {"a lone $ at the end", {}, false, "a $", {"a", "_", "[undefined]"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestPage t;
        for (const auto &[name, value] : c.variables)
            t.page.SetVariable(name, value);
        // The hook gets the text in place and wraps it in brackets, so the runs show what reached
        // the host: "user" comes back as "(user)", "#code" as "(#code)", while "wert" stays bare
        // because the host never saw it.
        if (c.host)
            t.host.onSpecialCode = [](QString &code) { code = u'(' + code + u')'; };
        t.parse(c.markup);
        EXPECT_EQ(t.runs(), c.runs);
    }
}

// Values that lead back to themselves would be expanded without end. The parser has to stop at a
// limit, show the reference it no longer follows, and still parse the markup behind it.
TEST(Substitution, SelfReferenceStopsAndShowsTheRestLiterally)
{
    struct Case
    {
        const char *name;
        QList<QPair<QString, QString>> variables;
    } cases[] = {
        {"direct", {{"x", "a $[x]"}}},
        {"only itself", {{"x", "$[x]"}}},
        {"a cycle of two", {{"x", "$[y]"}, {"y", "b $[x]"}}},
        {"twice per value", {{"x", "$[x]$[x] "}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestPage t;
        for (const auto &[name, value] : c.variables)
            t.page.SetVariable(name, value);
        t.parse(QStringLiteral("$[x] Ende"));
        const QStringList runs = t.runs();
        // last() must not be called on an empty list, so an empty result ends the case here.
        ASSERT_FALSE(runs.isEmpty());
        EXPECT_EQ(runs.last(), QStringLiteral("Ende")) << "the rest of the page follows";
        // In the cycle of two, the limit may be reached at either name, so both spellings are
        // accepted.
        EXPECT_TRUE(runs.join(u' ').contains(QStringLiteral("$[x]")) ||
                    runs.join(u' ').contains(QStringLiteral("$[y]")))
            << "the reference past the limit shows as written";
        // The case "twice per value" doubles its references at every level. A limit on depth alone
        // could let the runs grow exponentially, so their number is bounded too.
        EXPECT_LT(runs.size(), 20000);
    }
}

TEST(Substitution, HostSeesNamesAndHashValues)
{
    TestPage t;
    QStringList asked;
    // Records what the host is asked before answering. "user" is not set and arrives as the name;
    // v is set, so its value "#frage" arrives with the # and the name v does not.
    t.host.onSpecialCode = [&](QString &code) {
        asked.append(code);
        code = code == QLatin1String("user") ? QStringLiteral("Anna") : QStringLiteral("anders");
    };
    t.page.SetVariable(QStringLiteral("v"), QStringLiteral("#frage"));
    t.parse(QStringLiteral("$[user] $[v]"));
    EXPECT_EQ(asked, (QStringList{"user", "#frage"}));
    EXPECT_EQ(t.runs(), (QStringList{"Anna", "_", "anders"}));
}

TEST(ParseMarkup, IncludedTextContinuesTheCurrentFormat)
{
    TestPage t;
    // <b> is left open on purpose, so that bold is the current format when the included text
    // begins.
    t.parse(QStringLiteral("<b>fett"));
    QString included = QStringLiteral("weiter <br>neu");
    // ParseMarkup is called directly here, so the closing NUL that TestPage::parse adds for whole
    // pages has to be added by hand.
    included.append(QChar(0));
    // With false the new runs follow those already on the page, so "fett" stays run 0 and the
    // included words start at 1.
    t.page.ParseMarkup(included, false);
    const tFormatted_text_list &r = t.page.Runs;
    ASSERT_EQ(t.runs(), (QStringList{"fett", "weiter", "BR", "neu"}));
    EXPECT_EQ(r[1].Format.Font.Style, fsBold) << "before its first tag the included text keeps the format";
    EXPECT_EQ(r[3].Format.Font.Style, 0) << "from its first tag on it starts from the default format";
}

// Tags are found through an index by their first character: it must give the entry that the
// table's order gives, prefixes and skipping included.
TEST(TagDispatch, TheIndexFindsWhatTheTableOrderFinds)
{
    const std::vector<TagEntry> &table = DefaultTagTable();
    const TagIndex &index = DefaultTagIndex();
    // The plain search that the index has to agree with: the first match in table order wins, a
    // prefix entry matches the start of the name, the others the whole name, and -1 means no
    // entry.
    auto inOrder = [&](const QString &name) {
        for (int i = 0; i < int(table.size()); ++i) {
            const TagEntry &e = table[size_t(i)];
            if (e.Prefix ? name.startsWith(e.Name) : name == e.Name)
                return i;
        }
        return -1;
    };
    // Three names per entry: the name itself, the name with an X behind it, which a prefix entry
    // still matches, and the name one character short, which may belong to another entry or to
    // none.
    QStringList names;
    for (const TagEntry &e : table)
        names << e.Name << e.Name + QStringLiteral("X") << e.Name.left(e.Name.size() - 1);
    names << "XSTYLE"
          << "X5"
          << "X!50"
          << "HTML"
          << "HR"
          << "H1"
          << "/H2"
          << "/HTML"
          << "+STIL"
          << "!--"
          << "IMGX"
          << "UNBEKANNT" << QStringLiteral("ÉCOLE") << "1";
    for (const QString &name : std::as_const(names)) {
        // Cutting the last character off a one-letter name leaves nothing to look up.
        if (name.isEmpty())
            continue;
        SCOPED_TRACE(qPrintable(name));
        EXPECT_EQ(index.Find(name), inOrder(name));
    }
    // Names are looked up as written and compared in capitals, as UpperCase makes them.
    for (const QString &name : {QStringLiteral("img"), QStringLiteral("ımg"), QStringLiteral("/a"),
                                QStringLiteral("x!5"), QStringLiteral("Satz"), QStringLiteral("h1x"),
                                QStringLiteral("strong"), QStringLiteral("stronger")}) {
        SCOPED_TRACE(qPrintable(name));
        // inOrder compares exactly, so it needs the name in capitals, while Find gets it as
        // written.
        EXPECT_EQ(index.Find(name), inOrder(UpperCase(name)));
    }
    // Counts the entries at the head of the table that also work while text is skipped. A flagged
    // entry behind an unflagged one would not be counted, so the flagged ones belong together at
    // the front. The loop needs at least one unflagged entry to stop.
    int leading = 0;
    while (table[size_t(leading)].EvenWhenSkipping)
        ++leading;
    EXPECT_EQ(index.SkippingEntries(), leading);
}
