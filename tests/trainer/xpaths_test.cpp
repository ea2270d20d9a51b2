/*
 * Checks the folder dialog on two levels: most tests drive PathsDialogModel directly, and one
 * drives the TXPaths form. A PathsFixture lays out the folders, the ini file, the folder globals
 * and the global WaveBase. The model and the form fill their fields from those globals when
 * constructed, so a test must set the globals first and edit the fields afterwards. OK() carries
 * the fields back into the globals, the stored settings and, if the user agrees, the database
 * paths. The tests compare settings taken before and after, and read the recorded message boxes
 * and file dialogs from f.ui.
 */
#include "coursedata/xwavebase.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/trainer/settings_fixture.h"
#include "trainer/common/xpaths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// The course's section in qor.ini; the expected lines that begin with "ini [qor französisch]" name
// the same one.
const QString Section = QStringLiteral(u"qor französisch");

// The program folder with qor.ini, a few folders elsewhere and a recordings database; the folder
// globals as start-up left them.
struct PathsFixture : SettingsFixture
{
    // The folder globals and WaveBase outlive a test, so each fixture sets those it relies on
    // instead of trusting what the previous test left. Only cd and cd2 hold a QOR_F; nocd exists
    // without one, which the browse test needs.
    PathsFixture()
    {
        make(QStringLiteral("other/cd/QOR_F"));
        make(QStringLiteral("other/cd2/QOR_F"));
        make(QStringLiteral("other/nocd/"));
        make(QStringLiteral("other/rec/a.wav"));
        make(QStringLiteral("other/users/"));
        writeIni(QStringLiteral("[*qor]\nSchreibschutz=0\n"));
        WaveDir = otherDir() + QStringLiteral(u"cd\\");
        OwnWaveDir.clear();
        WaveBase = new TXWaveBase;
        WaveBase->Add(QStringLiteral("chat"), otherDir() + QStringLiteral(u"rec\\chat.wav"));
        WaveBase->Add(QStringLiteral("chien"), otherDir() + QStringLiteral(u"REC\\sub\\chien.wav"));
        WaveBase->Add(QStringLiteral("maison"), otherDir() + QStringLiteral(u"recordings\\maison.wav"));
        WaveBase->Add(QStringLiteral("rue"), QStringLiteral(u"XF:\\rue.wav"));
    }
    ~PathsFixture()
    {
        // The fixture owns the database. This destructor runs before the base class's, and the
        // null keeps the global from pointing at freed memory between tests.
        delete WaveBase;
        WaveBase = nullptr;
    }
    // A folder below "other\" as the dialog shows it.
    QString shown(const QString &relative) const { return path::display(otherDir() + relative); }
    // The paths in the order the database holds them, which need not be the order they were added
    // in; compare sorted lists unless the same database is read twice unchanged.
    QStringList paths() const
    {
        QStringList out;
        for (const TXWave &w : WaveBase->Items)
            out.append(w.Datei);
        return out;
    }
};

} // namespace

TEST(PathsDialog, FieldsShowTheFoldersAsPeopleSeeThem)
{
    PathsFixture f;
    UserDir.clear();
    // The "-" mark must reach the field as it is, while the real folder on the next line is
    // converted to the displayed form.
    RechtWaveDir = QStringLiteral("-");
    WirtschaftWaveDir = f.otherDir() + QStringLiteral(u"wi\\");
    PathsDialogModel model;
    EXPECT_EQ(model.Install, f.tmp.nativePath(QStringLiteral("prog/")));
    EXPECT_EQ(model.Wave, f.shown(QStringLiteral(u"cd\\")));
    EXPECT_EQ(model.Benutzer, QString());
    EXPECT_EQ(model.User, QString());
    EXPECT_EQ(model.Re, QStringLiteral("-"));
    EXPECT_EQ(model.Wi, f.shown(QStringLiteral(u"wi\\")));

    struct Case
    {
        const char *name;
        QString typed;
        QString stored;
    };
    // Whatever form is typed, the stored one is the Windows form with exactly one closing
    // separator: "/tmp/x" and "/tmp/x/" both give "Z:\tmp\x\". The empty text and "-" are no
    // folders and must not gain a separator.
    const Case cases[] = {
        {"a native folder", "/tmp/x/", "Z:\\tmp\\x\\"},
        {"without the closing slash", "/tmp/x", "Z:\\tmp\\x\\"},
        {"the Windows form", "Z:\\a\\b", "Z:\\a\\b\\"},
        {"blanks around", "  /tmp/x/ ", "Z:\\tmp\\x\\"},
        {"empty", "", ""},
        {"the mark of a missing add-on folder", "-", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PathsDialogModel::stored(c.typed), c.stored);
    }
}

TEST(PathsDialog, OKTakesOverWhatChangedAndStoresIt)
{
    struct Case
    {
        const char *name;
        // Runs after the model is built, so it changes single fields and leaves the others as
        // loaded from the globals.
        std::function<void(PathsFixture &, PathsDialogModel &)> edit;
        QStringList answers; // message-box answers, in order
        QStringList messages;
        // One line for each changed value, with "<O>" for the other folder, which expand() fills
        // in. The list is compared whole, so an unexpected extra write fails the case too.
        QStringList changes; // in qor.ini and the settings store
    };
    const Case cases[] = {
        {"nothing changed", [](PathsFixture &, PathsDialogModel &) {}, {}, {}, {}},
        {"another course recordings folder",
         [](PathsFixture &f, PathsDialogModel &m) { m.Wave = f.shown(QStringLiteral(u"cd2\\")); },
         {},
         {},
         {u"ini [qor französisch] Wave-Verzeichnis = <O>cd2\\"_qs}},
        // A folder that the database does not use: no question.
        {"the own recordings folder",
         [](PathsFixture &f, PathsDialogModel &m) { m.User = f.shown(QStringLiteral(u"users\\")); },
         {},
         {},
         {u"reg Software\\qor\\qor französisch\\5\\Anonym Eigene Waves = <O>users\\"_qs}},
        // The add-on folders are taken over without any check.
        {"add-on folders that do not exist",
         [](PathsFixture &f, PathsDialogModel &m) {
             // Both are typed without the closing separator and stored with it. Wi is set before
             // Re, yet Recht is expected first: the order is that of the settings comparison, not
             // of the edits.
             m.Wi = f.shown(QStringLiteral(u"weg\\wi"));
             m.Re = f.shown(QStringLiteral(u"weg\\re"));
         },
         {},
         {},
         {u"ini [qor französisch] Aufnahmen Recht = <O>weg\\re\\"_qs,
          u"ini [qor französisch] Aufnahmen Wirtschaft = <O>weg\\wi\\"_qs}},
        {"the user folder, effective at the next start",
         [](PathsFixture &f, PathsDialogModel &m) { m.Benutzer = f.shown(QStringLiteral(u"users\\")); },
         {},
         {u"Achtung: Das neue Benutzer-Verzeichnis ist erst ab dem nächsten Programmstart aktiv!"_qs},
         {u"ini [*qor] Benutzer-Verzeichnis = <O>users\\"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that neither stored values nor messages carry over from
        // the one before.
        PathsFixture f;
        // Taken before the model exists, so a write made while merely opening the dialog would
        // show up as well.
        const auto before = f.settings();
        PathsDialogModel model;
        c.edit(f, model);
        EXPECT_TRUE(model.OK());
        QStringList expected;
        for (const QString &line : c.changes)
            expected.append(f.expand(line));
        EXPECT_EQ(lines(SettingsFixture::changes(before, f.settings())), expected);
        EXPECT_EQ(f.ui.messageTexts(), c.messages);
    }
}

TEST(PathsDialog, AMissingCourseRecordingsFolderChangesNothing)
{
    PathsFixture f;
    const auto before = f.settings();
    const QStringList paths = f.paths();
    PathsDialogModel model;
    model.Wave = f.shown(QStringLiteral(u"weg\\"));
    EXPECT_FALSE(model.WaveFolderExists()) << "shown in red";
    // Every other field changed as well: none of it may reach the globals while the dialog refuses.
    model.User = f.shown(QStringLiteral(u"rec\\"));
    model.Wi = f.shown(QStringLiteral(u"wi\\"));
    model.Benutzer = f.shown(QStringLiteral(u"users\\"));
    EXPECT_FALSE(model.OK());
    EXPECT_EQ(f.ui.messageTexts(),
              QStringList{
                  QStringLiteral("Verzeichnis %1 existiert nicht!").arg(f.shown(QStringLiteral(u"weg\\")))});
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONEXCLAMATION);
    EXPECT_EQ(WaveDir, f.otherDir() + QStringLiteral(u"cd\\"));
    EXPECT_EQ(OwnWaveDir, QString());
    EXPECT_EQ(WirtschaftWaveDir, QString());
    EXPECT_EQ(UserDir, QString());
    EXPECT_EQ(f.paths(), paths);
    EXPECT_TRUE(SettingsFixture::changes(before, f.settings()).isEmpty());

    // An empty course recordings folder is allowed.
    model.Wave.clear();
    // Left at rec\, this field would bring up the alias question, since the database has files
    // there.
    model.User.clear();
    model.Wi.clear();
    model.Benutzer.clear();
    // The same model is used again: a refused OK() must leave it fit for another try.
    EXPECT_TRUE(model.OK());
    EXPECT_EQ(WaveDir, QString());
}

TEST(PathsDialog, TheDatabaseMayTakeTheUserAlias)
{
    struct Case
    {
        const char *name;
        QString typed; // below "other\", as typed
        int answer;
        QStringList paths; // of the database afterwards; "<O>" the other folder
        QStringList messages;
    };
    // The %1 stays open here because the folder's path is known only once a fixture exists; the
    // loop below fills it in.
    const QString question =
        QStringLiteral(u"Sollen in der Verwaltung der Sprachaufnahmen alle Verknüpfungen\r"
                       u"mit Dateien in dem Verzeichnis %1 durch den Alias \"XU:\"\r"
                       u"ersetzt werden (empfohlen)?");
    const Case cases[] = {
        {"answered OK",
         u"rec\\"_qs,
         IDOK,
         {"XU:\\chat.wav", "XU:\\sub\\chien.wav", u"<O>recordings\\maison.wav"_qs, "XF:\\rue.wav"},
         {question, "2 Einträge wurden geändert."}},
        {"answered Cancel",
         u"rec\\"_qs,
         IDCANCEL,
         {u"<O>rec\\chat.wav"_qs, u"<O>REC\\sub\\chien.wav"_qs, u"<O>recordings\\maison.wav"_qs,
          "XF:\\rue.wav"},
         {question}},
        // Typed without the closing separator, the folder still matches only its own files and
        // leaves no letter of its name behind the alias.
        {"typed without the closing separator",
         u"rec"_qs,
         IDOK,
         {"XU:\\chat.wav", "XU:\\sub\\chien.wav", u"<O>recordings\\maison.wav"_qs, "XF:\\rue.wav"},
         {question, "2 Einträge wurden geändert."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PathsFixture f;
        // The answer has to be waiting before OK() runs, as the question is asked inside that
        // call.
        f.ui.answerMessage(c.answer);
        PathsDialogModel model;
        model.User = f.tmp.nativePath(QStringLiteral("other/") + c.typed);
        EXPECT_TRUE(model.OK());
        QStringList expectedPaths, expectedMessages;
        for (const QString &p : c.paths)
            expectedPaths.append(f.expand(p));
        // Only the question takes the folder, and always with its closing separator, even in the
        // case where "rec" was typed without one.
        for (const QString &m : c.messages)
            expectedMessages.append(m == question ? m.arg(f.shown(QStringLiteral(u"rec\\"))) : m);
        // Replacing paths may change the order of the entries, so both lists are sorted the same
        // way before they are compared.
        QStringList sorted = f.paths();
        sorted.sort(Qt::CaseInsensitive);
        expectedPaths.sort(Qt::CaseInsensitive);
        EXPECT_EQ(sorted, expectedPaths);
        EXPECT_EQ(f.ui.messageTexts(), expectedMessages);
        ASSERT_FALSE(f.ui.messages().isEmpty());
        EXPECT_EQ(f.ui.messages()[0].flags, 33);
        // Both answers take the folder over; Cancel declines only the replacement, so the database
        // then stays unmodified.
        EXPECT_EQ(OwnWaveDir, f.otherDir() + QStringLiteral(u"rec\\"));
        EXPECT_EQ(WaveBase->Modified, c.answer == IDOK);
    }
}

TEST(PathsDialog, BrowseButtons)
{
    struct Case
    {
        const char *name;
        // Pointers to members let one table press different buttons and read the field that
        // belongs to each.
        void (PathsDialogModel::*button)();
        QStringList chosen; // the file dialog's answer, Windows form below "<O>"; empty: cancelled
        QString PathsDialogModel::*field;
        QString after;  // below "other\"; "=" unchanged
        QString sample; // the file the dialog started at
        QString filter;
    };
    const Case cases[] = {
        {"a folder with QOR_F",
         &PathsDialogModel::WAVsuchen,
         {u"<O>cd2\\QOR_F"_qs},
         &PathsDialogModel::Wave,
         u"cd2\\"_qs,
         u"<O>cd\\QOR_F"_qs,
         ""},
        {"a folder without QOR_F",
         &PathsDialogModel::WAVsuchen,
         {u"<O>nocd\\x"_qs},
         &PathsDialogModel::Wave,
         "=",
         u"<O>cd\\QOR_F"_qs,
         ""},
        {"cancelled", &PathsDialogModel::WAVsuchen, {}, &PathsDialogModel::Wave, "=", u"<O>cd\\QOR_F"_qs, ""},
        {"a recording",
         &PathsDialogModel::USRsuchen,
         {u"<O>rec\\a.wav"_qs},
         &PathsDialogModel::User,
         u"rec\\"_qs,
         "*.wav",
         "Wav-Dateien (*.wav)|*.WAV"},
        {"a file that is no recording",
         &PathsDialogModel::USRsuchen,
         {u"<O>cd\\QOR_F"_qs},
         &PathsDialogModel::User,
         "=",
         "*.wav",
         "Wav-Dateien (*.wav)|*.WAV"},
        {"a recording that is not there",
         &PathsDialogModel::USRsuchen,
         {u"<O>rec\\b.wav"_qs},
         &PathsDialogModel::User,
         "=",
         "*.wav",
         "Wav-Dateien (*.wav)|*.WAV"},
        {"a user folder",
         &PathsDialogModel::BenSuchen,
         {u"<O>users\\x.txt"_qs},
         &PathsDialogModel::Benutzer,
         u"users\\"_qs,
         "*.txt",
         ""},
        {"a user folder that is not there",
         &PathsDialogModel::BenSuchen,
         {u"<O>weg\\x.txt"_qs},
         &PathsDialogModel::Benutzer,
         "=",
         "*.txt",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PathsFixture f;
        if (!c.chosen.isEmpty())
            f.ui.answerOpen({f.expand(c.chosen.first())});
        PathsDialogModel model;
        const QString before = model.*(c.field);
        (model.*(c.button))();
        EXPECT_EQ(model.*(c.field), c.after == QLatin1String("=") ? before : f.shown(c.after));
        // One dialog even after a refused choice: the button does not ask again. The assertion
        // also guards the index below.
        ASSERT_EQ(f.ui.fileDialogs().size(), 1);
        const FileDialogOptions &dialog = f.ui.fileDialogs()[0];
        EXPECT_EQ(dialog.fileName, f.expand(c.sample));
        EXPECT_EQ(dialog.initialFolder, path::folderOf(f.expand(c.sample)));
        EXPECT_EQ(dialog.filter, c.filter);
    }

    PathsFixture f;
    // The extension picks the filter whatever its case: "EXE" gives the one for programs, while
    // QOR_F and "*.txt" above gave none. No answer is waiting here, so the dialog counts as
    // cancelled.
    EXPECT_EQ(PathsDialogModel::Durchsuchen(QStringLiteral("Z:\\x\\qor_f.EXE")), QString()) << "cancelled";
    ASSERT_EQ(f.ui.fileDialogs().size(), 1);
    EXPECT_EQ(f.ui.fileDialogs()[0].filter, QStringLiteral("Programme  (*.exe)|*.exe"));
}

TEST(PathsDialog, TheForm)
{
    PathsFixture f;
    // Set before the dialog is built, because the fields are filled only then.
    OwnWaveDir = f.otherDir() + QStringLiteral(u"rec\\");
    TXPaths dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(u"*qor französisch Verzeichnisse"));
    EXPECT_EQ(dialog.size(), QSize(371, 303));
    ASSERT_EQ(dialog.PageControl1->count(), 2);
    EXPECT_EQ(dialog.PageControl1->tabText(0), QStringLiteral("Programm"));
    EXPECT_EQ(dialog.PageControl1->tabText(1), QStringLiteral("Sprachaufnahmen"));
    EXPECT_EQ(dialog.PageControl1->currentIndex(), 1) << "the recordings are shown first";
    // A learner reads what lies in each folder, in the course's voice; no aliases, no CD.
    EXPECT_EQ(dialog.XE->text(), QStringLiteral("Sprachaufnahmen des Kurses:"));
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_FALSE(
            label->text().contains(QRegularExpression(QStringLiteral("X[FURW]:|\\bCD\\b|\\bSie\\b"))));
    }
    for (const QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        EXPECT_FALSE(edit->toolTip().contains(QRegularExpression(QStringLiteral("X[FURW]:|\\bSie\\b"))))
            << edit->toolTip().toStdString();
    EXPECT_FALSE(dialog.eInstall->isEnabled());
    EXPECT_EQ(dialog.eInstall->text(), f.tmp.nativePath(QStringLiteral("prog/")));
    EXPECT_EQ(dialog.eUser->text(), f.shown(QStringLiteral(u"rec\\")));
    // isHidden() and not isVisible(): the dialog has not been shown yet, so isVisible() would be
    // false for every child and prove nothing.
    EXPECT_TRUE(dialog.EXEsuchen->isHidden());
    EXPECT_EQ(dialog.eUser->toolTip(),
              QStringLiteral("Der Ordner, in dem deine eigenen Sprachaufnahmen liegen"));
    EXPECT_EQ(dialog.eBenutzer->toolTip(),
              QStringLiteral("Verzeichnis, in dem sich die Daten der Benutzerverwaltung befinden"));
    EXPECT_EQ(dialog.OKBtn->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.OKBtn->isDefault());
    EXPECT_EQ(dialog.CancelBtn->text(), QStringLiteral("Abbrechen"));

    // Reads the palette anew at each call, so the same check works after every change of the text.
    auto colour = [&] { return dialog.eWave->palette().color(QPalette::Text); };
    EXPECT_EQ(colour(), QColor(Qt::black));
    dialog.eWave->setText(f.shown(QStringLiteral(u"weg\\")));
    EXPECT_EQ(colour(), QColor(Qt::red));

    // OK on a missing folder keeps the dialog open; once corrected, OK takes it over and closes.
    dialog.show();
    dialog.OKBtn->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(f.ui.messages().size(), 1);
    dialog.eWave->setText(f.shown(QStringLiteral(u"cd2\\")));
    EXPECT_EQ(colour(), QColor(Qt::black));
    dialog.eRE->setText(f.shown(QStringLiteral(u"re\\")));
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(WaveDir, f.otherDir() + QStringLiteral(u"cd2\\"));
    EXPECT_EQ(RechtWaveDir, f.otherDir() + QStringLiteral(u"re\\"));
    EXPECT_EQ(f.ini().readString(Section, QStringLiteral("Aufnahmen Recht")),
              f.otherDir() + QStringLiteral(u"re\\"));

    // A browse button writes into its field.
    f.ui.answerOpen({f.otherDir() + QStringLiteral(u"users\\x.txt")});
    // The dialog is already closed, but click() still runs the button's handler; only the field
    // changes, as OK is not pressed again.
    dialog.BenSuchen->click();
    EXPECT_EQ(dialog.eBenutzer->text(), f.shown(QStringLiteral(u"users\\")));
}

TEST(PathsDialog, AFolderThatCannotBeStoredIsTold)
{
    PathsFixture f;
    // Must hold before OK() runs; with a writable file the failure could not occur, so the test
    // stops here if the attribute cannot be set.
    ASSERT_TRUE(files::setReadOnly(f.programDir() + QStringLiteral("qor.ini"), true));
    PathsDialogModel model;
    model.Wave = f.shown(QStringLiteral(u"cd2\\"));
    // A failed write does not refuse the dialog, unlike a missing recordings folder: the new
    // folder counts at once and the user is told that it was not stored.
    EXPECT_TRUE(model.OK());
    EXPECT_EQ(WaveDir, f.otherDir() + QStringLiteral(u"cd2\\")) << "in use for this run";
    ASSERT_EQ(f.ui.messages().size(), 1);
    EXPECT_EQ(f.ui.messages()[0].text,
              QStringLiteral(u"Die Datei %1 kann nicht geschrieben werden: Die Datei ist schreibgeschützt.")
                  .arg(path::display(f.programDir() + QStringLiteral("qor.ini"))));
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
}
