/*
 * Turns a meaning list into page text: the list is split, a bracketed comment is moved in front of
 * its meaning, and the meaning alone is looked up for a recording to link to. A separate helper
 * counts files below a folder.
 */
#include "trainer/common/meaningtext.h"

#include "coursedata/meanings.h"
#include "coursedata/texthelpers.h"
#include "engine/baseservices.h"
#include "platform/winpath.h"
#include "trainer/common/recordingpaths.h"

QString RecordingLink(const QString &meaning)
{
    const QString path = FindMeaningRecording(meaning);
    if (path.isEmpty())
        return meaning;
    return QStringLiteral("<a href=\"") + path + QStringLiteral("\" >") + meaning + QStringLiteral("</a>");
}

QString FormatMeanings(const QString &Text, bool Split, bool Tags)
{
    if (Text.isEmpty())
        return QString();
    if (!Split)
        return Text;
    QStringList pieces;
    SplitMeaningList(Text, pieces);
    // Empty pieces would otherwise each bring a separator of their own into the text.
    pieces.removeAll(QString());
    QString result;
    bool first = true;
    for (const QString &piece : std::as_const(pieces)) {
        QString comment;
        QString meaning = piece;
        const qsizetype open = piece.indexOf(u'['), close = piece.indexOf(u']');
        // "[fam.] Auto" has its brackets at 0 and 5, "Auto [fam.]" at 5 and 10, the last position;
        // both give the comment "[fam.]" and the meaning "Auto". Only the first bracket of each
        // kind is looked at, so one in the middle, or a second comment, stays part of the meaning.
        if (open == 0 && close > 0) {
            comment = piece.left(close + 1);
            meaning = qor::trimBlanks(QStringView(piece).sliced(close + 1));
        } else if (open > 0 && close == piece.size() - 1) {
            comment = piece.mid(open);
            meaning = qor::trimBlanks(QStringView(piece).first(open));
        }
        if (!first)
            result += QStringLiteral("; ");
        first = false;
        if (!comment.isEmpty())
            result += Tags ? QStringLiteral("<+kommentar>") + comment + QStringLiteral("<+normal> ")
                           : QStringLiteral(" ") + comment + QStringLiteral(" ");
        result += RecordingLink(meaning);
    }
    return result;
}

int CountFilesIn(const QString &Folder, const QString &Extension, const QString &Extension2)
{
    if (!qor::path::folderExists(Folder))
        return 0;
    // FindFiles counts the folder's own files only; the list holds those of every level.
    QStringList found;
    FindFiles(Folder, &found, Extension, Extension2);
    return int(found.size());
}
