#pragma once

#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "tests/support/qt_printers.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The text runs of a laid-out page, in order.
inline QStringList textRuns(const PageDocument &page)
{
    QStringList out;
    for (const TXText &r : page.Runs)
        if (r.Kind == rkText)
            out.append(r.Text);
    return out;
}

// A headless page for tests of the markup stages, with a few stand-in tags on top of the built ones:
// B and /B switch bold, A HREF="x" opens link number n (counting up), /A ends it, POP sets the popup
// flag and X5 (any X) passes its number on as an X position.
class TestPage
{
public:
    TestPage() : page(&host)
    {
        tags = DefaultTagTable();
        for (TagEntry &e : tags) {
            if (e.Name == QLatin1String("B"))
                e.Handler = [](TagCall &c) { c.Format.Font.Style |= fsBold; };
            else if (e.Name == QLatin1String("/B"))
                e.Handler = [](TagCall &c) { c.Format.Font.Style &= ~fsBold; };
            else if (e.Name == QLatin1String("A"))
                e.Handler = [this](TagCall &c) { c.Format.LinkIndex = nextLink++; };
            else if (e.Name == QLatin1String("/A"))
                e.Handler = [](TagCall &c) { c.Format.LinkIndex = -1; };
            else if (e.Name == QLatin1String("X"))
                e.Handler = [](TagCall &c) { c.XPosition = c.Argument.toInt(); };
        }
        tags.push_back(
            TagEntry{QStringLiteral("POP"), false, false, [](TagCall &c) { c.Format.Font.Popup = true; }});
        tags.push_back(
            TagEntry{QStringLiteral("/POP"), false, false, [](TagCall &c) { c.Format.Font.Popup = false; }});
        page.Tags = &tags;
    }

    // Parses markup as a new page.
    void parse(const QString &markup)
    {
        page.ClearPage();
        QString text = markup;
        text.append(QChar(0));
        page.BuildPage(text);
    }

    // The runs as short strings: a word as it stands, "_" a blank, "BR", "P", "IMG"; a run of a link
    // gets "@" and the link number.
    QStringList runs() const
    {
        QStringList out;
        for (const TXText &r : page.Runs) {
            QString s;
            switch (r.Kind) {
            case rkText:
                s = r.Text;
                break;
            case rkBlank:
                s = QStringLiteral("_");
                break;
            case rkLineBreak:
                s = QStringLiteral("BR");
                break;
            case rkParagraph:
                s = QStringLiteral("P");
                break;
            case rkPicture:
                s = QStringLiteral("IMG");
                break;
            default:
                s = QStringLiteral("kind%1").arg(r.Kind);
                break;
            }
            if (r.Format.LinkIndex >= 0)
                s += QStringLiteral("@%1").arg(r.Format.LinkIndex);
            out.append(s);
        }
        return out;
    }

    qor::HeadlessPageHost host;
    PageDocument page;
    std::vector<TagEntry> tags;
    int nextLink = 0;
};

// A headless page with the real tag table, parsed without layout: what the tags leave in the runs,
// the format and the page.
class TagPage
{
public:
    TagPage() : page(&host) {}

    void parse(const QString &markup)
    {
        page.ClearPage();
        QString text = markup;
        text.append(QChar(0));
        page.ParseMarkup(text, true);
    }
    // The text runs, in order.
    QStringList words() const { return textRuns(page); }
    // The first text run with that text.
    const TXText &word(const QString &text) const
    {
        for (const TXText &r : page.Runs)
            if (r.Kind == rkText && r.Text == text)
                return r;
        static const TXText none;
        ADD_FAILURE() << "no run " << text.toStdString();
        return none;
    }
    // The runs of a kind, in order.
    std::vector<const TXText *> runsOf(quint8 kind) const
    {
        std::vector<const TXText *> out;
        for (const TXText &r : page.Runs)
            if (r.Kind == kind)
                out.push_back(&r);
        return out;
    }

    qor::HeadlessPageHost host;
    PageDocument page;
};
