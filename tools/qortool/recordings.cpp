// course-recordings: what the course's synthesised recordings say and where they lie. From the
// built-in word list and the demo libraries (UTF-8 sources) it writes the list of files to speak
// (for content/recordings/make-recordings.py), the recordings list f_w.qor that maps every French
// text to its file below the course recordings folder ("XF:"), and that folder into qor.ini. The
// language lab's sentences (the source of resource 1) add their recordings at two speeds under the
// names their references give; the lab finds them by name, so they stay out of f_w.qor. The
// lessons' texts (a list of names and texts) go into their own subfolder under the names the
// lesson pages link to. The course's pronunciations (content/recordings/pronunciations.txt,
// compiled in, so that a changed list makes the build list its texts again) mend what the voice
// says wrongly: they reach only the text to speak, while names and f_w.qor keep the written text.
#include "tools/qortool/commands.h"

#include "coursedata/labtopics.h"
#include "coursedata/meanings.h"
#include "coursedata/pronunciations.h"
#include "coursedata/res.h"
#include "coursedata/voclib.h"
#include "coursedata/xwavebase.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/winpath.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <cstdio>

namespace {

// The words' and sentences' own subfolder of the course recordings folder; the lab's lie in the
// subfolders their references name. The speaking script removes from each listed folder what is no
// longer listed.
const QString kSubfolder = QStringLiteral("vokabeln");

// The lab's slow take, in words per minute (espeak-ng speaks 175 by default).
constexpr int kSlowWordsPerMinute = 110;

// The lessons' recordings: the pages link to them by name.
const QString kLessonFolder = QStringLiteral("lektionen");

// What the voice says for a word or meaning: bracketed comments are not spoken, nor are gender and
// number marks such as "(f)" or "(mpl)"; a leading article or pronoun in parentheses, as in
// "(la) maison" or "(s') appeler", is.
QString spokenWord(const QString &text)
{
    QString s = StripComments(text);
    static const QRegularExpression leading(QStringLiteral("^\\(([^()]*)\\)\\s*"));
    QString article;
    if (QRegularExpressionMatch m = leading.match(s); m.hasMatch()) {
        article = m.captured(1).trimmed();
        s = s.mid(m.capturedLength());
        if (!article.isEmpty() && !article.endsWith(u'\''))
            article += u' ';
    }
    static const QRegularExpression marks(QStringLiteral("\\([^()]*\\)"));
    s.remove(marks);
    return (article + s).simplified();
}

// A word without comments, its leading article in parentheses and its gender and number marks.
QString bareWord(const QString &text)
{
    QString s = StripComments(text);
    static const QRegularExpression groups(QStringLiteral("\\([^()]*\\)"));
    s.remove(groups);
    return s.simplified();
}

// A context sentence is spoken whole: its gap marks go, the word in the gap stays.
QString plainSentence(const QString &text)
{
    QString s = text;
    s.remove(u'[');
    s.remove(u']');
    return s.simplified();
}

// A readable, stable file name: the text in plain letters and a hash of it, so that a changed text
// gets a new file and an unchanged one keeps its recording.
QString fileNameFor(const QString &spoken)
{
    QString slug;
    // Accents come apart from their letters ("é" gives "e"); the ligatures have no such parts.
    QString letters = spoken.toLower().normalized(QString::NormalizationForm_D);
    letters.replace(u'œ', QStringLiteral("oe")).replace(u'æ', QStringLiteral("ae"));
    for (QChar c : std::as_const(letters)) {
        if (c.isMark())
            continue;
        if (c.unicode() < 128 && c.isLetterOrNumber())
            slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(u'-'))
            slug += u'-';
    }
    slug = slug.left(32);
    while (slug.endsWith(u'-'))
        slug.chop(1);
    const QByteArray hash =
        QCryptographicHash::hash(spoken.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return (slug.isEmpty() ? QStringLiteral("text") : slug) + u'-' + QString::fromLatin1(hash) +
           QStringLiteral(".wav");
}

class RecordingsList
{
public:
    // A word or a meaning list: the whole text and its items without comments find the recording
    // of their item, as the trainer's lookups for words and meanings ask.
    void addWord(const QString &text)
    {
        const QStringList items = text.split(u';', Qt::SkipEmptyParts);
        if (items.size() == 1)
            add(text, spokenWord(text));
        for (const QString &item : items) {
            add(item, spokenWord(item));
            add(StripComments(item), spokenWord(item));
            // The dictionary names a word without its article, or with its gender ("maison" or
            // "maison (f)" for "(la) maison"): those find the same recording.
            const QString bare = bareWord(item);
            add(bare, spokenWord(item));
            if (item.startsWith(QLatin1String("(le) ")))
                add(bare + QStringLiteral(" (m)"), spokenWord(item));
            else if (item.startsWith(QLatin1String("(la) ")))
                add(bare + QStringLiteral(" (f)"), spokenWord(item));
        }
    }
    void addSentence(const QString &text) { add(plainSentence(text), plainSentence(text)); }

    // A lab sentence: its reference names the slow take, and the normal-speed take has "b" where
    // the slow one's name has "a" before the extension. Only course recordings ("XF:\") are ours
    // to speak, and only inside their folder.
    void addLabSentence(const TSatz &satz)
    {
        if (!satz.Aufnahme.startsWith(QLatin1String("XF:\\")))
            return;
        const QString slow = satz.Aufnahme.mid(4);
        for (const QString &part : slow.split(u'\\'))
            if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
                throw qor::FormatError(QStringLiteral("a lab recording outside the recordings folder: ") +
                                       satz.Aufnahme);
        const QString spoken = satz.Franzoesisch.simplified();
        if (slow.size() > 4 && slow[slow.size() - 5] == u'a') {
            QString normal = slow;
            normal[normal.size() - 5] = u'b';
            spokenByFile.insert(normal, {spoken, 0});
            spokenByFile.insert(slow, {spoken, kSlowWordsPerMinute});
        } else {
            spokenByFile.insert(slow, {spoken, 0});
        }
    }

    // A lesson recording under the name its pages link to. Names are plain, so that a page's link
    // and the file agree on every system.
    void addLessonText(const QString &name, const QString &text, int wordsPerMinute, const QString &where)
    {
        static const QRegularExpression plain(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
        if (!plain.match(name).hasMatch())
            throw qor::FormatError(where +
                                   QStringLiteral(": a recording's name must be lower-case letters, "
                                                  "digits and hyphens: ") +
                                   name);
        const QString file = kLessonFolder + u'\\' + name + QStringLiteral(".wav");
        if (spokenByFile.contains(file))
            throw qor::FormatError(where + QStringLiteral(": the name is given twice: ") + name);
        if (text.trimmed().isEmpty())
            throw qor::FormatError(where + QStringLiteral(": nothing to say for ") + name);
        spokenByFile.insert(file, {text.simplified(), wordsPerMinute});
    }

    void addEntry(const TVokabel &v)
    {
        if (v.Deutsch) {
            // The French side is the meanings; the context sentences are German.
            for (const QString &meaning : v.Bedeutung)
                addWord(meaning);
            return;
        }
        addWord(v.Vokabel);
        for (const QString &sentence : v.Kontext)
            addSentence(sentence);
    }

    struct Spoken
    {
        QString text;
        int wordsPerMinute = 0; // 0: the voice's own speed
    };
    // Text -> "XF:\vokabeln\..." (f_w.qor), and what each file says (files relative to the folder).
    TXWaveBase base;
    QMap<QString, Spoken> spokenByFile;

private:
    void add(const QString &key, const QString &spoken)
    {
        if (key.trimmed().isEmpty() || spoken.isEmpty())
            return;
        const QString file = kSubfolder + u'\\' + fileNameFor(spoken);
        spokenByFile.insert(file, {spoken, 0});
        base.Add(key, QStringLiteral("XF:\\") + file); // a text listed twice keeps its first recording
    }
};

qor::Pronunciations coursePronunciations()
{
    QFile list(QStringLiteral(":/qortool/pronunciations.txt"));
    if (!list.open(QIODevice::ReadOnly))
        throw qor::FileError(QStringLiteral("the course's pronunciations are not compiled in"));
    return qor::Pronunciations::parse(QString::fromUtf8(list.readAll()),
                                      QStringLiteral("content/recordings/pronunciations.txt"));
}

// The lessons' texts, one a line: name, a tab, the French text, and optionally a tab and a slower
// speed in words per minute; blank lines and lines beginning with "#" are notes.
int addLessonTexts(RecordingsList &list, const QString &file)
{
    const QStringList lines = sourceLines(file);
    int count = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QString where = QStringLiteral("%1, line %2").arg(file).arg(i + 1);
        const QStringList fields = line.split(u'\t');
        bool number = true;
        const int speed = fields.size() == 3 ? fields[2].trimmed().toInt(&number) : 0;
        if (fields.size() < 2 || fields.size() > 3 || !number || speed < 0)
            throw qor::FormatError(where + QStringLiteral(": expected a name, a tab, the text and "
                                                          "optionally a tab and a speed"));
        list.addLessonText(fields[0].trimmed(), fields[1], speed, where);
        ++count;
    }
    return count;
}

int courseRecordings(const QStringList &args)
{
    if (args.size() < 5 || args.size() > 7)
        return fail(QStringLiteral("usage: course-recordings WORD_LIST LIBRARY_DIR COURSE_DIR WAVE_DIR LIST "
                                   "[LAB_TEXT [LESSON_TEXTS]]"));
    const QString wordList = internalPath(args[0]);
    const QString libraries = qor::path::withTrailingBackslash(internalPath(args[1]));
    const QString course = qor::path::withTrailingBackslash(internalPath(args[2]));
    const QString waveDir = qor::path::withTrailingBackslash(internalPath(args[3]));
    const QString listFile = internalPath(args[4]);

    const qor::Pronunciations pronunciations = coursePronunciations();
    RecordingsList list;
    list.base.Duplicates = 0;

    for (const TVokabel &v : sourceWordList(wordList))
        list.addEntry(v);
    int libraryCount = 0;
    for (const TVokabel &v : sourceLibraries(libraries, &libraryCount))
        list.addEntry(v);

    // The lab's source holds the resource's strings one a line.
    int labSentences = 0;
    if (args.size() >= 6) {
        const QStringList labLines = sourceLines(internalPath(args[5]));
        qsizetype nextLab = 0;
        const QList<TThema> topics = qor::readLabTopics([&](QString &line) {
            // The source's last line break ends the last string; it starts no empty one.
            if (nextLab >= labLines.size() || (nextLab == labLines.size() - 1 && labLines.last().isEmpty()))
                return false;
            line = labLines[nextLab++];
            return true;
        });
        for (const TThema &topic : topics) {
            for (const TSatz &satz : topic.Saetze)
                list.addLabSentence(satz);
            labSentences += int(topic.Saetze.size());
        }
    }

    const int lessonTexts = args.size() == 7 ? addLessonTexts(list, internalPath(args[6])) : 0;

    qor::path::createFolders(course);
    list.base.WriteCompressed(course + QStringLiteral("f_w.qor"));

    QByteArray manifest;
    for (auto it = list.spokenByFile.cbegin(); it != list.spokenByFile.cend(); ++it) {
        manifest +=
            QString(it.key()).replace(u'\\', u'/').toUtf8() + '\t' + pronunciations.markUp(it->text).toUtf8();
        if (it->wordsPerMinute > 0)
            manifest += '\t' + QByteArray::number(it->wordsPerMinute);
        manifest += '\n';
    }
    qor::files::writeAtomic(listFile, manifest);

    // The trainer finds the course recordings through qor.ini in its own folder; a folder inside the
    // course is named relative to it, so a copied or moved course keeps its recordings.
    const QString iniWaveDir =
        waveDir.startsWith(course, Qt::CaseInsensitive) ? waveDir.mid(course.size()) : waveDir;
    qor::IniFile ini(course + QStringLiteral("qor.ini"));
    if (ini.readString(QStringLiteral(u"qor französisch"), QStringLiteral("Wave-Verzeichnis")) !=
            iniWaveDir &&
        !ini.writeString(QStringLiteral(u"qor französisch"), QStringLiteral("Wave-Verzeichnis"), iniWaveDir))
        throw qor::FileError(QStringLiteral("cannot write ") + ini.path());

    std::printf("qortool: %d recordings of %d texts (word list and %d libraries), %d lab sentences and %d "
                "lesson texts\n",
                int(list.spokenByFile.size()), list.base.Count(), libraryCount, labSentences, lessonTexts);
    return 0;
}

} // namespace

QList<QortoolCommand> recordingCommands()
{
    return {
        {QStringLiteral("course-recordings"),
         QStringLiteral(
             "course-recordings WORD_LIST LIBRARY_DIR COURSE_DIR WAVE_DIR LIST [LAB_TEXT [LESSON_TEXTS]]   "
             "f_w.qor, qor.ini and the texts to speak (with the lab's at two speeds and the lessons')"),
         guardedCommand(courseRecordings)},
    };
}
