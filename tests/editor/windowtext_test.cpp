// What the author reads in the editor's main window and the windows it opens: every label, button,
// check box, drop-down item and one-line field shows its text whole at the two small window sizes in
// every shipped scheme (measured with the widget's own font against the room its style leaves the
// text), and the list's selected row stays readable in every shipped scheme.
#include "coursedata/bibliothek.h"
#include "coursedata/xdatabase.h"
#include "coursedata/xwavebase.h"
#include "editor/librarylist.h"
#include "editor/scheme.h"
#include "editor/smalldialogs.h"
#include "editor/veditor.h"
#include "editor/xwb.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/image_probes.h"
#include "tests/support/text_fit.h"
#include "trainer/common/wavedb.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// --- the installation ----------------------------------------------------------------------------------

QString courseDir()
{
    return path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"));
}

// The schemes the course ships, by name.
QStringList shippedSchemes()
{
    QStringList names;
    const QDir folder(path::toNative(courseDir() + QStringLiteral("\\editor")));
    for (const QString &file : folder.entryList({QStringLiteral("*.ed")}, QDir::Files, QDir::Name))
        names.append(file.chopped(3));
    return names;
}

// An installation with the shipped schemes and a shipped library that the window reopens.
struct ShippedEditor : EditorFixture
{
    explicit ShippedEditor(const QString &scheme)
    {
        installCourse();
        for (const QString &name : shippedSchemes())
            tmp.write(QStringLiteral("prog/editor/%1.ed").arg(name),
                      files::read(courseDir() + QStringLiteral("\\editor\\") + name + QStringLiteral(".ed")));
        const QString library = QStringLiteral(u"Vokabeln (F)\\Grundwortschatz\\Redewendungen.asc");
        tmp.write(QStringLiteral(u"prog/Vokabeln (F)/Grundwortschatz/Redewendungen.asc"),
                  files::read(courseDir() + u'\\' + library));
        EXPECT_TRUE(start());
        registry().writeString(editorKey(), QStringLiteral("Editor-Schema"), scheme);
        registry().writeString(editorKey(), QStringLiteral("LetzteBibliothek"), programDir() + library);
        ui.clear();
        window = std::make_unique<TVEditor>();
        window->show();
    }
    ~ShippedEditor()
    {
        setDialogRunner({});
        window.reset();
    }

    std::unique_ptr<TVEditor> window;
};

// The window's size items, as the author chooses them.
struct WindowSize
{
    const char *name;
    int item;
};
const WindowSize smallSizes[] = {{"640 x 480", 0}, {"800 x 600", 1}};

} // namespace

TEST(EditorWindowText, EveryTextFitsAtTheSmallSizesInEveryShippedScheme)
{
    const QStringList schemes = shippedSchemes();
    ASSERT_GE(schemes.size(), 3) << "the course ships its schemes";
    for (const QString &scheme : schemes) {
        ShippedEditor f(scheme);
        TVEditor &w = *f.window;
        ASSERT_GT(Bibliothek->VocCount(false), 0) << "the shipped library was reopened";
        for (const WindowSize &size : smallSizes) {
            const QString where = scheme + u' ' + QLatin1String(size.name);
            SCOPED_TRACE(where.toStdString());
            w.ChangeWindowSize(w.WindowSizeAct[size.item]);
            QCoreApplication::processEvents();
            FitCheck check(where);
            check.Window(&w);

            // The dialogs the window opens, as they open.
            setDialogRunner([&check](QDialog &dialog) {
                dialog.show();
                QCoreApplication::processEvents();
                check.Window(&dialog);
                return int(QDialog::Rejected);
            });
            w.Suchen();
            w.GoToX();
            setDialogRunner({});
            EXPECT_EQ(check.Misfits(), QStringList());
        }
    }
}

TEST(EditorWindowText, TheDictionaryWindowAndTheRecordingsDialogFitTheirTexts)
{
    ShippedEditor f(QStringLiteral("default"));
    Database->SetDirection(false);
    Database->AddEntry(QStringLiteral("chat"), QStringLiteral("1"), QStringLiteral("Katze"));
    TXWb dictionary(*Database);
    dictionary.show();
    for (TXWb::Mode mode : {TXWb::SearchMode, TXWb::BrowseMode, TXWb::EditMode}) {
        dictionary.SetMode(mode);
        dictionary.Search(QStringLiteral("Katze"), true, false);
        QCoreApplication::processEvents();
        FitCheck check(QStringLiteral("dictionary window, mode %1").arg(int(mode)));
        check.Window(&dictionary);
        EXPECT_EQ(check.Misfits(), QStringList());
    }
    Database->Modified = {false, false};

    // The small dialogs the commands open.
    {
        TImport import;
        TXReset reset;
        TZufall random;
        for (QDialog *dialog : std::initializer_list<QDialog *>{&import, &reset, &random}) {
            dialog->show();
            QCoreApplication::processEvents();
            FitCheck check(QString::fromLatin1(dialog->metaObject()->className()));
            check.Window(dialog);
            EXPECT_EQ(check.Misfits(), QStringList());
        }
    }

    for (int entries : {0, 1, 1234}) {
        while (WaveBase->Count() < entries)
            WaveBase->Add(QStringLiteral("mot %1").arg(WaveBase->Count()), QStringLiteral("mot.wav"));
        WaveBase->Modified = false;
        TWaveDB recordings;
        recordings.show();
        QCoreApplication::processEvents();
        FitCheck check(QStringLiteral("recordings dialog with %1 entries").arg(entries));
        check.Window(&recordings);
        EXPECT_EQ(check.Misfits(), QStringList());
    }
}

TEST(EditorWindowText, TheSelectedRowReadsInEveryShippedScheme)
{
    for (const QString &scheme : shippedSchemes()) {
        SCOPED_TRACE(scheme.toStdString());
        ShippedEditor f(scheme);
        TVEditor &w = *f.window;
        w.GoToEntry(1);
        QCoreApplication::processEvents();
        const int row = w.Liste->SelectedRow();
        ASSERT_EQ(row, 1);
        // The row as painted, without the flag and the line below it.
        const QRect rowRect = w.Liste->visualRect(w.Liste->Model()->index(row, 0));
        const QImage list = w.Liste->viewport()->grab().toImage();
        const QRect text = rowRect.adjusted(24, 1, 0, -2);
        const QColor background = list.pixelColor(rowRect.right() - 2, rowRect.center().y());
        double best = 1;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                best = std::max(best, contrastRatio(list.pixelColor(x, y), background));
        EXPECT_GE(best, 4.5) << "the word stands out from the selection's "
                             << background.name().toStdString();
    }
}
