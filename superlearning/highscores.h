#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class PageDocument;
class TXPage;

// The ten best results of a game (Free Fall: FFF.x, Las Vegas: LVF.x in the game's page folder).
// A line is the score right-aligned in seven characters, the player's name and, unless the name is
// "*qor" (the default results), "$" + the date + "]". The list is held in ascending order, so the
// best result is the last line. The file holds the ten lines with every byte complemented, each
// followed by CR LF as it is, so that it cannot be read or edited at a glance.
class THighscores
{
public:
    static constexpr int Places = 10;
    // Scores are kept to what seven characters hold, so the score field never runs into the name.
    static constexpr int MinScore = -999999;
    static constexpr int MaxScore = 9999999;

    // Reads the file. A missing file, or one with fewer results, is filled up with the default
    // results from the lowest on; from a longer one the best ten stay. A damaged file (one that holds
    // anything but results, or nothing) is told, naming the game and the file, and set aside as
    // ".defekt"; the list then starts afresh. A file that cannot be read or set aside is told and
    // never written over.
    explicit THighscores(const QString &FileName, const QString &Game = {});
    // Saves; a file that cannot be written is told and the game goes on.
    ~THighscores();

    THighscores(const THighscores &) = delete;
    THighscores &operator=(const THighscores &) = delete;

    // Adds a result of today ("???" for an empty name) and answers the index of its line in the
    // sorted list, or -1 when it dropped out at once.
    int AddScore(int Score, const QString &Name);
    // Writes the file atomically; false when it could not be written, with why (the file and the
    // reason) in Failure. Nothing is written over a file that could not be read or set aside.
    bool Save(QString *Failure = nullptr) const;
    // The file could not be read or set aside: the game's end does not write over it.
    bool Refused() const { return !m_refused.isEmpty(); }

    int Count() const { return int(m_lines.size()); }
    const QString &operator[](int Index) const { return m_lines[Index]; }
    const QStringList &Lines() const { return m_lines; }

    QString FileName;

private:
    // The lines of the file; none when it is damaged (set aside) or cannot be read.
    QStringList read(const QString &Game);

    QStringList m_lines;
    QString m_refused; // why the file is not written over
};

// Complements every character as a Windows-1252 byte (255 - b): encoding and decoding are the
// same operation. Characters outside the code page become "?" first.
void ComplementText(QString &Text);

// The page variables of "highscore.htx" for places 1 (the best) to 10: "highsN" the score field,
// "highnN" the name, "highdN" the date ("&nbsp;" for the default results).
void FillHighscorePage(const THighscores &List, PageDocument &Page);
void FillHighscorePage(const THighscores &List, TXPage &Page);

namespace qor {

// The lines a highscore file holds: split at CR LF, each line complemented. A last line without
// CR LF counts too. A file past the bounds of platform/readlimits throws LimitExceeded naming it.
QStringList highscoreFileLines(QByteArrayView Bytes, const QString &File = {});
// The file's bytes for the lines.
QByteArray highscoreFileBytes(const QStringList &Lines);
// Empty when the file's bytes are a highscore list the game could have written; otherwise why not,
// as a German sentence. Lines is what highscoreFileLines made of them. Every line the game writes
// is a result; a line that is none, or holds control characters (which no name has), or an empty
// file comes only from damage.
QString highscoreFileDamage(QByteArrayView Bytes, const QStringList &Lines);
// The score of a line whose first seven characters are a right-aligned whole number; false for any
// other line.
bool highscoreLineScore(const QString &Line, int &Score);
// The list a file's lines give: the results among them (lines with a score field) sorted, filled up
// with the default results from the lowest on while fewer than ten, and the best ten of more.
QStringList highscoreResults(const QStringList &FileLines);
// The page variables of the ten places of a sorted list.
void fillHighscoreVariables(const QStringList &Lines, PageDocument &Page);

} // namespace qor
