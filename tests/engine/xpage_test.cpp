/*
 * Drives a page control and its document through loading, showing, scrolling and leaving pages,
 * with message boxes caught by a scripted interface. Most tests write files into a temporary
 * folder, show them by name or pass markup as a string, and then read back the runs, pictures,
 * links and history of the document or the pixels of the control's buffer. Paths resolve against
 * the page's folder, or against the program folder while that is empty; the program folder is
 * static state, which the fixture sets and resets. Results of fields travel as posted messages, so
 * those tests must deliver the queue before they look. Tests of kept files move the clock ahead
 * and set file times by hand, so that reuse and rereading can be told apart.
 */
#include "engine/xpage.h"
#include "platform/files.h"
#include "platform/mci.h"
#include "platform/messages.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Encodes a picture of one colour in memory. BMP keeps the colour exactly, so tests that compare
// pixels use it; JPEG may shift it, and there only size and format are checked.
QByteArray picture(const char *format, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Blanks and line breaks are not in the list, and a variable starts a run of its own: "Bonjour
// $[name]!" gives Bonjour, Anna and the exclamation mark as three entries.
QStringList textsOf(const PageDocument &page)
{
    QStringList out;
    for (const TXText &r : page.Runs)
        if (r.Kind == rkText)
            out.append(r.Text);
    return out;
}

// A page control over a temporary course folder.
struct PageFixture : ::testing::Test
{
    // Declared before the page and so destroyed after it: the folder is still there while the
    // control goes.
    test::TempFolder tmp;
    test::ScriptedUi ui;
    TXPage page;

    PageFixture()
    {
        // The program folder is shared by all documents of the process, so the destructor has to
        // empty it again or later tests would resolve their paths here.
        PageDocument::SetProgramFolder(tmp.path());
        page.resize(800, 572);
    }
    ~PageFixture() override { PageDocument::SetProgramFolder(QString()); }

    // The name does not decide the compression here. The caller passes it, which lets a test write
    // a file whose content does not fit its extension.
    void writePage(const QString &name, const QByteArray &markup, bool compress)
    {
        tmp.write(name, compress ? zlib::deflate(markup, 9) : markup);
    }
};

} // namespace

TEST(ResolvePath, Targets)
{
    PageDocument page;
    page.XPath = QStringLiteral("Z:\\kurs\\hqor\\teil\\");
    struct Case
    {
        const char *name;
        QString target;
        QString result;
    } cases[] = {
        {"empty", "", ""},
        {"relative", "seite.htx", "Z:\\kurs\\hqor\\teil\\seite.htx"},
        {"leading * is kept in front", "*bild.jpg", "*Z:\\kurs\\hqor\\teil\\bild.jpg"},
        {"the @ hint goes", "seite.htx@Zur Seite", "Z:\\kurs\\hqor\\teil\\seite.htx"},
        {"slashes become backslashes", "unter/seite.htx", "Z:\\kurs\\hqor\\teil\\unter\\seite.htx"},
        {"a drive is taken as it is", "C:\\x\\y.htx", "C:\\x\\y.htx"},
        {"a UNC path is taken as it is", "//server/freigabe/y.htx", "\\\\server\\freigabe\\y.htx"},
        {"a leading backslash stays relative to the page folder", "\\unter\\a.htx",
         "Z:\\kurs\\hqor\\teil\\unter\\a.htx"},
        {"one ..\\", "..\\a.htx", "Z:\\kurs\\hqor\\a.htx"},
        {"a chain of ..\\", "../../b/a.htx", "Z:\\kurs\\b\\a.htx"},
        {"..\\ past the drive's root stays at the root", "..\\..\\..\\..\\..\\a.htx", "Z:\\a.htx"},
        {"..\\ in the middle is appended", "x\\..\\a.htx", "Z:\\kurs\\hqor\\teil\\x\\..\\a.htx"},
        {"an exercise link names its file", "ex pick=3 file=satz.qor weiter=x.htx",
         "Z:\\kurs\\hqor\\teil\\satz.qor"},
        {"an exercise link without file=", "ex pick=3", ""},
        {"*ex without file= loses the * too", "*ex pick=3", ""},
        {"EX in capitals is no exercise link", "EX file=a.qor", "Z:\\kurs\\hqor\\teil\\EX file=a.qor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page.ResolvePath(c.target), c.result);
    }
}

TEST_F(PageFixture, CoursePageWithTextVariablesAndPicturesFromCompressedAndPlainFiles)
{
    tmp.write(QStringLiteral("hqor/bilder/flagge.bmp"), picture("BMP", 30, 20, Qt::blue));
    tmp.write(QStringLiteral("hqor/bilder/turm.jpg"), picture("JPEG", 16, 40, Qt::gray));
    // The markup mixes what course files may contain: é as a Latin-1 byte and à as an entity, both
    // kinds of slash, and Turm.JPG for a file stored as turm.jpg. The variable is written $[name]
    // but set as Name, so its letter case does not matter either.
    const QByteArray markup =
        "<TITLE>Start</TITLE>Bonjour $[name]!<br>\r\n"
        "<img src=\"bilder/flagge.bmp\"> <IMG SRC=\"bilder\\Turm.JPG\" ALT=\"Turm\">\r\n"
        "Caf\xE9 &agrave; <img src=\"bilder/flagge.bmp\">";
    // The same markup is read once compressed and once plain, and both passes must end in the same
    // page.
    for (const char *name : {"main.htx", "main.txt"}) {
        SCOPED_TRACE(name);
        writePage(QStringLiteral("hqor/") + QString::fromLatin1(name), markup,
                  QString::fromLatin1(name).endsWith(QLatin1String(".htx")));
        QString title;
        page.OnTitleChange = [&](TXPage *, const QString &t) { title = t; };
        page.SetVariable(QStringLiteral("Name"), QStringLiteral("Anna"));
        // With an empty page folder the relative name below is looked up in the program folder.
        // Loading then sets the page folder to hqor and leaves only the bare name in XFile.
        page.SetXPath(QString());
        page.SetXFile(QStringLiteral("hqor\\") + QString::fromLatin1(name));

        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(page.XPath(), tmp.path(QStringLiteral("hqor\\")));
        EXPECT_EQ(page.XFile(), QString::fromLatin1(name));
        EXPECT_EQ(title, QStringLiteral("Start"));
        EXPECT_TRUE(page.InputEnabled());
        const PageDocument &doc = page.Page();
        EXPECT_EQ(textsOf(doc),
                  (QStringList{"Bonjour", "Anna", "!", QStringLiteral("Café"), QStringLiteral("à")}));
        QList<int> pictures;
        for (const TXText &r : doc.Runs)
            if (r.Kind == rkPicture)
                pictures.append(r.Format.PictureIndex);
        // Three runs show pictures but only two pictures are held, since the flag's second run
        // points to the same index as its first.
        ASSERT_EQ(pictures.size(), 3);
        EXPECT_EQ(pictures[0], pictures[2]) << "the same picture twice is loaded once";
        EXPECT_EQ(doc.Pictures.Count(), 2);
        EXPECT_EQ(doc.Pictures[pictures[0]].Bitmap.size(), QSize(30, 20));
        EXPECT_EQ(doc.Pictures[pictures[1]].Bitmap.size(), QSize(16, 40));
        EXPECT_EQ(doc.Pictures[pictures[1]].Bitmap.format(), QImage::Format_RGB888);
        EXPECT_EQ(doc.Runs[int(doc.Runs.Count()) - 1].Format.ImgAlign, 5);
    }
}

// A picture of the cache that changes while its page shows is drawn again where the page drew it; a
// kept picture that the next page does not show leaves that page alone.
TEST_F(PageFixture, AChangedPictureIsDrawnAgainWhereItsPageDrewIt)
{
    tmp.write(QStringLiteral("hqor/flagge.bmp"), picture("BMP", 30, 20, Qt::blue));
    writePage(QStringLiteral("hqor/a.htx"), "Oben<br><img src=\"*flagge.bmp\"> und <img src=\"%12x8=rot\">",
              true);
    writePage(QStringLiteral("hqor/b.htx"), "Nur Text", true);
    // The host fills the bitmap it is handed whatever name is asked for; the markup's %12x8=rot is
    // the one picture here that is requested this way.
    page.OnPictureRequest = [](TXPage *, const QString &, QImage &bmp) { bmp.fill(Qt::red); };
    page.SetXPath(QString());
    page.SetXFile(QStringLiteral("hqor\\a.htx"));
    PageDocument &doc = page.Page();
    ASSERT_EQ(doc.Pictures.Count(), 2);
    const int file = doc.Pictures.IndexOf(tmp.path(QStringLiteral("hqor\\flagge.bmp")));
    ASSERT_GE(file, 0);
    // There are exactly two pictures, at 0 and 1, so 1 - index is the other one. The same trick is
    // used in the loop below.
    const int drawn = 1 - file;
    // Reads the control's drawn buffer two pixels inside the picture's own place, so the test sees
    // what was painted and not merely what the picture holds.
    auto shownAt = [&](int index) {
        const TXPicture &p = doc.Pictures[index];
        return page.Buffer().pixelColor(p.X + 2, p.Y + 2);
    };
    EXPECT_EQ(shownAt(file), QColor(Qt::blue));
    EXPECT_EQ(shownAt(drawn), QColor(Qt::red));
    // The new image has the size of the old one, so the layout of the page stays valid and only
    // pixels change.
    auto filled = [&](int index, QColor colour) {
        QImage image(doc.Pictures[index].Bitmap.size(), QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    struct Case
    {
        const char *name;
        int index;
        QColor colour;
    } cases[] = {
        {"a picture from a file", file, Qt::green},
        {"a picture the host drew", drawn, Qt::yellow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QColor other = shownAt(1 - c.index);
        // Assign alone must bring the new pixels into the buffer; nothing here asks for the page
        // to be rendered. The other picture is compared as well, so a repaint in the wrong place
        // is noticed.
        doc.Pictures[c.index].Assign(filled(c.index, c.colour));
        EXPECT_EQ(shownAt(c.index), c.colour);
        EXPECT_EQ(shownAt(1 - c.index), other);
    }

    // The name is relative to hqor, the folder of the page shown before. The picture written with
    // * survives the change of page, the one the host drew does not.
    page.SetXFile(QStringLiteral("b.htx"));
    ASSERT_EQ(doc.Pictures.Count(), 1) << "the kept picture";
    // QImage copies share their pixels until one is painted on, so before keeps the old state even
    // if the buffer changes afterwards.
    const QImage before = page.Buffer();
    doc.Pictures[0].Assign(filled(0, Qt::magenta));
    EXPECT_EQ(page.Buffer(), before) << "not on this page";
}

TEST_F(PageFixture, ExtensionsDecideCompressionInExactCase)
{
    const QByteArray markup = "Hallo Welt";
    // compressed tells how the file is written, readable whether that fits its name. e.HTX is read
    // as plain text because only the lower-case extension means compressed, and h.htx fails
    // because its plain text is no compressed data.
    struct Case
    {
        const char *file;
        bool compressed;
        bool readable;
    } cases[] = {
        {"a.htx", true, true},  {"b.hqor", true, true}, {"c.rqol", true, true},  {"d.rqo", true, true},
        {"e.HTX", false, true}, {"f.txt", false, true}, {"h.htx", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ui.clear();
        writePage(QString::fromLatin1(c.file), markup, c.compressed);
        page.SetXFile(tmp.path(QString::fromLatin1(c.file)));
        if (c.readable) {
            EXPECT_EQ(textsOf(page.Page()), (QStringList{"Hallo", "Welt"}));
            EXPECT_EQ(page.XFile(), QString::fromLatin1(c.file));
        } else {
            // The page of the case before is still shown, so XFile must not have taken the new
            // name.
            EXPECT_NE(page.XFile(), QString::fromLatin1(c.file)) << "the shown page stays";
        }
        EXPECT_TRUE(page.InputEnabled());
    }
}

TEST_F(PageFixture, PageTextGetsACrAndANul)
{
    PageDocument &doc = page.Page();
    doc.XPath = tmp.path();
    tmp.write(QStringLiteral("ohne.txt"), "x");
    tmp.write(QStringLiteral("mit.txt"), "x\r");
    tmp.write(QStringLiteral("leer.txt"), "");
    // A carriage return is added only where the text does not already end with one, the NUL in
    // every case. Even an empty file therefore gives two characters.
    EXPECT_EQ(doc.ReadPageFile(QStringLiteral("ohne.txt")), QStringLiteral("x\r") + QChar(0));
    EXPECT_EQ(doc.ReadPageFile(QStringLiteral("mit.txt")), QStringLiteral("x\r") + QChar(0));
    EXPECT_EQ(doc.ReadPageFile(QStringLiteral("leer.txt")), QStringLiteral("\r") + QChar(0));

    // A small compressed file must not inflate into any amount of memory.
    const QByteArray bomb = zlib::deflate(QByteArray(PageDocument::kMaxPageSize + 1, ' '), 9);
    // The text is one byte longer than kMaxPageSize and, being all blanks, tiny once compressed.
    // The size of the file therefore says nothing, and the limit has to hold for the inflated
    // text.
    EXPECT_THROW(PageDocument::PageText(bomb, true, QStringLiteral("gross.htx")), FormatError);
}

// Page files are kept once read, so every step writes the file as a save does (a new file in its
// place) or changes it in place, and the next read must see what is there now.
TEST(PageFiles, ReadsFollowTheirFiles)
{
    test::TempFolder tmp;
    // Now is an hour after the files' times, so what is read may be kept.
    test::FakeClock clock(1000, QDateTime::currentDateTime().addSecs(3600));
    // Taken once, so that every save gets the very same time and a reader cannot notice the change
    // by the clock.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-100);
    // Puts a new file in the place of the old one with an unchanged time. As eins and zwei are
    // equally long too, neither size nor time gives the change away.
    auto save = [&](const QString &name, const QByteArray &markup) {
        files::writeAtomic(tmp.path(name), zlib::deflate(markup, 9));
        ASSERT_TRUE(files::setModified(tmp.path(name), written));
    };
    // Written natively, in place or as a new file beside one of another letter case.
    auto inPlace = [&](const QString &name, const QByteArray &markup, int secondsLater) {
        // Writing comes first, because it would otherwise overwrite the time set. Two steps use
        // the same 10 seconds, so the second of them differs from the first by its size only.
        tmp.write(name, zlib::deflate(markup, 9));
        ASSERT_TRUE(files::setModified(tmp.path(name), written.addSecs(secondsLater)));
    };
    // The steps build on each other and must stay in this order: each finds the files the earlier
    // ones left. In the last one SEITE.htx and Seite.htx exist side by side with the same time,
    // and the name exactly as asked for wins.
    struct Step
    {
        const char *name;
        std::function<void()> change;
        const char *read;     // the name the page asks for
        const char *expected; // the markup read; empty: reading fails
    } steps[] = {
        {"the first read", [&] { save("seite.htx", "<p>eins"); }, "seite.htx", "<p>eins"},
        {"unchanged", [] {}, "seite.htx", "<p>eins"},
        {"saved again with the same size and time", [&] { save("seite.htx", "<p>zwei"); }, "seite.htx",
         "<p>zwei"},
        {"changed in place at a later time", [&] { inPlace("seite.htx", "<p>drei", 10); }, "seite.htx",
         "<p>drei"},
        {"changed in place to another size", [&] { inPlace("seite.htx", "<p>vier!", 10); }, "seite.htx",
         "<p>vier!"},
        {"removed", [&] { ASSERT_TRUE(path::removeFile(tmp.path("seite.htx"))); }, "seite.htx", ""},
        {"another letter case now leads there", [&] { save("SEITE.htx", "<p>fuenf"); }, "seite.htx",
         "<p>fuenf"},
        {"read in another letter case", [] {}, "Seite.htx", "<p>fuenf"},
        {"the file of the name as written appears beside it", [&] { inPlace("Seite.htx", "<p>sechs", 0); },
         "Seite.htx", "<p>sechs"},
    };
    PageDocument doc;
    doc.XPath = tmp.path();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const QString name = QString::fromLatin1(step.read);
        // An empty expectation stands for a file that is gone: what was read from it earlier must
        // not be handed out in its place.
        if (*step.expected == 0) {
            EXPECT_THROW(doc.ReadPageFile(name), FileError);
            continue;
        }
        EXPECT_EQ(doc.ReadPageFile(name), QString::fromLatin1(step.expected) + u'\r' + QChar(0));
    }
}

// A disk mounted on the course's folder while the program runs brings other pages and pictures under
// the same names, and no file reports a change: what was kept from before must not be shown. When it
// is unmounted, the old files are there again.
TEST(PageFiles, PagesAndPicturesFollowADiskMountedOnTheirFolder)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    // Now is an hour after the files' times, so what is read may be kept.
    test::FakeClock clock(1000, QDateTime::currentDateTime().addSecs(3600));
    // Both disks get files of the same names, sizes and times, so that only the mount itself tells
    // them apart. The picture is 4 by 4 in either colour, and both page texts are equally long.
    auto put = [&](const QByteArray &markup, QColor colour) {
        tmp.write(QStringLiteral("kurs/hqor/seite.htx"), zlib::deflate(markup, 9));
        tmp.write(QStringLiteral("kurs/hqor/bild.bmp"), picture("BMP", 4, 4, colour));
        for (const char *name : {"kurs\\hqor\\seite.htx", "kurs\\hqor\\bild.bmp"})
            ASSERT_TRUE(files::setModified(tmp.path(QString::fromLatin1(name)),
                                           QDateTime::currentDateTime().addSecs(-100)));
    };
    PageDocument doc;
    doc.XPath = tmp.path(QStringLiteral("kurs\\hqor\\"));
    auto shown = [&] {
        // Clearing first lets go of the pictures the document still holds, so that Load has to
        // find out anew what lies under the name. A picture that cannot be loaded gives an invalid
        // colour and fails the comparison.
        doc.ClearPage();
        const int index = doc.Pictures.Load(tmp.path(QStringLiteral("kurs\\hqor\\bild.bmp")));
        return std::make_pair(doc.ReadPageFile(QStringLiteral("seite.htx")),
                              index < 0 ? QColor() : doc.Pictures[index].Bitmap.pixelColor(0, 0));
    };
    const QString eins = QStringLiteral("<p>eins\r") + QChar(0);
    const QString zwei = QStringLiteral("<p>zwei\r") + QChar(0);
    put("<p>eins", Qt::red);
    EXPECT_EQ(shown(), std::make_pair(eins, QColor(Qt::red)));
    EXPECT_EQ(shown(), std::make_pair(eins, QColor(Qt::red))) << "kept";
    {
        // The disk stays mounted until the end of this block, so the check after it sees the
        // folder's own files again. Where mounting is not possible the test ends here as skipped.
        test::TmpfsOver disk(tmp.nativePath(QStringLiteral("kurs")));
        if (!disk.mounted())
            GTEST_SKIP() << disk.skipReason().toStdString();
        put("<p>zwei", Qt::green);
        EXPECT_EQ(shown(), std::make_pair(zwei, QColor(Qt::green))) << "the mounted disk's";
        // The second look catches contents of the old folder that come back once the mounted
        // disk's files have been kept as well.
        EXPECT_EQ(shown(), std::make_pair(zwei, QColor(Qt::green)));
    }
    EXPECT_EQ(shown(), std::make_pair(eins, QColor(Qt::red))) << "unmounted";
}

TEST_F(PageFixture, HistoryGetsOneEntryForTheSamePageTwice)
{
    writePage(QStringLiteral("a.htx"), "A", true);
    writePage(QStringLiteral("b.htx"), "B", true);
    int fileChanges = 0;
    page.OnFileChange = [&](TXPage *) { ++fileChanges; };
    page.SetXFile(tmp.path(QStringLiteral("a.htx")));
    page.SetXFile(tmp.path(QStringLiteral("a.htx")));
    page.SetXFile(QStringLiteral("b.htx")); // relative to the new XPath
    page.SetXFile(QStringLiteral("a.htx"));
    // Four loads give three entries: the second a.htx directly follows the first and adds nothing,
    // while the last one comes after b.htx and counts again. OnFileChange is called for all four,
    // the repeated page included.
    EXPECT_EQ(page.Page().History,
              (QStringList{tmp.path(QStringLiteral("a.htx")), tmp.path(QStringLiteral("b.htx")),
                           tmp.path(QStringLiteral("a.htx"))}));
    EXPECT_EQ(fileChanges, 4);
}

TEST_F(PageFixture, EmptyXFileLeavesAnEmptyPageWithInputDisabled)
{
    writePage(QStringLiteral("a.htx"), "A", true);
    page.SetXFile(tmp.path(QStringLiteral("a.htx")));
    page.SetXFile(QString());
    EXPECT_TRUE(page.XFile().isEmpty());
    EXPECT_EQ(page.Page().Runs.Count(), 0);
    EXPECT_FALSE(page.InputEnabled());

    // Mouse messages are dropped while input is disabled (the control's own handling would refuse
    // a press it has no use for).
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A new Qt event starts out accepted, and a widget that has no use for a press ignores it. The
    // flag thus shows whether the press ever got to the control's own handling.
    QCoreApplication::sendEvent(&page, &press);
    EXPECT_TRUE(press.isAccepted()) << "dropped";
    page.EnableInput();
    EXPECT_TRUE(page.InputEnabled());
    // A second event is needed because the accepted flag belongs to the event and would carry over
    // from the first.
    QMouseEvent again(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &again);
    EXPECT_FALSE(again.isAccepted()) << "handled (and refused) by the control";
}

TEST_F(PageFixture, FailedLoadsKeepTheShownPageAndReenableInput)
{
    // The shown page has a picture next to it: built again after a failure, it must find it there,
    // also when the failed page lay in another folder.
    tmp.write(QStringLiteral("bild.bmp"), picture("BMP", 3, 2, Qt::red));
    writePage(QStringLiteral("gut.htx"), "Gute Seite <img src=\"bild.bmp\">", true);
    // Begins with the two bytes of a usual zlib header, so the failure comes from the data behind
    // them.
    tmp.write(QStringLiteral("kaputt.htx"), "x\x9c kein zlib");
    writePage(QStringLiteral("fehler.htx"), "vorher <boom> nachher", true);
    writePage(QStringLiteral("unter/fehler.htx"), "vorher <boom> nachher", true);
    // A copy of the default tags with one that throws, so that parsing breaks off after "vorher"
    // has already been read. The page takes the table by pointer, so tags has to stay alive while
    // pages are parsed.
    std::vector<TagEntry> tags = DefaultTagTable();
    tags.insert(tags.begin() + 5, TagEntry{QStringLiteral("BOOM"), false, false, [](TagCall &) {
                                               throw FormatError(QStringLiteral("Zahl erwartet"));
                                           }});
    page.Page().Tags = &tags;
    page.SetXFile(tmp.path(QStringLiteral("gut.htx")));
    ASSERT_EQ(textsOf(page.Page()), (QStringList{"Gute", "Seite"}));

    struct Case
    {
        // message is searched for as a part of the text, as the case with broken data knows only
        // its beginning. Only the file that is not found is reported with the stop sign; the
        // others get the exclamation mark.
        const char *name;
        QString file;
        QString message;
        int flags;
    } cases[] = {
        {"missing file", "fehlt.htx",
         QStringLiteral("Die Datei \"%1\" wurde nicht gefunden!")
             .arg(tmp.nativePath(QStringLiteral("fehlt.htx"))),
         MB_ICONSTOP},
        {"corrupt zlib data", "kaputt.htx", QStringLiteral("Die Seite \""), MB_ICONEXCLAMATION},
        {"an error while parsing", "fehler.htx", QStringLiteral("Zahl erwartet"), MB_ICONEXCLAMATION},
        {"an error while parsing a page of another folder", "unter\\fehler.htx",
         QStringLiteral("Zahl erwartet"), MB_ICONEXCLAMATION},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        page.SetXFile(c.file);
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages()[0].text.contains(c.message)) << ui.messages()[0].text.toStdString();
        EXPECT_EQ(ui.messages()[0].flags, c.flags);
        EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("*qor"));
        EXPECT_TRUE(page.InputEnabled());
        // Name, folder, text, picture and history must all be those of gut.htx. The folder matters
        // for the page in unter: had it stayed changed, bild.bmp would be looked for in the wrong
        // place.
        EXPECT_EQ(page.XFile(), QStringLiteral("gut.htx"));
        EXPECT_EQ(page.XPath(), tmp.path());
        EXPECT_EQ(textsOf(page.Page()), (QStringList{"Gute", "Seite"}));
        EXPECT_EQ(page.Page().Pictures.Count(), 1) << "the shown page's picture is there again";
        EXPECT_EQ(page.Page().History, QStringList{tmp.path(QStringLiteral("gut.htx"))});
    }

    ui.clear();
    // Markup from a string fails in the same way, and the page that comes back is again the one
    // from the file.
    page.ShowText(QStringLiteral("a <boom> b"));
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(page.InputEnabled());
    EXPECT_EQ(textsOf(page.Page()), (QStringList{"Gute", "Seite"}));
}

TEST_F(PageFixture, ShowTextBuildsMarkupFromAString)
{
    // Set before ShowText, since the variable's value becomes a run of its own while the page is
    // built.
    page.SetVariable(QStringLiteral("x"), QStringLiteral("Wert"));
    QString title;
    page.OnTitleChange = [&](TXPage *, const QString &t) { title = t; };
    page.ShowText(QStringLiteral("<title>T</title>ein $[x]"));
    EXPECT_EQ(textsOf(page.Page()), (QStringList{"ein", "Wert"}));
    EXPECT_EQ(title, QStringLiteral("T"));
    EXPECT_TRUE(page.InputEnabled());
    EXPECT_EQ(page.Buffer().pixelColor(10, 10), QColor(Qt::white));
}

TEST_F(PageFixture, PageResultsReachOnlyTheirOwnPage)
{
    QStringList commands;
    page.OnCommand = [&](TXPage *, const QString &c) { commands.append(c); };
    page.ShowText(QStringLiteral("eins"));
    // Written straight into the document in place of a real field, so the way of the message can
    // be tested without widgets.
    page.Page().InputName = QStringLiteral("antwort");
    page.PostResult(TXPage::ResultSource::InputField);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(commands, QStringList{"antwort"});

    page.Page().AnswerCommand = QStringLiteral("vokabel#2+");
    page.PostResult(TXPage::ResultSource::AnswerField);
    // The page changes between posting and delivery, and the result must be dropped. The post
    // after it uses the same source and arrives, so what counts is the page and not the kind of
    // field.
    page.ShowText(QStringLiteral("zwei")); // the field that posted is gone with its page
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(commands, QStringList{"antwort"});

    page.Page().AnswerCommand = QStringLiteral("vokabel#1+");
    page.PostResult(TXPage::ResultSource::AnswerField);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(commands, (QStringList{"antwort", "vokabel#1+"}));

    writePage(QStringLiteral("weiter.htx"), "Weiter", true);
    page.Page().XPath = tmp.path();
    // A result that names a page file is loaded and not passed to OnCommand, which is why commands
    // still holds two entries at the end.
    page.Page().AnswerCommand = QStringLiteral("weiter.htx");
    page.PostResult(TXPage::ResultSource::AnswerField);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(page.XFile(), QStringLiteral("weiter.htx")) << "a target with an extension is shown";

    auto *doomed = new TXPage;
    doomed->OnCommand = [&](TXPage *, const QString &c) { commands.append(c); };
    doomed->PostResult(TXPage::ResultSource::InputField);
    // Qt removes the posted events of an object that is destroyed. The handler captures commands,
    // so a message that still arrived would show up in its size.
    delete doomed;
    QCoreApplication::sendPostedEvents(); // no crash: the message died with its page
    EXPECT_EQ(commands.size(), 2);
}

TEST_F(PageFixture, HostFailuresInCommandsAreShownNotThrown)
{
    // Qt's event loop does not support exceptions passing through it, so an error thrown by the
    // host has to be caught where the message is handled. It ends as one message box with the
    // error's own text.
    page.OnCommand = [](TXPage *, const QString &) { throw Error(QStringLiteral("Befehl ging schief")); };
    page.ShowText(QStringLiteral("x"));
    page.Page().InputName = QStringLiteral("feld");
    page.PostResult(TXPage::ResultSource::InputField);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Befehl ging schief"});
}

TEST_F(PageFixture, ScrollBarFollowsThePageHeightAndTheControlsSize)
{
    page.resize(400, 300);
    // Set by hand, so the numbers do not depend on a layout. The bar is 16 wide and stands at 400
    // - 16 = 384; its range ends at 1000 - 300 + 16 = 716 and a page step is 300 - 16 = 284.
    page.Page().PageHeight = 1000;
    page.SetScrollParams(0);
    EXPECT_EQ(page.ScrollBar()->geometry(), QRect(384, 0, 16, 300));
    EXPECT_FALSE(page.ScrollBar()->isHidden());
    EXPECT_EQ(page.ScrollBar()->maximum(), 1000 - 300 + 16);
    EXPECT_EQ(page.ScrollBar()->singleStep(), 5);
    EXPECT_EQ(page.ScrollBar()->pageStep(), 300 - 16);
    page.RenderPage();
    EXPECT_EQ(page.Buffer().height(), 1016) << "a page higher than the control: its height + 16";
    // 100 fits into the 300 of the control, so at position 0 the bar goes.
    page.Page().PageHeight = 100;
    page.SetScrollParams(0);
    EXPECT_TRUE(page.ScrollBar()->isHidden());
    page.SetScrollParams(20);
    EXPECT_FALSE(page.ScrollBar()->isHidden()) << "a position other than 0 keeps the bar";
    EXPECT_EQ(page.ScrollPosition(), 20);
    // In BGR order red is the lowest byte, so 0x0000FF is red and not blue. The buffer is drawn
    // again at once.
    page.SetColorBGR(0x0000FF);
    EXPECT_EQ(page.Buffer().pixelColor(1, 1), QColor(Qt::red));
}

TEST_F(PageFixture, FindBadLink)
{
    writePage(QStringLiteral("da.htx"), "x", true);
    PageDocument &doc = page.Page();
    doc.XPath = tmp.path();
    // One alias leads to a page that does not exist, the other to nothing. An empty alias is
    // accepted as a link, whereas an empty link string is reported.
    doc.SetAlias(QStringLiteral("#weiter"), QStringLiteral("fehlt2.htx"));
    doc.SetAlias(QStringLiteral("#leer"), QString());
    // bad is the first link in order whose page is not there, as the markup has it: #weiter is
    // named and not fehlt2.htx behind it. Only the hint from the @ on is cut off.
    struct Case
    {
        const char *name;
        QStringList links;
        QString bad;
    } cases[] = {
        {"all good", {"da.htx@Hinweis", "§befehl", "%", "http://x", "-", "#leer"}, ""},
        {"a missing page, as written", {"da.htx", "fehlt.htx@Hinweis"}, "fehlt.htx"},
        {"an empty link string", {"", "fehlt.htx"}, "(leeres Ziel)"},
        {"an alias is followed", {"#weiter"}, "#weiter"},
        {"the page after a bracketed command", {"§[cmd]fehlt3.htx"}, "§[cmd]fehlt3.htx"},
        {"a hot spot has no target and hides no missing page after it",
         {"@Nur ein Hinweis", "fehlt.htx"},
         "fehlt.htx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Links of the case before would otherwise be met first and decide the result.
        doc.Links.Clear(false);
        for (const QString &l : c.links)
            doc.Links.AddArea(doc.Links.AddName(l), 0, QRect(0, 0, 10, 10));
        EXPECT_EQ(doc.FindBadLink(), c.bad);
    }
}

TEST_F(PageFixture, IncludedFilesAddToThePageAndReadErrorsAreWarnings)
{
    page.ShowText(QStringLiteral("vorher"));
    writePage(QStringLiteral("teil.htx"), "eingebunden", true);
    PageDocument &doc = page.Page();
    doc.XPath = tmp.path();
    // The second argument is false for an included file: its runs are added behind those already
    // shown, and the page is not cleared.
    EXPECT_TRUE(doc.LoadPageFile(QStringLiteral("teil.htx"), false));
    EXPECT_EQ(textsOf(doc), (QStringList{"vorher", "eingebunden"})) << "parsed into the shown page";
    EXPECT_TRUE(ui.messages().isEmpty());

    EXPECT_FALSE(doc.LoadPageFile(QStringLiteral("fehlt.htx"), false));
    ASSERT_EQ(ui.messages().size(), 1);
    // The same reason gets a stop sign when the page itself is not found. For an included file it
    // is a warning, and the text around it stays.
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONEXCLAMATION);
    EXPECT_EQ(textsOf(doc), (QStringList{"vorher", "eingebunden"}));
}

TEST_F(PageFixture, LinkSoundEndsWithItsPageAndWithTheControl)
{
    test::FakeClock clock;
    test::FakeAudio audio;
    // mci answers 0 when a command succeeds, and asking for the status of an alias that is not
    // open fails, so the return value alone tells whether the sound is open.
    auto soundIsOpen = [] { return mci::sendString(QStringLiteral("status welle mode")) == 0; };
    page.ShowText(QStringLiteral("eins"));
    // The test opens the sound under the alias the control closes, so no link has to be clicked.
    ASSERT_EQ(mci::sendString(QStringLiteral("open new type waveaudio alias welle")), 0);
    ASSERT_TRUE(soundIsOpen());
    page.ShowText(QStringLiteral("zwei"));
    EXPECT_FALSE(soundIsOpen()) << "the next page closes it";

    ASSERT_EQ(mci::sendString(QStringLiteral("open new type waveaudio alias welle")), 0);
    {
        // This control never opened a sound, yet its end closes the one under the alias: the alias
        // is shared by the whole program and belongs to no single control.
        TXPage other;
    }
    EXPECT_FALSE(soundIsOpen()) << "a page control closes it when it goes";
    EXPECT_TRUE(ui.messages().isEmpty()) << "closing when nothing plays is silent";
}
