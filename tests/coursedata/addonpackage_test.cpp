// Add-on packages: what the writer builds the reader gives back item by item, and damaged data end
// in FormatError at the item they damage, never in a read beyond the package.
#include "coursedata/addonpackage.h"
#include "platform/errors.h"
#include "platform/zlibstream.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Numbers in a package are little-endian whatever the machine: 5 becomes 05 00 00 00.
QByteArray int32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// One length byte, then the text without a terminator: "?#ID" becomes 04 3F 23 49 44. The byte
// limits a string to 255 characters.
QByteArray str(const QByteArray &s)
{
    return char(s.size()) + s;
}

// A file item as raw bytes: name, folder, length, stamp, flag and the stored data.
QByteArray fileItem(const QByteArray &name, qint32 length, char flag, const QByteArray &stored,
                    std::optional<qint32> z = std::nullopt)
{
    // The flag is '-' for plain and '+' for compressed data. Only a compressed item passes z, the
    // size of its stored stream, because length counts the unpacked bytes; a test can therefore
    // make the two sizes disagree with the data.
    QByteArray b = str(name) + str("<PROGRAMM>") + int32(length) + int32(0x5A2F4C20) + flag;
    if (z)
        b += int32(*z);
    return b + stored;
}

} // namespace

TEST(AddonPackage, WriterAndReaderAgreeOnEveryItem)
{
    const QByteArray page = QByteArray("<TITLE>Recht</TITLE> Gr\xFC\xDF"
                                       "e",
                                       25);
    // Equal bytes compress well, so the stored data must come out shorter than 3000 below.
    const QByteArray sound(3000, 'm');
    AddonPackageWriter w;
    w.AddDirective(QStringLiteral("?#PRG=QOR_F"));
    w.AddDirective(QStringLiteral("?#ID=Recht"), 7);
    // The finished size is unknown at this point, as the files are added later; Finish has to put
    // it into this item.
    w.AddFileSizeDirective();
    w.AddFile(QStringLiteral(u"übung.htx"), QStringLiteral("<PROGRAMM>hqor\\"), page, 0x5A2F4C20, false);
    w.AddFile(QStringLiteral("avocat.mp3"), QStringLiteral("<WAVEX>RECHT\\"), sound, 0x5A2F4C21, true);
    // An empty file with compression requested is the edge case: it must come back empty, however
    // it was stored.
    w.AddFile(QStringLiteral("leer.txt"), QStringLiteral("<PROGRAMM>"), QByteArray(), 0, true);
    const QByteArray package = w.Finish();

    AddonPackageReader reader(package);
    ASSERT_TRUE(reader.ReadHeader());
    // The header is the three bytes "qor", so the first item starts at offset 3.
    EXPECT_EQ(reader.Position(), 3);
    QList<AddonPackageItem> items;
    QList<qint64> positions;
    while (!reader.AtEnd()) {
        items.append(reader.Next());
        positions.append(reader.Position());
    }
    ASSERT_EQ(items.size(), 6);
    EXPECT_TRUE(items[0].directive);
    EXPECT_EQ(items[0].name, QStringLiteral("?#PRG=QOR_F"));
    EXPECT_EQ(items[1].value, 7);
    EXPECT_EQ(items[2].name, QStringLiteral("?FILESIZE"));
    EXPECT_EQ(items[2].value, package.size()) << "the writer fills in the finished size";

    EXPECT_FALSE(items[3].directive);
    EXPECT_EQ(items[3].name, QStringLiteral(u"übung.htx")) << "names are Windows-1252";
    EXPECT_EQ(items[3].folder, QStringLiteral("<PROGRAMM>hqor\\"));
    EXPECT_FALSE(items[3].compressed);
    EXPECT_EQ(items[3].stamp, 0x5A2F4C20u);
    EXPECT_EQ(AddonPackageReader::FileBytes(items[3]), page);

    EXPECT_TRUE(items[4].compressed);
    EXPECT_EQ(items[4].length, 3000);
    EXPECT_LT(items[4].data.size(), 3000);
    EXPECT_EQ(AddonPackageReader::FileBytes(items[4]), sound);
    EXPECT_EQ(AddonPackageReader::FileBytes(items[5]), QByteArray());
    // The last item ends exactly at the package's end: no byte is left over or counted twice.
    EXPECT_EQ(positions.last(), package.size());
}

TEST(AddonPackage, HeaderOtherThanQorIsRefused)
{
    // In turn: nothing at all, one byte too few, the right letters in capitals, and the right
    // letters one byte late. The comparison is exact and only looks at the start.
    for (const QByteArray &data :
         {QByteArray(), QByteArray("qo"), QByteArray("QOR\x01?", 5), QByteArray("xqor")}) {
        AddonPackageReader reader(data);
        EXPECT_FALSE(reader.ReadHeader()) << data.toStdString();
    }
}

TEST(AddonPackage, DamagedItemsEndInFormatError)
{
    const QByteArray text("hallo");
    const QByteArray stream = zlib::deflate(text);
    struct Case
    {
        const char *name;
        QByteArray items; // after "qor"
        bool failsOnRead; // Next throws; otherwise FileBytes does
    };
    // The first eight cases break the framing, meaning lengths, names or sizes that Next needs to
    // find the item's end; for example, a length byte of 9 is followed by only 4 characters. The
    // last four have sound framing around bad contents: "hallo" unpacks to 5 bytes while the item
    // claims 6 or 4, or the stream itself is cut or is none. Those show only when FileBytes
    // unpacks.
    const Case cases[] = {
        {"string longer than the rest", QByteArray("\x09?#ID"), true},
        {"directive without its value", str("?IGNORE") + QByteArray("\x01\x00", 2), true},
        {"NUL inside a name", str(QByteArray("a\0b.txt", 7)) + str("x") + int32(0) + int32(0) + '-', true},
        {"negative length", fileItem("a.txt", -1, '-', QByteArray()), true},
        {"plain data cut short", fileItem("a.txt", 10, '-', "12345"), true},
        {"stream size beyond the end", fileItem("a.txt", 5, '+', stream, qint32(stream.size() + 1)), true},
        {"negative stream size", fileItem("a.txt", 5, '+', stream, -3), true},
        {"folder missing", str("a.txt"), true},
        {"stream shorter than the length", fileItem("a.txt", 6, '+', stream, qint32(stream.size())), false},
        {"stream longer than the length", fileItem("a.txt", 4, '+', stream, qint32(stream.size())), false},
        {"stream cut short", fileItem("a.txt", 5, '+', stream.left(6), 6), false},
        {"no zlib stream", fileItem("a.txt", 5, '+', "hallo", 5), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray package = QByteArray("qor") + c.items;
        AddonPackageReader reader(package);
        // The header is intact in all cases, so a failure further down belongs to the item.
        ASSERT_TRUE(reader.ReadHeader());
        if (c.failsOnRead) {
            EXPECT_THROW(reader.Next(), FormatError);
        } else {
            const AddonPackageItem item = reader.Next();
            // Next has stepped over the whole item without unpacking it, so bad contents do not
            // disturb the reader's position.
            EXPECT_TRUE(reader.AtEnd());
            EXPECT_THROW(AddonPackageReader::FileBytes(item), FormatError);
        }
    }
}

TEST(AddonPackage, WriterRefusesNamesThePackageCannotHold)
{
    AddonPackageWriter w;
    // 256 characters are one more than the length byte can express; 255, tried at the end, still
    // fit.
    EXPECT_THROW(w.AddDirective(QString(256, u'a')), FormatError);
    // The Greek alpha does not exist in Windows-1252, and a replacement character would silently
    // change the file's name.
    EXPECT_THROW(w.AddFile(QStringLiteral(u"α.txt"), QStringLiteral("<PROGRAMM>"), "x", 0, false),
                 FormatError);
    EXPECT_NO_THROW(w.AddDirective(QString(255, u'a')));
}

TEST(AddonPackage, DosStampsCarryDateAndTimeInTwoSecondSteps)
{
    struct Case
    {
        const char *name;
        QDateTime time;
        quint32 stamp;
    };
    // The high word holds the date as year since 1980, month and day, the low word the time as
    // hour, minute and half the seconds. 15.1.2026 10:30:44 thus gives 46, 1, 15 and 10, 30, 22.
    // The first and last rows are the ends of the range: seven bits of year reach 127, which is
    // 2107.
    const Case cases[] = {
        {"1.1.1980 00:00:00", QDateTime(QDate(1980, 1, 1), QTime(0, 0)), 0x00210000},
        {"15.1.2026 10:30:44", QDateTime(QDate(2026, 1, 15), QTime(10, 30, 44)),
         quint32((46 << 9 | 1 << 5 | 15) << 16 | (10 << 11 | 30 << 5 | 22))},
        {"31.12.2107 23:59:58", QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58)),
         quint32((127 << 9 | 12 << 5 | 31) << 16 | (23 << 11 | 59 << 5 | 29))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dosStamp(c.time), c.stamp);
        // The way back is exact only because all the cases have even seconds.
        EXPECT_EQ(fromDosStamp(c.stamp), c.time);
    }
    EXPECT_EQ(dosStamp(QDateTime(QDate(2026, 1, 15), QTime(10, 30, 45))), cases[1].stamp)
        << "odd seconds round down";
    // Times before 1980 and invalid ones both become 0. As 0 would mean month 0 and day 0, it
    // cannot be mistaken for a real time.
    EXPECT_EQ(dosStamp(QDateTime(QDate(1979, 12, 31), QTime(23, 0))), 0u);
    EXPECT_EQ(dosStamp(QDateTime()), 0u);
    EXPECT_FALSE(fromDosStamp(0).isValid()) << "month 0";
    // The hour field has five bits and can hold 24 to 31, so the range needs a check; the date
    // part is a valid 1.1.1980 here, which leaves the hour as the only cause.
    EXPECT_FALSE(fromDosStamp(0x00210000 | 24 << 11).isValid()) << "hour 24";
}

TEST(AddonPackage, TargetFoldersStayInsideTheirRoots)
{
    // The third root lies inside the first. A path can therefore leave its own root and still be
    // in the program folder, which must be refused too.
    const AddonPackageRoots roots{QStringLiteral("Z:\\q\\prog\\"), QStringLiteral("Z:\\cd\\wave\\"),
                                  QStringLiteral("Z:\\q\\prog\\WaveX_F\\")};
    struct Case
    {
        const char *name;
        QString stored;
        QString folder; // empty: refused
        QString waveSub;
    };
    // A prefix selects the root, and a path without one counts from the program folder. Dots are
    // resolved before the check: "a\..\b\.\c" stays inside as "b\c", while "hqor/../../x/" ends
    // beside the program folder. A mere text prefix is not enough, or "prog2" would pass as
    // "prog". Accepted folders end in a backslash even when the stored one does not.
    const Case cases[] = {
        {"<PROGRAMM> with a subfolder", "<PROGRAMM>hqor", "Z:\\q\\prog\\hqor\\", ""},
        {"<PROGRAMM> alone", "<PROGRAMM>", "Z:\\q\\prog\\", ""},
        {"a relative folder", "extra\\", "Z:\\q\\prog\\extra\\", ""},
        {"<WAVEX> keeps its sub-path", "<WAVEX>RECHT\\", "Z:\\q\\prog\\WaveX_F\\RECHT\\", "RECHT\\"},
        {"dots that stay inside", "<WAVEX>a\\..\\b\\.\\c", "Z:\\q\\prog\\WaveX_F\\b\\c\\", "b\\c\\"},
        {"a full path inside the program folder", "Z:\\q\\prog\\hqor\\", "Z:\\q\\prog\\hqor\\", ""},
        {"<PROGRAMM> climbing out", "<PROGRAMM>..\\..\\outside\\", "", ""},
        {"<WAVEX> climbing out", "<WAVEX>..\\..\\..\\outside2\\", "", ""},
        {"<WAVEX> climbing into the program folder", "<WAVEX>..\\hqor\\", "", ""},
        {"<WAVE> climbing out", "<WAVE>..\\x\\", "", ""},
        {"climbing out with slashes", "<PROGRAMM>hqor/../../x/", "", ""},
        {"a relative folder climbing out", "hqor\\..\\..\\x\\", "", ""},
        {"a full path elsewhere", "Z:\\outside\\", "", ""},
        {"another drive", "C:\\windows\\", "", ""},
        {"a network path", "\\\\server\\share\\", "", ""},
        {"a folder that only begins like the program folder", "Z:\\q\\prog2\\", "", ""},
        {"climbing back in under another case", "<PROGRAMM>..\\PROG\\", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder.isEmpty()) {
            // EXPECT_THROW would not give access to the exception, and the message has to name the
            // refused folder as it was stored.
            try {
                ResolveAddonTarget(c.stored, roots);
                ADD_FAILURE() << "not refused";
            } catch (const FormatError &e) {
                EXPECT_TRUE(e.message().contains(c.stored)) << e.message().toStdString();
            }
            continue;
        }
        const AddonPackageTarget t = ResolveAddonTarget(c.stored, roots);
        EXPECT_EQ(t.folder, c.folder);
        // Only the <WAVEX> rows expect a sub-path here; it is the resolved one, without the dots.
        EXPECT_EQ(t.waveSub, c.waveSub);
    }
    // A root that is not set is no refusal: the call returns an empty folder instead of throwing,
    // so a caller has to check for that as well.
    EXPECT_TRUE(ResolveAddonTarget(QStringLiteral("<WAVE>x"), {roots.program, QString(), roots.waveExt})
                    .folder.isEmpty())
        << "no course recordings folder: nowhere to go";
}
