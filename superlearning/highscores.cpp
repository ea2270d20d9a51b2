#include "superlearning/highscores.h"

#include "coursedata/collation.h"
#include "engine/baseservices.h"
#include "engine/pagedocument.h"
#include "engine/xpage.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/storedtext.h"
#include "platform/winpath.h"

#include <algorithm>

namespace {

constexpr int kScoreWidth = 7;
constexpr int kShownNameLength = 32;
constexpr int kDateLength = 10;
const QString kDefaultName = QStringLiteral("*qor");

void complement(QByteArray &bytes)
{
    for (char &b : bytes)
        b = char(~static_cast<unsigned char>(b));
}

// Scores first, by value; equal scores in the order the text comparison gives the whole lines.
// Comparing only the texts would leave the order of the scores to how the collation weighs blanks
// and minus signs.
bool lineLess(const QString &a, const QString &b)
{
    int scoreA = 0, scoreB = 0;
    qor::highscoreLineScore(a, scoreA);
    qor::highscoreLineScore(b, scoreB);
    if (scoreA != scoreB)
        return scoreA < scoreB;
    return qor::textLess(a, b);
}

// After the lines that sort equal, so a result never pushes out an equal older one. Answers the
// line's index after the lowest lines beyond the ten places have gone, -1 when it went itself.
int addSorted(QStringList &lines, const QString &line)
{
    const auto at = std::upper_bound(lines.begin(), lines.end(), line, lineLess);
    int index = int(at - lines.begin());
    lines.insert(index, line);
    while (lines.size() > THighscores::Places) {
        lines.removeFirst();
        --index;
    }
    return index >= 0 ? index : -1;
}

// ò and õ complement to CR and LF, which would split the line in the file.
QString storableName(const QString &name)
{
    QString out = name;
    out.replace(QChar(0xF2), u'o');
    out.replace(QChar(0xF5), u'o');
    return out;
}

} // namespace

namespace qor {

bool highscoreLineScore(const QString &Line, int &Score)
{
    if (Line.size() < kScoreWidth)
        return false;
    const QStringView field = QStringView(Line).first(kScoreWidth);
    qsizetype i = 0;
    while (i < field.size() && field[i] == u' ')
        ++i;
    const QStringView number = field.sliced(i);
    const QStringView digits = number.startsWith(u'-') ? number.sliced(1) : number;
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    Score = number.toInt();
    return true;
}

QStringList highscoreFileLines(QByteArrayView Bytes, const QString &File)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < Bytes.size()) {
        qsizetype end = Bytes.indexOf(QByteArrayView("\r\n"), start);
        if (end < 0)
            end = Bytes.size();
        limits::checkLine(end - start, File);
        limits::checkEntries(lines.size() + 1, File);
        QByteArray line = Bytes.sliced(start, end - start).toByteArray();
        complement(line);
        lines.append(fromCp1252(line));
        start = end + 2;
    }
    return lines;
}

QString highscoreFileDamage(QByteArrayView Bytes, const QStringList &Lines)
{
    // The game always writes ten lines; nothing of ours leaves an empty file behind.
    if (Bytes.isEmpty())
        return QStringLiteral("Sie ist leer.");
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const QString &line = Lines[i];
        int score = 0;
        const bool control = std::any_of(line.begin(), line.end(),
                                         [](QChar c) { return c.category() == QChar::Other_Control; });
        if (control || !highscoreLineScore(line, score))
            return QStringLiteral("Zeile %1 ist kein Ergebnis des Spiels.").arg(i + 1);
    }
    return {};
}

QStringList highscoreResults(const QStringList &FileLines)
{
    QStringList lines;
    // Lines without a score field are no results: edited or damaged, they would only take a place.
    for (const QString &line : FileLines) {
        int score = 0;
        if (highscoreLineScore(line, score))
            lines.append(line);
    }
    std::stable_sort(lines.begin(), lines.end(), lineLess);
    for (int score = 10; lines.size() < THighscores::Places; score += 10)
        addSorted(lines, QStringLiteral("%1").arg(score, kScoreWidth) + kDefaultName);
    while (lines.size() > THighscores::Places)
        lines.removeFirst();
    return lines;
}

QByteArray highscoreFileBytes(const QStringList &Lines)
{
    QByteArray bytes;
    for (const QString &line : Lines) {
        QByteArray encoded = toCp1252(line);
        complement(encoded);
        bytes += encoded;
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace qor

void ComplementText(QString &Text)
{
    QByteArray bytes = qor::toCp1252(Text);
    complement(bytes);
    Text = qor::fromCp1252(bytes);
}

THighscores::THighscores(const QString &FileName, const QString &Game) : FileName(FileName)
{
    QStringList fileLines;
    if (qor::path::fileExists(FileName))
        fileLines = read(Game);
    m_lines = qor::highscoreResults(fileLines);
}

QStringList THighscores::read(const QString &Game)
{
    const QString native = qor::path::toNative(FileName);
    const QString list = Game.isEmpty() ? QStringLiteral("Die Bestenliste")
                                        : QStringLiteral("Die Bestenliste von %1").arg(Game);
    const qor::files::AsideWords words{
        QStringLiteral("Die Bestenliste beginnt neu."),
        QStringLiteral(u"Die Bestenliste beginnt neu, aber bis du die Datei ersetzt oder löschst, werden "
                       u"neue Ergebnisse nicht gespeichert."),
        QStringLiteral(u"Die Bestenliste beginnt neu, aber bis du das behebst, werden neue Ergebnisse "
                       u"nicht gespeichert.")};
    QString problem;
    QStringList lines;
    try {
        qor::limits::checkFileSize(qor::files::size(FileName).value_or(0), FileName);
        const QByteArray bytes = qor::files::read(FileName);
        lines = qor::highscoreFileLines(bytes, FileName);
        const QString reason = qor::highscoreFileDamage(bytes, lines);
        if (!reason.isEmpty())
            problem = QStringLiteral(u"%1 in der Datei „%2“ ist beschädigt: %3")
                          .arg(list, qor::path::display(FileName), reason);
    } catch (const qor::limits::LimitExceeded &e) {
        problem = list + QStringLiteral(u" ist beschädigt: ") + e.message();
    } catch (const qor::FileError &e) {
        // What cannot be read is not written over: its results would be lost.
        m_refused = e.message();
        qor::files::tellUnreadable(
            native, list + QStringLiteral(u" kann nicht gelesen werden: ") + e.message(), words);
        return {};
    }
    if (problem.isEmpty())
        return lines;
    // A damaged list is kept beside the fresh one, which the game's end writes.
    if (!qor::files::setAsideDamaged(native, problem, words))
        m_refused = problem;
    return {};
}

THighscores::~THighscores()
{
    // A file that could not be read or set aside was told about when the game began.
    if (Refused())
        return;
    QString why;
    if (!Save(&why))
        ShowMessageBox(QStringLiteral("Highscore konnte nicht gespeichert werden!\r") + why);
}

int THighscores::AddScore(int Score, const QString &Name)
{
    const QString name = Name.isEmpty() ? QStringLiteral("???") : storableName(Name);
    QString line = QStringLiteral("%1").arg(std::clamp(Score, MinScore, MaxScore), kScoreWidth) + name;
    if (name != kDefaultName)
        line += u'$' + qor::currentClock().now().date().toString(QStringLiteral("dd.MM.yyyy")) + u']';
    return addSorted(m_lines, line);
}

bool THighscores::Save(QString *Failure) const
{
    if (Refused()) {
        if (Failure)
            *Failure = m_refused;
        return false;
    }
    try {
        qor::files::writeAtomic(FileName, qor::highscoreFileBytes(m_lines.mid(0, Places)));
        return true;
    } catch (const qor::Error &e) {
        if (Failure)
            *Failure = e.message();
        return false;
    }
}

void qor::fillHighscoreVariables(const QStringList &Lines, PageDocument &Page)
{
    for (int place = 1; place <= THighscores::Places; ++place) {
        const int index = THighscores::Places - place;
        const QString line = index < Lines.size() ? Lines[index] : QString();
        const QString n = QString::number(place);
        Page.SetVariable(QStringLiteral("highs") + n, line.left(kScoreWidth));
        // The last "$": a name may hold one, the date part never does.
        const qsizetype dollar = line.lastIndexOf(u'$');
        if (dollar >= kScoreWidth) {
            Page.SetVariable(QStringLiteral("highn") + n, line.mid(kScoreWidth, dollar - kScoreWidth));
            Page.SetVariable(QStringLiteral("highd") + n, line.mid(dollar + 1, kDateLength));
        } else {
            Page.SetVariable(QStringLiteral("highn") + n, line.mid(kScoreWidth, kShownNameLength));
            Page.SetVariable(QStringLiteral("highd") + n, QStringLiteral("&nbsp;"));
        }
    }
}

void FillHighscorePage(const THighscores &List, PageDocument &Page)
{
    qor::fillHighscoreVariables(List.Lines(), Page);
}

void FillHighscorePage(const THighscores &List, TXPage &Page)
{
    qor::fillHighscoreVariables(List.Lines(), Page.Page());
}
