// What the author reads in the editor's main window and the windows it opens: every label, button,
// check box, drop-down item and one-line field shows its text whole at the two small window sizes in
// every shipped scheme (measured with the widget's own font against the room its style leaves the
// text), and every text, the list's selected row among them, reads on the colour a scheme gives it.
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

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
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

// An installation with the shipped schemes (and one of the author's own, when given) and a shipped
// library that the window reopens.
struct ShippedEditor : EditorFixture
{
    explicit ShippedEditor(const QString &scheme, const QByteArray &ownScheme = {})
    {
        installCourse();
        for (const QString &name : shippedSchemes())
            tmp.write(QStringLiteral("prog/editor/%1.ed").arg(name),
                      files::read(courseDir() + QStringLiteral("\\editor\\") + name + QStringLiteral(".ed")));
        if (!ownScheme.isEmpty())
            tmp.write(QStringLiteral("prog/editor/%1.ed").arg(scheme), ownScheme);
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

namespace {

// The colour a widget's text lies on: its own background when it fills it, else the nearest
// parent's that does (the window's at the top).
QColor groundOf(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(p->backgroundRole());
    return Qt::white;
}

// Every text of the window that falls short of 4.5:1 against what it is drawn on: labels and check
// boxes on their ground, fields, lists and drop-down lists on their own colour, the bars' items on
// the bar and on their selection.
QStringList unreadableTexts(QWidget *window)
{
    QStringList out;
    auto check = [&out](const QWidget *w, const char *what, const QColor &text, const QColor &ground) {
        const double ratio = contrastRatio(text, ground);
        if (ratio < 4.5)
            out << QStringLiteral("%1 %2: %3 on %4 (%5:1)")
                       .arg(nameOf(w), QLatin1String(what), text.name(), ground.name())
                       .arg(ratio, 0, 'f', 2);
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        const QPalette &p = w->palette();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->text().isEmpty())
                check(w, "text", p.color(QPalette::WindowText), groundOf(w));
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            check(w, "text", p.color(QPalette::WindowText), groundOf(w));
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
            check(w, "text", p.color(QPalette::Text), p.color(QPalette::Base));
        } else if (qobject_cast<QAbstractItemView *>(w)) {
            check(w, "text", p.color(QPalette::Text), p.color(QPalette::Base));
            check(w, "selected text", p.color(QPalette::HighlightedText), p.color(QPalette::Highlight));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isEditable())
                check(w, "text", p.color(QPalette::Text), p.color(QPalette::Base));
            else
                check(w, "text", p.color(QPalette::ButtonText), p.color(QPalette::Button));
        } else if (qobject_cast<QMenuBar *>(w) || qobject_cast<QToolBar *>(w)) {
            check(w, "item", p.color(QPalette::ButtonText), p.color(QPalette::Window));
            check(w, "item", p.color(QPalette::WindowText), p.color(QPalette::Window));
            check(w, "selected item", p.color(QPalette::HighlightedText), p.color(QPalette::Highlight));
        } else if (auto *tool = qobject_cast<QToolButton *>(w); tool && tool->autoRaise()) {
            if (!tool->text().isEmpty() && tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                check(w, "text", p.color(QPalette::ButtonText), groundOf(w));
        }
    }
    return out;
}

} // namespace

// Whatever colours a scheme gives the window's parts, every text on them is black or white, whichever
// reads: in each shipped scheme (Sand's library information lies on #8A6A3A) and in a dark scheme of
// an author's own.
TEST(EditorWindowText, EveryTextReadsOnItsColourInEveryScheme)
{
    struct Scheme
    {
        QString name;
        QByteArray own; // empty: shipped
    };
    QList<Scheme> schemes;
    for (const QString &name : shippedSchemes())
        schemes.append({name, {}});
    ASSERT_GE(schemes.size(), 3) << "the course ships its schemes";
    schemes.append({QStringLiteral("Nacht"),
                    QByteArray("SCHRIFT=Arial\r\nFARBE0=#202830\r\nFARBE1=#8A6A3A\r\nFARBE2=#303848\r\n"
                               "FARBE3=#767676\r\nFARBE4=#404850\r\nFARBE5=#1A1A1A\r\n"
                               "FARBE6=#5A4A6A\r\nFARBE7=#000080\r\n")});
    for (const Scheme &scheme : schemes) {
        SCOPED_TRACE(scheme.name.toStdString());
        ShippedEditor f(scheme.name, scheme.own);
        TVEditor &w = *f.window;
        QCoreApplication::processEvents();
        EXPECT_EQ(unreadableTexts(&w), QStringList());

        // The library information as drawn: its header comments stand out from the panel.
        ASSERT_FALSE(w.LibInfo->toPlainText().isEmpty()) << "the shipped library has comments";
        const QImage info = w.LibInfo->viewport()->grab().toImage();
        const QColor ground = info.pixelColor(info.width() - 2, info.height() - 2);
        double best = 1;
        for (int y = 0; y < std::min(info.height(), 40); ++y)
            for (int x = 0; x < info.width(); ++x)
                best = std::max(best, contrastRatio(info.pixelColor(x, y), ground));
        EXPECT_GE(best, 4.5) << "the library information on " << ground.name().toStdString();
    }
}
