// The course check of what the recordings' voice says: every text the build gives espeak-ng (the
// word list, the libraries, the lab and the lessons, with the course's pronunciations in them), read
// as phonemes. The voice must read all of it as French, and say each listed word as the list says:
// those it is given as markup, and those it is left to say by itself, where its French rules may
// still go wrong ("cheville" with the l of "ville", "jouent" with a glide).
#include "coursedata/pronunciations.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Starts each text of a batch: a clause of its own, so that the phonemes after it are the text's.
const QString kSeparator = QStringLiteral("[[k'ykyky]].\n\n");
const QString kSeparatorSaid = QStringLiteral("k'ykyky");

// One espeak-ng per batch: started once, a text costs little, while starting costs a tenth of a
// second.
constexpr int kBatches = 4;

QString sourceDir()
{
    return qEnvironmentVariable("QOR_TEST_SOURCE_DIR");
}

// The texts the build gives the voice, once each, as qortool lists them from the course's sources.
QStringList courseTexts(const qor::test::TempFolder &tmp)
{
    const QString content = sourceDir() + QStringLiteral("/content/");
    QProcess p;
    p.start(QStringLiteral(QORTOOL_PATH),
            {QStringLiteral("course-recordings"), content + QStringLiteral("resources/wordlist.txt"),
             content + QStringLiteral("course/Vokabeln (F)/Grundwortschatz"),
             tmp.nativePath(QStringLiteral("course")), tmp.nativePath(QStringLiteral("course/wave")),
             tmp.nativePath(QStringLiteral("list.txt")), content + QStringLiteral("resources/lab.txt"),
             content + QStringLiteral("lessons/recordings.txt")});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QSet<QString> texts;
    for (const QString &line :
         QString::fromUtf8(tmp.read(QStringLiteral("list.txt"))).split(u'\n', Qt::SkipEmptyParts))
        texts.insert(line.section(u'\t', 1, 1));
    QStringList sorted(texts.cbegin(), texts.cend());
    sorted.sort();
    return sorted;
}

// What espeak-ng says for each text, as its phoneme names with single blanks between clauses. The
// batches go through files, so that the voices run side by side and none waits on a full pipe.
QStringList phonemesOf(const qor::test::TempFolder &tmp, const QStringList &texts)
{
    std::vector<std::unique_ptr<QProcess>> voices;
    const qsizetype perBatch = (texts.size() + kBatches - 1) / kBatches;
    for (qsizetype first = 0; first < texts.size(); first += perBatch) {
        QString batch;
        for (const QString &text : texts.mid(first, perBatch))
            batch += kSeparator + text + QStringLiteral("\n\n");
        const QString name = QStringLiteral("batch-%1").arg(voices.size());
        tmp.write(name + QStringLiteral(".txt"), batch.toUtf8());
        auto voice = std::make_unique<QProcess>();
        voice->setStandardOutputFile(tmp.nativePath(name + QStringLiteral(".said")));
        voice->start(QStringLiteral("espeak-ng"),
                     {QStringLiteral("-v"), QStringLiteral("fr"), QStringLiteral("-q"), QStringLiteral("-x"),
                      QStringLiteral("-b"), QStringLiteral("1"), QStringLiteral("-f"),
                      tmp.nativePath(name + QStringLiteral(".txt"))});
        voices.push_back(std::move(voice));
    }
    QStringList said;
    for (size_t i = 0; i < voices.size(); ++i) {
        voices[i]->waitForFinished(120000);
        EXPECT_EQ(voices[i]->exitCode(), 0) << "espeak-ng: " << voices[i]->errorString().toStdString();
        const QStringList parts =
            QString::fromUtf8(tmp.read(QStringLiteral("batch-%1.said").arg(i))).split(kSeparatorSaid);
        for (qsizetype part = 1; part < parts.size(); ++part)
            said.append(parts[part].simplified());
    }
    return said;
}

// The sounds of a reading: stress and length marks, and the marks of unstressed words, move with a
// word's place in the sentence.
QString sounds(QString phonemes)
{
    static const QRegularExpression marks(QStringLiteral("['\\-,:]"));
    return phonemes.remove(marks);
}

// Whether a reading says the phonemes, as a whole word where asked: followed by a blank, a pause, a
// linking consonant ("z2") or nothing, so that "parl" in "parlA~" is "parlent" said with its ending.
// (The voice runs a marked-up word into the next one after a hyphen: "asj'etw'a".)
bool saysAsListed(const QString &reading, const QString &phonemes, bool wholeWord)
{
    const QString said = sounds(reading), wanted = sounds(phonemes);
    for (qsizetype at = said.indexOf(wanted); at >= 0; at = said.indexOf(wanted, at + 1)) {
        if (!wholeWord)
            return true;
        const QStringView after = QStringView(said).sliced(at + wanted.size());
        if (after.isEmpty() || after.front().isSpace() || after.front() == u'_' ||
            (after.size() >= 2 && after[1] == u'2'))
            return true;
    }
    return false;
}

} // namespace

TEST(CoursePronunciation, TheVoiceSaysEveryCourseTextInFrenchAndTheListedWordsAsListed)
{
    const qor::Pronunciations list = qor::Pronunciations::parse(
        QString::fromUtf8(
            qor::files::read(sourceDir() + QStringLiteral("/content/recordings/pronunciations.txt"))),
        QStringLiteral("pronunciations.txt"));
    qor::test::TempFolder tmp;
    const QStringList texts = courseTexts(tmp);
    ASSERT_GT(texts.size(), 3000) << "the whole course";
    const QStringList said = phonemesOf(tmp, texts);
    ASSERT_EQ(said.size(), texts.size()) << "one reading per text";

    // espeak-ng names the language it switches to and back: "(en)d'0s(fr)".
    static const QRegularExpression languageSwitch(QStringLiteral("\\([a-z]{2,3}(-[a-z0-9]+)?\\)"));
    static const QRegularExpression markup(QStringLiteral("\\[\\[(.*?)\\]\\]"));
    QStringList switched, misread;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString reading = texts[i] + QStringLiteral("  =>  ") + said[i];
        if (said[i].contains(languageSwitch))
            switched.append(reading);
        // A listed word left as written must be said as listed, and so must every phoneme markup.
        for (const qor::Pronunciations::Entry &entry : list.foundIn(texts[i]))
            if (!saysAsListed(said[i], entry.phonemes, true))
                misread.append(reading + QStringLiteral("  (not ") + entry.phonemes + u')');
        for (const QRegularExpressionMatch &m : markup.globalMatch(texts[i]))
            if (!saysAsListed(said[i], m.captured(1), false))
                misread.append(reading + QStringLiteral("  (not ") + m.captured(1) + u')');
    }
    EXPECT_TRUE(switched.isEmpty()) << "read in another language (list the word in "
                                       "content/recordings/pronunciations.txt):\n"
                                    << switched.join(u'\n').toStdString();
    EXPECT_TRUE(misread.isEmpty()) << "a listed word said otherwise (mark it up in "
                                      "content/recordings/pronunciations.txt):\n"
                                   << misread.join(u'\n').toStdString();
}
