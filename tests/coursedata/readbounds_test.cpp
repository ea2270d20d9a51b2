// Every course-data reader bounds what it takes from a file: a small file that inflates to masses of
// zeros, or one with a million empty entries or an endless line, ends in a message naming the file
// and adds nothing.
#include "coursedata/voclib.h"
#include "coursedata/xdatabase.h"
#include "coursedata/xwavebase.h"
#include "platform/readlimits.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::limits;

namespace {

// Zeros past the bound, in a file a thousandth of their size: read as NUL fields, a third as many
// empty entries (200 MB in a file of 200 KB gave 70 million). The bound is lowered to 1 MB.
QByteArray zeroBomb()
{
    return zlib::deflate(QByteArray(2 * 1024 * 1024, '\0'));
}

// n entries of NUL fields, each field the given text.
QByteArray nulEntries(qsizetype n, int fieldsPerEntry, const QByteArray &field = "a")
{
    QByteArray entry;
    for (int i = 0; i < fieldsPerEntry; ++i)
        entry += field + '\0';
    return entry.repeated(n);
}

} // namespace

TEST(ReadBounds, CompressedFilesThatInflateTooFarAreRefusedByName)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    ScopedInflatedBound bound(1024 * 1024);
    tmp.write(QStringLiteral("f_d.qor"), zeroBomb());
    tmp.write(QStringLiteral("F_wx.qor"), zeroBomb());
    tmp.write(QStringLiteral("bombe.txt"), zeroBomb());
    const QString dictionary = tmp.path(QStringLiteral("f_d.qor"));
    const QString recordings = tmp.path(QStringLiteral("F_wx.qor"));

    TXDatabase db;
    db.LoadFromFile(dictionary);
    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(db.FileName[0].isEmpty());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral(u"Fehler beim Laden des Wörterbuchs!\n") + inflatesTooLarge(dictionary));
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);

    // Under a text file's name the data are neither read as text.
    try {
        db.LoadFromFile(tmp.path(QStringLiteral("bombe.txt")));
        ADD_FAILURE() << "not refused";
    } catch (const LimitExceeded &e) {
        EXPECT_EQ(e.message(), inflatesTooLarge(tmp.path(QStringLiteral("bombe.txt"))));
    }
    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(db.FileName[0].isEmpty());

    ui.clear();
    TXWaveBase base;
    base.LoadFromFile(recordings);
    EXPECT_EQ(base.Count(), 0);
    EXPECT_TRUE(base.FileName.isEmpty());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral("Fehler beim Laden von %1!\n").arg(path::display(recordings)) +
                  inflatesTooLarge(recordings));
}

TEST(ReadBounds, EntriesAndFieldsOfDictionaryAndRecordings)
{
    const QString file = QStringLiteral("Z:\\daten\\f_d.qor");
    const QByteArray longField(MaxFieldChars + 1, 'x');
    struct Case
    {
        const char *name;
        QByteArray dictionary, recordings;
        QString message; // empty: read
    };
    const Case cases[] = {
        {"one entry more", nulEntries(MaxEntries + 1, 3), nulEntries(MaxEntries + 1, 2),
         tooManyEntries(file)},
        {"the longest field",
         nulEntries(2, 3, QByteArray(MaxFieldChars, 'x')),
         nulEntries(2, 2, QByteArray(MaxFieldChars, 'x')),
         {}},
        {"a field one longer",
         nulEntries(1, 3) +
             QByteArray("a\0"
                        "1\0",
                        4) +
             longField + '\0',
         nulEntries(1, 2) + longField + '\0' + QByteArray("a\0", 2), fieldTooLong(file)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXDatabase db;
        db.AddEntry(QStringLiteral("vorher"), QStringLiteral("1"), QStringLiteral("da"));
        TXWaveBase base;
        base.Add(QStringLiteral("vorher"), QStringLiteral("da.wav"));
        if (c.message.isEmpty()) {
            db.ReadEntries(c.dictionary, file);
            base.ReadPairs(c.recordings, file);
            EXPECT_GT(db.Count(), 1);
            EXPECT_GT(base.Count(), 1);
            continue;
        }
        try {
            db.ReadEntries(c.dictionary, file);
            ADD_FAILURE() << "dictionary not refused";
        } catch (const LimitExceeded &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        try {
            base.ReadPairs(c.recordings, file);
            ADD_FAILURE() << "recordings not refused";
        } catch (const LimitExceeded &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(db.Count(), 1) << "nothing added";
        EXPECT_EQ(base.Count(), 1) << "nothing added";
    }

    // The text form: three lines an entry.
    TXDatabase db;
    EXPECT_THROW(db.ReadTextEntries(QByteArray("a\r\n1\r\n") + longField, file), LimitExceeded);
    EXPECT_THROW(db.ReadTextEntries(QByteArray("a\r\n1\r\nb\r\n").repeated(MaxEntries + 1), file),
                 LimitExceeded);
    EXPECT_EQ(db.Count(), 0);
}

TEST(ReadBounds, ALibraryPastABoundIsNotReadAndSaysWhy)
{
    const QString file = QStringLiteral("Z:\\daten\\Tiere.asc");
    struct Case
    {
        const char *name;
        QByteArray data;
        QString error;
    };
    const Case cases[] = {
        {"a million and one entries of empty lines", QByteArray((MaxEntries + 1) * 10, '\n'),
         tooManyEntries(file)},
        {"an endless meaning", "chat\r\n" + QByteArray(MaxLineChars + 1, 'K') + "\r\n", lineTooLong(file)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVocLib lib;
        lib.FileName = QStringLiteral("Z:\\alt.asc");
        EXPECT_EQ(lib.ReadFromBytes(c.data, true, file), -2);
        EXPECT_EQ(lib.ReadError, c.error);
        EXPECT_EQ(lib.VocCount(false), 0);
        EXPECT_NE(lib.FileName, file) << "a later save must not overwrite the unread file";
    }
}
