/*
 * Records the start of a document and answers queries by scanning entries in call order. Nothing
 * here empties that list, so the answers span every document printed so far.
 */
#include "tests/support/recording_printer.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

namespace qor::test {

void RecordingPrinter::beginDocument(const QString &title)
{
    // Throws before anything is recorded, so a failed start adds no page.
    if (failToBegin)
        throw Error(QStringLiteral(u"Der Drucker kann den Ausdruck nicht beginnen."));
    fullPage = false;
    entries.append(Entry(Op::Begin, 0, 0, 0, 0, title));
}

QList<RecordingPrinter::Entry> RecordingPrinter::of(Op op) const
{
    QList<Entry> out;
    for (const Entry &e : entries)
        if (e.op == op)
            out.append(e);
    return out;
}

RecordingPrinter::Entry RecordingPrinter::text(const QString &text) const
{
    for (const Entry &e : entries)
        if (e.op == Op::Text && e.text == text)
            return e;
    // Does not end the test, so a placeholder at 0, 0 is still returned.
    ADD_FAILURE() << "nothing printed reads " << text.toStdString();
    return Entry(Op::Text);
}

QStringList RecordingPrinter::texts() const
{
    QStringList out;
    for (const Entry &e : entries)
        if (e.op == Op::Text)
            out.append(e.text);
    return out;
}

int RecordingPrinter::pages() const
{
    int n = 0;
    // Begin stands for the first page: Begin, NewPage, NewPage makes three.
    for (const Entry &e : entries)
        if (e.op == Op::Begin || e.op == Op::NewPage)
            ++n;
    return n;
}

} // namespace qor::test
