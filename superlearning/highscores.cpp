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
#include "platform/winpath.h"

#include <algorithm>
#include <optional>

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

THighscores::THighscores(const QString &FileName) : FileName(FileName)
{
    QStringList fileLines;
    if (qor::path::fileExists(FileName))
        if (std::optional<QByteArray> bytes = qor::files::tryRead(FileName)) {
            try {
                fileLines = qor::highscoreFileLines(*bytes, FileName);
            } catch (const qor::limits::LimitExceeded &e) {
                // The list starts afresh, as it does for a file whose lines hold no results.
                ShowMessageBox(e.message());
            }
        }
    m_lines = qor::highscoreResults(fileLines);
}

THighscores::~THighscores()
{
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
