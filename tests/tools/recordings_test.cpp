// qortool course-recordings on a small word list, library and language-lab text: what each recording
// says, which texts find it in f_w.qor, and the recordings folder in qor.ini; and the script that
// speaks them.
#include "coursedata/pronunciations.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Returns the exit code, or -1 after a crash. What a run produced is read from the files it
// writes, so its output isn't collected.
int qortool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QORTOOL_PATH), args);
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// One entry in the ten-line layout of the word list and the libraries.
QString entry(const QString &word, const QString &meaning, const QString &context, const QString &german)
{
    // Word, two meanings, two context sentences with their flags, word class, German side, difficulty.
    const QStringList lines = {word, meaning, {}, context, "0", {}, "0", "0", german, "0"};
    // The closing line break lets entries be strung together: each is exactly ten lines, and an
    // empty field still takes up its line.
    return lines.join(u'\n') + u'\n';
}

} // namespace

TEST(Qortool, CourseRecordingsSayTheFrenchTextsAndListWhereTheyLie)
{
    qor::test::TempFolder tmp;
    // The flag in the last line tells which side is French. With "0" it is the word, as in "(s')
    // appeler"; with "-1" the word is German and the French stands in the meaning, as in "das
    // Fenster" with "fenêtre (f)".
    tmp.write(QStringLiteral("wordlist.txt"),
              (entry(QStringLiteral("(s') appeler"), QStringLiteral("heißen"), {}, "0") +
               entry(QStringLiteral("das Fenster"), QStringLiteral("fenêtre (f)"), {}, "-1") +
               entry(QStringLiteral("feu (m) [rouge]"), QStringLiteral("Ampel"), {}, "0"))
                  .toUtf8());
    // The library adds a comment line to be skipped, a context sentence with its word in brackets,
    // and an entry with its German side first, whose meaning holds two French words parted by a
    // semicolon.
    tmp.write(QStringLiteral("lib/Test.asc"),
              (QStringLiteral("// Test\n") +
               entry(QStringLiteral("(l')eau"), QStringLiteral("das Wasser"),
                     QStringLiteral("Je bois de l'[eau]."), "0") +
               entry(QStringLiteral("der Zug"), QStringLiteral("(le) train; rame (f) [de métro]"),
                     QStringLiteral("Der [Zug] fährt."), "1"))
                  .toUtf8());
    ASSERT_EQ(
        qortool({QStringLiteral("course-recordings"), tmp.nativePath(QStringLiteral("wordlist.txt")),
                 tmp.nativePath(QStringLiteral("lib")), tmp.nativePath(QStringLiteral("course")),
                 tmp.nativePath(QStringLiteral("course/wave")), tmp.nativePath(QStringLiteral("list.txt"))}),
        0);

    // What each recording says, by its file.
    QMap<QString, QString> spoken;
    for (const QString &line :
         QString::fromUtf8(tmp.read(QStringLiteral("list.txt"))).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u'\t');
        // Two columns, file and text. A third one with a speed belongs to slow takes, and this
        // course has no lab text to ask for them.
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        EXPECT_TRUE(parts[0].startsWith(QStringLiteral("vokabeln/")) &&
                    parts[0].endsWith(QStringLiteral(".wav")));
        spoken.insert(parts[0], parts[1]);
    }
    // Which texts find which recording.
    QMap<QString, QString> listed;
    // Once inflated, f_w.qor is a run of zero-terminated strings in Windows-1252, by turns a text
    // and the file that speaks it.
    const QList<QByteArray> fields =
        qor::zlib::inflate(tmp.read(QStringLiteral("course/f_w.qor"))).split('\0');
    // Splitting leaves an empty piece behind the last zero byte. Asking for i + 1 to be in range
    // steps over it, and over an empty file altogether.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString file = qor::fromCp1252(fields[i + 1]);
        ASSERT_TRUE(file.startsWith(QStringLiteral("XF:\\"))) << file.toStdString();
        // Joins the two files: "XF:\vokabeln\x.wav" loses its first four characters and gets
        // forward slashes, which gives "vokabeln/x.wav", the name used in list.txt. A recording
        // that list.txt doesn't know shows up as "?" and fails the comparison.
        listed.insert(qor::fromCp1252(fields[i]),
                      spoken.value(file.mid(4).replace(u'\\', u'/'), QStringLiteral("?")));
    }
    // One entry can be found by several texts. "(le) train; rame (f) [de métro]" falls into two
    // words. "(le) train" is also found as "train" and, with the gender taken from its article, as
    // "train (m)"; "rame (f) [de métro]" is also found without its note and without its gender.
    // Brackets in a sentence are dropped, in the key as in the spoken text.
    const QMap<QString, QString> expected = {
        {QStringLiteral("(s') appeler"), QStringLiteral("s'appeler")},
        {QStringLiteral("fenêtre (f)"), QStringLiteral("fenêtre")},
        {QStringLiteral("feu (m) [rouge]"), QStringLiteral("feu")},
        {QStringLiteral("feu (m)"), QStringLiteral("feu")},
        {QStringLiteral("(l')eau"), QStringLiteral("l'eau")},
        {QStringLiteral("Je bois de l'eau."), QStringLiteral("Je bois de l'eau.")},
        {QStringLiteral("(le) train"), QStringLiteral("le train")},
        {QStringLiteral("rame (f) [de métro]"), QStringLiteral("rame")},
        {QStringLiteral("rame (f)"), QStringLiteral("rame")},
        // The dictionary's words: no article, no gender.
        {QStringLiteral("appeler"), QStringLiteral("s'appeler")},
        {QStringLiteral(u"fenêtre"), QStringLiteral(u"fenêtre")},
        {QStringLiteral("feu"), QStringLiteral("feu")},
        {QStringLiteral("eau"), QStringLiteral("l'eau")},
        {QStringLiteral("train"), QStringLiteral("le train")},
        {QStringLiteral("train (m)"), QStringLiteral("le train")},
        {QStringLiteral("rame"), QStringLiteral("rame")},
    };
    // The maps are compared whole, so a German text that got a recording would fail here as an
    // extra key.
    EXPECT_EQ(listed, expected) << "German words, meanings and sentences have no recording";
    // Sixteen texts lead to seven recordings: s'appeler, fenêtre, feu, l'eau, the sentence, le
    // train and rame.
    EXPECT_EQ(spoken.size(), 7) << "a text spoken once, whatever finds it";

    qor::IniFile ini(qor::path::fromNative(tmp.nativePath(QStringLiteral("course/qor.ini"))));
    // The wave folder was passed as a full path below the course folder; what is stored is the
    // rest of it, with a closing backslash.
    EXPECT_EQ(ini.readString(QStringLiteral(u"qor französisch"), QStringLiteral("Wave-Verzeichnis")),
              QStringLiteral("wave\\"))
        << "relative to the course folder, so the course can move";
}

TEST(Qortool, CourseRecordingsSpeakTheLabSentencesAtBothSpeeds)
{
    struct Case
    {
        const char *name;
        QString reference;
        // An empty map means that the run succeeds and speaks nothing.
        QMap<QString, QString> listed; // file -> "text" or "text<TAB>speed"
    } cases[] = {
        {"a slow take named with a: the normal one with b",
         "XF:\\lab\\cafe-01a.wav",
         {{"lab/cafe-01a.wav", "Un café, s'il vous plaît.\t110"},
          {"lab/cafe-01b.wav", "Un café, s'il vous plaît."}}},
        {"a name without the a: one take at the voice's speed",
         "XF:\\lab\\cafe-01.wav",
         {{"lab/cafe-01.wav", "Un café, s'il vous plaît."}}},
        {"another folder's recording is not ours to speak", "XX:\\lab\\cafe-01a.wav", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qor::test::TempFolder tmp;
        // With no words and no libraries, whatever turns up in list.txt comes from the lab text.
        tmp.write(QStringLiteral("wordlist.txt"), QByteArray());
        tmp.makeFolder(QStringLiteral("lib"));
        // One lab unit: a title after the asterisks, the French sentence, two lines without text,
        // the German sentence and the reference to the recording. Only the French sentence is to
        // be spoken.
        tmp.write(QStringLiteral("lab.txt"),
                  (QStringLiteral(u"****Im Café\nUn café, s'il vous plaît.\n\n \nEinen Kaffee, bitte.\n") +
                   c.reference + u'\n')
                      .toUtf8());
        ASSERT_EQ(
            qortool({QStringLiteral("course-recordings"), tmp.nativePath(QStringLiteral("wordlist.txt")),
                     tmp.nativePath(QStringLiteral("lib")), tmp.nativePath(QStringLiteral("course")),
                     tmp.nativePath(QStringLiteral("course/wave")),
                     tmp.nativePath(QStringLiteral("list.txt")), tmp.nativePath(QStringLiteral("lab.txt"))}),
            0);
        QMap<QString, QString> listed;
        // The first field is the file and all the rest the value, so a speed stays attached to its
        // text, as in "Un café, s'il vous plaît.", a tab and 110.
        for (const QString &line :
             QString::fromUtf8(tmp.read(QStringLiteral("list.txt"))).split(u'\n', Qt::SkipEmptyParts))
            listed.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
        EXPECT_EQ(listed, c.listed);
        // The index is written even when it has no entries: a valid stream that inflates to
        // nothing.
        EXPECT_EQ(qor::zlib::inflate(tmp.read(QStringLiteral("course/f_w.qor"))), QByteArray())
            << "the lab finds its recordings by name";
    }
}

TEST(Qortool, CourseRecordingsRefuseALabRecordingOutsideTheFolder)
{
    // One reference climbs out of the folder with "..", the other has an empty part between two
    // backslashes. Both end in "-01a", a form of name that is accepted when the path is in order.
    for (const QString &reference :
         {QStringLiteral("XF:\\..\\x-01a.wav"), QStringLiteral("XF:\\lab\\\\x-01a.wav")}) {
        SCOPED_TRACE(reference.toStdString());
        qor::test::TempFolder tmp;
        tmp.write(QStringLiteral("wordlist.txt"), QByteArray());
        tmp.makeFolder(QStringLiteral("lib"));
        tmp.write(QStringLiteral("lab.txt"), ("****A\nOui.\n\n\nJa.\n" + reference + u'\n').toUtf8());
        EXPECT_NE(
            qortool({QStringLiteral("course-recordings"), tmp.nativePath(QStringLiteral("wordlist.txt")),
                     tmp.nativePath(QStringLiteral("lib")), tmp.nativePath(QStringLiteral("course")),
                     tmp.nativePath(QStringLiteral("course/wave")),
                     tmp.nativePath(QStringLiteral("list.txt")), tmp.nativePath(QStringLiteral("lab.txt"))}),
            0);
        // A refused run must not leave a list behind, since the list is what the speaking script
        // works from.
        EXPECT_FALSE(tmp.exists(QStringLiteral("list.txt")));
    }
}

// The lessons' texts under the names their pages link to; a list the pages could not rely on is
// refused whole.
TEST(Qortool, CourseRecordingsSpeakTheLessonTextsUnderTheirNames)
{
    // The accepted case covers what a list may contain: a note after "#", an empty line, a double
    // space that becomes a single one, and a speed in the third column. Each of the others breaks
    // one rule only, so its refusal can be put down to that rule.
    struct Case
    {
        const char *name;
        QString texts;
        bool accepted;
        // Names gain the folder and the ending: "l01-lent" is listed as "lektionen/l01-lent.wav".
        QMap<QString, QString> listed; // file -> "text" or "text<TAB>speed"
    } cases[] = {
        {"names, notes and a slow take",
         "# Lektion 1\nl01-bonjour\tBonjour !\n\nl01-lent\tJe m'appelle  Paul.\t90\n",
         true,
         {{"lektionen/l01-bonjour.wav", "Bonjour !"}, {"lektionen/l01-lent.wav", "Je m'appelle Paul.\t90"}}},
        {"a name given twice", "a\tOui.\na\tNon.\n", false, {}},
        {"a name a link could spell otherwise", "Bonjour\tBonjour !\n", false, {}},
        {"a name that leaves the folder", "../a\tOui.\n", false, {}},
        {"nothing to say", "a\t \n", false, {}},
        {"no text", "a\n", false, {}},
        {"a speed that is no number", "a\tOui.\tvite\n", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qor::test::TempFolder tmp;
        tmp.write(QStringLiteral("wordlist.txt"), QByteArray());
        tmp.makeFolder(QStringLiteral("lib"));
        // The arguments go by position. The lab text comes before the lessons, so an empty one has
        // to fill its place.
        tmp.write(QStringLiteral("lab.txt"), QByteArray());
        tmp.write(QStringLiteral("lessons.txt"), c.texts.toUtf8());
        // Kept in a variable rather than asserted to be 0, because most cases here expect a
        // refusal.
        const int exitCode = qortool(
            {QStringLiteral("course-recordings"), tmp.nativePath(QStringLiteral("wordlist.txt")),
             tmp.nativePath(QStringLiteral("lib")), tmp.nativePath(QStringLiteral("course")),
             tmp.nativePath(QStringLiteral("course/wave")), tmp.nativePath(QStringLiteral("list.txt")),
             tmp.nativePath(QStringLiteral("lab.txt")), tmp.nativePath(QStringLiteral("lessons.txt"))});
        EXPECT_EQ(exitCode == 0, c.accepted);
        if (!c.accepted) {
            EXPECT_FALSE(tmp.exists(QStringLiteral("list.txt")));
            // After a refusal there is no list to read, so the comparison below is for accepted
            // cases only.
            continue;
        }
        QMap<QString, QString> listed;
        for (const QString &line :
             QString::fromUtf8(tmp.read(QStringLiteral("list.txt"))).split(u'\n', Qt::SkipEmptyParts))
            listed.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
        EXPECT_EQ(listed, c.listed);
    }
}

// The text given to the voice carries the course's pronunciations, in every part of the course;
// the recordings' names and the texts that find them stay as the course writes them.
TEST(Qortool, CourseRecordingsGiveTheVoiceTheCoursePronunciations)
{
    // The course's own list is used, not a copy made for the test. The expected phonemes are
    // looked up in it, so correcting one there needs no change here, while removing one of the
    // words used below fails the test.
    const qor::Pronunciations shipped = qor::Pronunciations::parse(
        QString::fromUtf8(qor::files::read(qEnvironmentVariable("QOR_TEST_SOURCE_DIR") +
                                           QStringLiteral("/content/recordings/pronunciations.txt"))),
        QStringLiteral("pronunciations.txt"));
    // Looks a word up by its exact text, so "pull" and "pulls" need an entry each. The double
    // square brackets mark phonemes for espeak-ng.
    auto phonemes = [&](const QString &word) {
        for (const qor::Pronunciations::Entry &entry : shipped.entries())
            if (entry.text == word)
                return QStringLiteral("[[") + entry.phonemes + QStringLiteral("]]");
        // Marks the test as failed but lets it go on. The empty text returned then makes the
        // comparison fail too, with this message naming the word at fault.
        ADD_FAILURE() << "not in the course's list: " << word.toStdString();
        return QString();
    };
    qor::test::TempFolder tmp;
    // The word and its sentence both contain "dos", once after an optional article and once in
    // square brackets. Those brackets are the course's own and have to go before the phonemes
    // bring in theirs.
    tmp.write(QStringLiteral("wordlist.txt"),
              entry(QStringLiteral("(le) dos"), QStringLiteral("(der) Rücken"),
                    QStringLiteral("J'ai mal au [dos]."), "0")
                  .toUtf8());
    tmp.makeFolder(QStringLiteral("lib"));
    tmp.write(
        QStringLiteral("lab.txt"),
        QStringLiteral(u"****Familie\nJe suis fils unique.\n\n \nIch bin Einzelkind.\nXF:\\lab\\f-01a.wav\n")
            .toUtf8());
    tmp.write(QStringLiteral("lessons.txt"), QByteArray("l03-pull\tUn pull, des pulls.\n"));
    ASSERT_EQ(
        qortool({QStringLiteral("course-recordings"), tmp.nativePath(QStringLiteral("wordlist.txt")),
                 tmp.nativePath(QStringLiteral("lib")), tmp.nativePath(QStringLiteral("course")),
                 tmp.nativePath(QStringLiteral("course/wave")), tmp.nativePath(QStringLiteral("list.txt")),
                 tmp.nativePath(QStringLiteral("lab.txt")), tmp.nativePath(QStringLiteral("lessons.txt"))}),
        0);

    // A list and not a map, because the lab sentence is spoken twice with the same text, slowly
    // and at normal speed, and both takes have to be counted.
    QStringList given;             // what the voice is given, each take
    QMap<QString, QString> fileOf; // what the voice is given -> file
    for (const QString &line :
         QString::fromUtf8(tmp.read(QStringLiteral("list.txt"))).split(u'\n', Qt::SkipEmptyParts)) {
        given.append(line.section(u'\t', 1, 1));
        // The two lab takes share a text, so the later one replaces the earlier here. That does no
        // harm, as only "le dos" is looked up.
        fileOf.insert(given.last(), line.section(u'\t', 0, 0));
    }
    const QString leDos = QStringLiteral("le ") + phonemes("dos");
    const QString fils = QStringLiteral("Je suis ") + phonemes("fils") + QStringLiteral(" unique.");
    // Five takes: the word, its sentence, the lab sentence at two speeds, and the lesson text with
    // two replacements in one line. The comma and the full stop stay outside the brackets.
    QStringList expected = {
        leDos,
        QStringLiteral("J'ai mal au ") + phonemes("dos") + u'.',
        fils,
        fils,
        QStringLiteral("Un ") + phonemes("pull") + QStringLiteral(", des ") + phonemes("pulls") + u'.',
    };
    // Both sides are sorted, so the order of the lines in list.txt doesn't matter.
    given.sort();
    expected.sort();
    EXPECT_EQ(given.join(u'\n'), expected.join(u'\n'));
    // The name begins with the readable text, so a change in the phonemes doesn't turn up in it.
    EXPECT_TRUE(fileOf.value(leDos).startsWith(QStringLiteral("vokabeln/le-dos-")))
        << "named after the text as written: " << fileOf.value(leDos).toStdString();

    QStringList keys;
    const QList<QByteArray> fields =
        qor::zlib::inflate(tmp.read(QStringLiteral("course/f_w.qor"))).split('\0');
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        keys.append(qor::fromCp1252(fields[i]));
    keys.sort();
    // No phonemes in the keys, and no lab or lesson text among them: those recordings are reached
    // by their file names.
    EXPECT_EQ(keys.join(QStringLiteral(" | ")), QStringLiteral("(le) dos | J'ai mal au dos. | dos | dos (m)"))
        << "found by the text as written";
}

namespace {

// The speaking script with a stand-in for espeak-ng that writes its options and the text it was
// given into the file and notes each call. Its version and its data folder are the test's to
// change; "bin/cut" names a text on which it is cut off: it writes half a file and kills the
// script.
class SpeakingScript
{
public:
    SpeakingScript()
    {
        tmp.write(QStringLiteral("bin/espeak-ng"),
                  "#!/usr/bin/env bash\n"
                  "here=$(dirname \"$0\")\n"
                  "if [[ $1 == --version ]]; then\n"
                  "    echo \"eSpeak NG stand-in $(cat \"$here/version\")  Data at: $here/data\"; exit\n"
                  "fi\n"
                  "out=; opts=()\n"
                  "while (($#)); do case $1 in -w) out=$2; shift 2;; --stdin) shift;; *) opts+=(\"$1\"); "
                  "shift;; esac; done\n"
                  "text=$(cat)\n"
                  "echo \"${opts[*]}|$text\" >>\"$here/calls\"\n"
                  "if [[ -f \"$here/cut\" && $text == \"$(cat \"$here/cut\")\" ]]; then\n"
                  "    printf '%s|' \"${opts[*]}\" >\"$out\"; kill -9 $PPID; exit 1\n"
                  "fi\n"
                  "printf '%s|%s' \"${opts[*]}\" \"$text\" >\"$out\"\n");
        QFile::setPermissions(tmp.nativePath(QStringLiteral("bin/espeak-ng")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        tmp.write(QStringLiteral("bin/version"), "1.0");
        tmp.write(QStringLiteral("bin/data/fr_dict"), "a");
    }

    // Speaks LIST into the folder WAVE; answers what espeak-ng was asked to say, sorted.
    QStringList run(const QString &list, const QString &wave = QStringLiteral("wave"), bool cutOff = false)
    {
        tmp.write(QStringLiteral("list.txt"), list.toUtf8());
        // Emptied before each run, so that the answer holds this run's calls and not those of
        // earlier ones.
        tmp.write(QStringLiteral("bin/calls"), QByteArray());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"),
                   tmp.nativePath(QStringLiteral("bin")) + u':' + env.value(QStringLiteral("PATH")));
        // The cache lies in the temporary folder: runs of one SpeakingScript share it, different
        // tests don't, and the user's own cache is left alone.
        env.insert(QStringLiteral("QOR_RECORDINGS_CACHE"), tmp.nativePath(QStringLiteral("cache")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QOR_PYTHON),
                {qEnvironmentVariable("QOR_TEST_SOURCE_DIR") +
                     QStringLiteral("/content/recordings/make-recordings.py"),
                 tmp.nativePath(QStringLiteral("list.txt")), tmp.nativePath(wave)});
        p.waitForFinished(60000);
        // A script killed by the signal has no normal exit and counts as -1, which satisfies the
        // check for anything but 0.
        if (cutOff)
            EXPECT_NE(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, 0);
        else
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QStringList calls =
            QString::fromUtf8(tmp.read(QStringLiteral("bin/calls"))).split(u'\n', Qt::SkipEmptyParts);
        // Sorted, so the tests don't depend on the order in which the script speaks the list.
        calls.sort();
        return calls;
    }

    // The text of a "recording", which is the options and the words it was made from.
    QString said(const QString &file) const { return QString::fromUtf8(tmp.read(file)); }

    // The contents of the cache's entries.
    QStringList cached() const
    {
        QStringList entries;
        // Searches the subfolders too, so it doesn't matter how the cache arranges its entries.
        QDirIterator it(tmp.nativePath(QStringLiteral("cache")), {QStringLiteral("*.wav")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // The iterator gives full paths, while the temporary folder reads by paths relative to
        // itself.
        while (it.hasNext())
            entries.append(QString::fromUtf8(tmp.read(QDir(tmp.nativePath()).relativeFilePath(it.next()))));
        entries.sort();
        return entries;
    }

    qor::test::TempFolder tmp;
};

} // namespace

TEST(MakeRecordings, SpeaksOnlyWhatIsMissingOrChanged)
{
    SpeakingScript script;
    // Three lines, three calls: "Oui" and "Oui." are different texts, and the same text at another
    // speed is a different recording.
    EXPECT_EQ(script.run("vokabeln/oui-1.wav\tOui\nlab/a-01a.wav\tOui.\t110\nlab/a-01b.wav\tOui.\n"),
              QStringList({"-v fr -b 1|Oui", "-v fr -b 1|Oui.", "-v fr -s 110 -b 1|Oui."}));
    EXPECT_EQ(script.said("wave/lab/a-01a.wav"), QStringLiteral("-v fr -s 110 -b 1|Oui."));
    EXPECT_EQ(script.said("wave/lab/a-01b.wav"), QStringLiteral("-v fr -b 1|Oui."));
    EXPECT_TRUE(script.tmp.exists(QStringLiteral("wave/QOR_F")));

    EXPECT_EQ(script.run("vokabeln/oui-1.wav\tOui\nlab/a-01a.wav\tOui.\t110\nlab/a-01b.wav\tOui.\n"),
              QStringList())
        << "nothing changed";
    // The lab files exist already under these names, so the script can't go by the presence of a
    // file: it has to notice that the text behind it has changed. "Oui" is the same as before and
    // isn't spoken again.
    EXPECT_EQ(script.run("vokabeln/oui-1.wav\tOui\nlab/a-01a.wav\tNon.\t110\nlab/a-01b.wav\tNon.\n"),
              QStringList({"-v fr -b 1|Non.", "-v fr -s 110 -b 1|Non."}))
        << "a lab sentence changed under its fixed names";
    EXPECT_EQ(script.said("wave/lab/a-01b.wav"), QStringLiteral("-v fr -b 1|Non."));
    // Only the speed differs from the run before, 100 instead of 110, and that alone calls for a
    // new take. The b take is left off the list on purpose, for the check that its file is
    // removed.
    EXPECT_EQ(script.run("vokabeln/oui-1.wav\tOui\nlab/a-01a.wav\tNon.\t100\n"),
              QStringList({"-v fr -s 100 -b 1|Non."}))
        << "a new speed";
    EXPECT_FALSE(script.tmp.exists(QStringLiteral("wave/lab/a-01b.wav"))) << "no longer listed";
    EXPECT_TRUE(script.tmp.exists(QStringLiteral("wave/vokabeln/oui-1.wav")));

    // The b take was deleted from the folder and the a take replaced by one at speed 100. Both
    // come back without a call, since the run that first said "Non." left them in the cache.
    EXPECT_EQ(script.run("vokabeln/oui-1.wav\tOui\nlab/a-01a.wav\tNon.\t110\nlab/a-01b.wav\tNon.\n"),
              QStringList())
        << "what was said before is still in the cache";
    EXPECT_EQ(script.said("wave/lab/a-01a.wav"), QStringLiteral("-v fr -s 110 -b 1|Non."));
}

// A second build folder (the sanitizer build, another work tree) takes what the first one spoke
// from the cache; only what espeak-ng would say otherwise is spoken again.
TEST(MakeRecordings, AnotherFolderCopiesWhatWasSpokenAndSpeaksWhatChanged)
{
    const QString first = QStringLiteral("vokabeln/oui.wav\tOui\nlab/a-01a.wav\tOui.\t110\n");
    // Each case changes one thing against the first run. A new text or speed costs one call, for
    // the line concerned; another version or other voice data costs two, as it affects every
    // recording in the list.
    struct Case
    {
        const char *name;
        QString list;
        QString version;
        QByteArray voiceData;
        QStringList spoken;
    } cases[] = {
        {"nothing changed", first, "1.0", "a", {}},
        {"a changed text",
         "vokabeln/oui.wav\tOui !\nlab/a-01a.wav\tOui.\t110\n",
         "1.0",
         "a",
         {"-v fr -b 1|Oui !"}},
        {"phoneme markup",
         "vokabeln/oui.wav\t[[w'i]]\nlab/a-01a.wav\tOui.\t110\n",
         "1.0",
         "a",
         {"-v fr -b 1|[[w'i]]"}},
        {"a changed speed",
         "vokabeln/oui.wav\tOui\nlab/a-01a.wav\tOui.\t100\n",
         "1.0",
         "a",
         {"-v fr -s 100 -b 1|Oui."}},
        {"another espeak-ng", first, "1.1", "a", {"-v fr -b 1|Oui", "-v fr -s 110 -b 1|Oui."}},
        {"changed voice data", first, "1.0", "b", {"-v fr -b 1|Oui", "-v fr -s 110 -b 1|Oui."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SpeakingScript script;
        // Fills the cache by way of the folder "wave". The second run goes to "other", which is
        // still empty, so whatever it doesn't speak can only come from the cache.
        script.run(first);
        // Changed between the two runs; before the first one, both runs would see the same
        // installation and nothing would count as changed.
        script.tmp.write(QStringLiteral("bin/version"), c.version.toUtf8());
        script.tmp.write(QStringLiteral("bin/data/fr_dict"), c.voiceData);
        EXPECT_EQ(script.run(c.list, QStringLiteral("other")), c.spoken);
        // The calls alone don't prove that the copied files arrived, so every line is checked in
        // the new folder. With three fields the speed goes into the expected options; with two
        // there is no -s.
        for (const QString &line : c.list.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u'\t');
            EXPECT_EQ(script.said(QStringLiteral("other/") + fields[0]),
                      (fields.size() == 3 ? QStringLiteral("-v fr -s %1 -b 1|").arg(fields[2])
                                          : QStringLiteral("-v fr -b 1|")) +
                          fields[1]);
        }
        // Holds in the case with "Oui !" as well, where the second folder gets a different
        // recording under the same name.
        EXPECT_EQ(script.said("wave/vokabeln/oui.wav"), QStringLiteral("-v fr -b 1|Oui"))
            << "the first folder keeps its files";
    }
}

TEST(MakeRecordings, ARunCutOffLeavesNoHalfRecording)
{
    SpeakingScript script;
    const QString list = QStringLiteral("vokabeln/oui.wav\tOui\nvokabeln/coupe.wav\tCoupé.\n");
    script.tmp.write(QStringLiteral("bin/cut"), QStringLiteral("Coupé.").toUtf8());
    script.run(list, QStringLiteral("wave"), true);
    // Whether "Oui" had reached the cache before the kill is left open, so an empty cache passes
    // too. A half file would read "-v fr -b 1|" and fail.
    for (const QString &entry : script.cached())
        EXPECT_TRUE(entry == QStringLiteral("-v fr -b 1|Oui")) << entry.toStdString();
    EXPECT_FALSE(script.tmp.exists(QStringLiteral("wave/vokabeln/coupe.wav")));
    // QOR_F stands for a finished run: the complete runs leave it in the folder, this one must
    // not.
    EXPECT_FALSE(script.tmp.exists(QStringLiteral("wave/QOR_F")));

    // With the marker gone the same list can be spoken to its end, using the cache that the broken
    // run left behind.
    QFile::remove(script.tmp.nativePath(QStringLiteral("bin/cut")));
    const QStringList spoken = script.run(list);
    // Asks only for "Coupé.", because "Oui" may come from the cache or be spoken once more.
    EXPECT_TRUE(spoken.contains(QStringLiteral("-v fr -b 1|Coupé."))) << "spoken again, not taken half";
    EXPECT_EQ(script.said("wave/vokabeln/coupe.wav"), QStringLiteral("-v fr -b 1|Coupé."));
    // Exactly two entries, both whole: nothing of the broken take remains beside them under
    // another name.
    EXPECT_EQ(script.cached(), QStringList({"-v fr -b 1|Coupé.", "-v fr -b 1|Oui"}));
    EXPECT_TRUE(script.tmp.exists(QStringLiteral("wave/QOR_F")));
}
