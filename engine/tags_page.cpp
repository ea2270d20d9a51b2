// Tags that set page properties, define variables, aliases and colours, include files, break lines
// and show or hide parts of a page by conditions.
#include "engine/baseservices.h"
#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "engine/piclist.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

namespace {

// DEFINE and ALIAS: pairs of the marker, a name, "=" and a double-quoted value. A pair that breaks
// off ends the tag; the pairs before it stay.
template<typename F> void ReadNamedValues(TParser &Parser, const QString &Marker, F Set)
{
    Parser.NonStrict();
    for (;;) {
        if (!Parser.ScanUntil(Marker) || !Parser.ScanUntil(QStringLiteral("=")))
            return;
        const QString name = TrimBlanks(Parser.Token());
        Parser.Expect(QStringLiteral("\""));
        if (Parser.ErrorOccurred() || !Parser.ScanUntil(QStringLiteral("\"")))
            return;
        Set(name, Parser.Token());
    }
}

} // namespace

void TagTitle(TagCall &Call)
{
    Call.Page.SkipMode = true;
    Call.Page.TitleCapture = true;
}

void TagEndTitle(TagCall &Call)
{
    Call.Page.SkipMode = false;
}

void TagParagraph(TagCall &Call)
{
    Call.Page.Runs.AddRun(Call.Format, rkParagraph);
}

void TagLineBreak(TagCall &Call)
{
    Call.Page.Runs.AddRun(Call.Format, rkLineBreak);
}

void TagBody(TagCall &Call)
{
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    static const AttributeTable kAttributes = {"BGCOLOR",    "TEXT",  "LINK",   "GAP",  "KLOTZ",  "KBGR",
                                               "BACKGROUND", "MCHAN", "MCHAUS", "WAIT", "ONSHOW", "FORM"};
    ReadAttributes(p, kAttributes, [&](int attribute) {
        switch (attribute) {
        case 1:
            page.ColorBGR = page.ReadColour(p); // the page is painted afterwards
            break;
        case 2:
            page.ColorTXT = page.ReadColour(p);
            break;
        case 3:
            page.LinkColor = page.ReadColour(p);
            break;
        case 4:
            page.GapColor = page.ReadColour(p);
            break;
        case 5:
            page.KlotzColor = page.ReadColour(p);
            break;
        case 6:
            page.SlotColor = page.ReadColour(p);
            break;
        case 7:
            // A picture that cannot be read leaves the page without one, silently.
            page.Background = ReadPicture(page.XPath + p.ReadValue());
            break;
        case 8:
            page.McAn = page.ReadColour(p);
            break;
        case 9:
            page.McAus = page.ReadColour(p);
            break;
        case 10: {
            // "milliseconds,target"
            const QString value = p.ReadQuoted();
            const qsizetype comma = value.indexOf(u',');
            int ms = 0;
            if (!ParseInteger(page.VariableReader(comma < 0 ? value : value.left(comma)), ms))
                ms = 0;
            const QString target = comma < 0 ? QString() : page.VariableReader(value.mid(comma + 1));
            if (ms > 0 && !target.isEmpty()) {
                page.WaitInterval = ms;
                page.WaitTarget = target;
            }
            break;
        }
        case 11:
            page.OnShowAction = page.QuotedVariableReader(p);
            break;
        case 12:
            p.ReadValueView();
            if (page.Host)
                page.Host->setParentColor(page.ColorBGR);
            break;
        }
    });
}

void TagColors(TagCall &Call)
{
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    p.NonStrict();
    // name=value pairs separated by blanks; the last value runs to the end of the tag.
    while (p.ScanUntil(QStringLiteral("="))) {
        const QString name = TrimBlanks(p.Token()).toLower();
        const QString value = TrimBlanks(p.ScanUntil(QStringLiteral(" ")) ? p.Token() : p.Rest());
        const QString entry = name + u'=' + value;
        qsizetype defined = -1;
        for (qsizetype i = 0; i < page.NamedColors.size() && defined < 0; ++i) {
            const QString &e = page.NamedColors[i];
            if (e.startsWith(name + u'=') && e.size() > name.size() + 1)
                defined = i;
        }
        if (defined >= 0)
            page.NamedColors[defined] = entry;
        else
            page.NamedColors.append(entry);
    }
}

void TagDefine(TagCall &Call)
{
    PageDocument &page = Call.Page;
    ReadNamedValues(Call.Parser, QStringLiteral("$"), [&](const QString &name, QString value) {
        // Markup in a variable is written with {} for <> and ' for ", which the tag cannot hold.
        if (value.contains(u'{')) {
            value.replace(u'\'', u'"');
            value.replace(u'{', u'<');
            value.replace(u'}', u'>');
        }
        if (!name.isEmpty())
            page.SetVariable(name, value);
    });
}

void TagAlias(TagCall &Call)
{
    PageDocument &page = Call.Page;
    ReadNamedValues(Call.Parser, QStringLiteral("#"), [&](const QString &name, QString target) {
        if (target.startsWith(u'!'))
            target = page.PageNumberTarget(target);
        if (!name.isEmpty())
            page.SetAlias(u'#' + name, target);
    });
}

void TagInclude(TagCall &Call)
{
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    try {
        p.Expect(QStringLiteral("HREF"));
        const QString file = page.ResolvePath(p.ReadQuoted());
        if (!qor::path::fileExists(file)) {
            ShowMessageBox(QStringLiteral("INCLUDE-Datei wurde nicht gefunden ") + qor::path::display(file) +
                               QStringLiteral("!!!"),
                           qor::MB_ICONSTOP);
            return;
        }
        try {
            page.LoadPageFile(file, false);
        } catch (const IncludeLimitError &) {
            throw; // one message for the page, not one per INCLUDE
        } catch (const qor::Error &) {
            ShowMessageBox(QStringLiteral("Fehler bei INCLUDE!!!"), qor::MB_ICONINFORMATION);
        }
        // The format at the end of the included file goes on in this page; its tag counter, which
        // started again in that file, does not go back.
        const int counter = Call.Format.TagCounter;
        Call.Format = page.CurrentFormat;
        Call.Format.TagCounter = qMax(counter, Call.Format.TagCounter);
    } catch (const IncludeLimitError &) {
        throw;
    } catch (const qor::Error &) {
        ShowMessageBox(QStringLiteral("Fehler bei INCLUDE <2>!!!"), qor::MB_ICONINFORMATION);
    }
}

// One skip flag and one remembered condition: IF blocks do not nest. Plain names and "#" aliases
// only ever switch skipping on.
void TagIf(TagCall &Call)
{
    PageDocument &page = Call.Page;
    page.TitleCapture = false;
    const QString condition = TrimBlanks(Call.Parser.Rest());
    if (condition.isEmpty())
        return;
    page.IfCondition = condition;
    if (condition.startsWith(u'$')) {
        const qsizetype eq = condition.indexOf(u'=');
        if (eq < 0) {
            page.SkipMode = page.GetVariable(condition.mid(1)).isEmpty();
        } else {
            // $x=abc shows its content when x is not abc.
            const QString value = page.GetVariable(condition.mid(1, eq - 1));
            page.SkipMode = value.compare(condition.mid(eq + 1), Qt::CaseInsensitive) == 0;
        }
    } else if (condition.startsWith(u'?')) {
        QString answer;
        if (page.Host && page.Host->hasSpecialCode()) {
            answer = condition.mid(1);
            page.Host->specialCode(answer);
        }
        page.SkipMode = answer != QLatin1String("+");
    } else if (condition == QLatin1String("#ex")) {
        page.SkipMode = !page.ExerciseItemShown;
    } else if (condition.startsWith(u'#')) {
        if (!page.Aliases || page.Aliases->Value(condition).isEmpty())
            page.SkipMode = true;
    } else if (!page.IsCondition(condition)) {
        page.SkipMode = true;
    }
}

void TagElse(TagCall &Call)
{
    PageDocument &page = Call.Page;
    const QString &condition = page.IfCondition;
    if (condition == QLatin1String("#ex")) {
        // Taken as an alias, "#ex" would show the else-part on exercise items too.
        page.SkipMode = page.ExerciseItemShown;
    } else if (condition.startsWith(u'#')) {
        page.SkipMode = page.Aliases && !page.Aliases->Value(condition).isEmpty();
    } else if (condition.startsWith(u'?') || condition.startsWith(u'$')) {
        page.SkipMode = !page.SkipMode;
    } else {
        page.SkipMode = page.IsCondition(condition);
    }
    page.IfCondition.clear();
}

void TagEndIf(TagCall &Call)
{
    Call.Page.SkipMode = false;
    Call.Page.IfCondition.clear();
}
