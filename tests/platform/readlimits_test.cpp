/*
 * Checks the bounds on text and compressed input. Text goes through checkText, exactly on a bound
 * and just past it, and a refusal arrives as a LimitExceeded whose message is compared with the
 * one built for that file. The wording of those messages is fixed by a test of its own, so a
 * changed sentence shows there. inflateFile must keep two failures apart: too much output is
 * LimitExceeded, a damaged stream is FormatError.
 */
#include "platform/readlimits.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::limits;

TEST(ReadLimits, TextLinesAndEntriesAreBounded)
{
    const QString file = QStringLiteral("Z:\\daten\\liste.txt");
    struct Case
    {
        const char *name;
        QString text;
        qsizetype linesPerEntry;
        QString message; // empty: accepted
    };
    const QString longest(MaxLineChars, u'x');
    // The CR LF after the longest line does not count towards its length. MaxEntries line feeds
    // with nothing behind them pass, and a single further character makes one line too many.
    const Case cases[] = {
        {"the longest line", longest + QStringLiteral("\r\nb"), 1, {}},
        {"a line one longer", QStringLiteral("a\r\n") + longest + u'x', 1, lineTooLong(file)},
        {"a long line after CR alone", QStringLiteral("a\r") + longest + QStringLiteral("x\n"), 1,
         lineTooLong(file)},
        {"as many lines as entries allow", QString(MaxEntries, u'\n'), 1, {}},
        {"one line more", QString(MaxEntries, u'\n') + u'x', 1, tooManyEntries(file)},
        {"CR LF counts once", QString(MaxEntries, u'\r').replace(u'\r', QStringLiteral("\r\n")), 1, {}},
        {"ten lines an entry", QString(MaxEntries * 10, u'\n'), 10, {}},
        {"empty", QString(), 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            checkText(c.text, file, c.linesPerEntry);
            EXPECT_TRUE(c.message.isEmpty()) << "not refused";
        } catch (const LimitExceeded &e) {
            // Also fails an accepted case that throws, since its expected message is empty.
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(ReadLimits, MessagesNameTheFileInGerman)
{
    const QString file = QStringLiteral("Z:\\daten\\f_d.qor");
    const QString shown = path::display(file);
    EXPECT_EQ(
        tooManyEntries(file),
        QStringLiteral(u"Die Datei „%1“ hat zu viele Einträge (mehr als 1.000.000) und wird nicht gelesen.")
            .arg(shown));
    EXPECT_EQ(fieldTooLong(file), QStringLiteral(u"Die Datei „%1“ enthält einen zu langen Eintrag (mehr als "
                                                 u"8.192 Zeichen) und wird nicht gelesen.")
                                      .arg(shown));
    // Without a file name the sentence drops the quoted name altogether.
    EXPECT_EQ(
        lineTooLong(QString()),
        QStringLiteral(
            u"Die Datei enthält eine zu lange Zeile (mehr als 65.536 Zeichen) und wird nicht gelesen."));
    EXPECT_EQ(
        inflatesTooLarge(file),
        QStringLiteral(u"Die Datei „%1“ ist entpackt größer als 64 MB und wird nicht gelesen.").arg(shown));
}

TEST(ReadLimits, AStreamThatInflatesPastTheBoundIsToldApartFromADamagedOne)
{
    const QString file = QStringLiteral("Z:\\daten\\f_d.qor");
    // A small file that would fill memory with zeros.
    const QByteArray bomb = zlib::deflate(QByteArray(MaxInflatedBytes + 1, '\0'));
    // Shows that the refusal is about the output, not the size of the input.
    EXPECT_LT(bomb.size(), 1024 * 1024);
    try {
        inflateFile(bomb, file);
        ADD_FAILURE() << "not refused";
    } catch (const LimitExceeded &e) {
        EXPECT_EQ(e.message(), inflatesTooLarge(file));
    }

    QByteArray damaged = zlib::deflate("Haus; Heim");
    damaged[4] = char(0xFF);
    // LimitExceeded is caught first, so it fails the test even if it should also be a FormatError.
    try {
        inflateFile(damaged, file);
        ADD_FAILURE() << "not refused";
    } catch (const LimitExceeded &) {
        ADD_FAILURE() << "a damaged stream is no bound";
    } catch (const FormatError &) {
    }
}
