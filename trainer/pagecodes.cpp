/*
 * Answers what pages ask about the program by name, overwriting the code they pass in with its
 * answer. AnswerSpecialCode tries the program's codes first and turns to the user's codes only
 * with somebody logged in. Answers are read from the global folders and from UserBase at the time
 * of the call; what is kept here is the source of the add-on list, which must be installed before
 * installedExtensions can return a list. ForgetStatisticsVariables removes page variables that
 * would hide the user's codes.
 */
#include "trainer/pagecodes.h"

#include "coursedata/folders.h"
#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/winpath.h"
#include "trainer/common/meaningtext.h"
#include "trainer/common/userbase.h"

#include <QImage>

namespace qor {
namespace {

ExtensionListSource extensionSource;

bool loggedIn()
{
    return UserBase && UserBase->IsLoggedIn();
}

// A yes/no answer as text: "+" for yes, empty for no.
QString plusWhen(bool condition)
{
    return condition ? QStringLiteral("+") : QString();
}

bool libraryFolderExists(const QString &name)
{
    // With LibraryDir empty the bare name would be tested as a relative path, so that case answers
    // no first.
    return !LibraryDir.isEmpty() && path::folderExists(LibraryDir + name);
}

bool libraryFolderHasLibraries(const QString &name)
{
    return !LibraryDir.isEmpty() && CountFilesIn(LibraryDir + name, QStringLiteral(".asc")) > 0;
}

// The codes everybody gets an answer to; false for the others.
bool answerProgramCode(QString &code, const QStringList *extensions)
{
    if (code.left(7) == QLatin1String("program")) {
        code = QStringLiteral(u"*qor französisch");
    } else if (code == QLatin1String("extensions")) {
        // Without a list the answer is empty. An entry "f_Recht.qor" followed by a TAB and the
        // date adds "recht<br>".
        QString lines;
        if (extensions)
            for (const QString &entry : *extensions)
                lines += ExtensionDisplayName(entry).toLower() + QStringLiteral("<br>");
        code = lines;
    } else if (code == QLatin1String("wave")) {
        code = WaveDir;
    } else if (code.left(7) == QLatin1String("version")) {
        GetVersionString(code);
    } else if (code == QLatin1String("prgdir")) {
        code = ProgramDir;
    } else if (code == QLatin1String("recht")) {
        code = plusWhen(libraryFolderExists(QStringLiteral("Recht")));
    } else if (code == QLatin1String("addons")) {
        code = plusWhen(libraryFolderExists(QStringLiteral("Recht")) ||
                        libraryFolderExists(QStringLiteral("Wirtschaft")));
    } else if (code == QLatin1String("reise")) {
        code = plusWhen(libraryFolderExists(QStringLiteral("Reisevokabular")));
    } else if (code == QLatin1String("oberstufe")) {
        code = plusWhen(libraryFolderHasLibraries(QStringLiteral("Oberstufenwortschatz")));
    } else if (code == QLatin1String("pool")) {
        code = plusWhen(libraryFolderHasLibraries(QStringLiteral("Pool")));
    } else if (code == QLatin1String("wirtschaft")) {
        code = plusWhen(libraryFolderExists(QStringLiteral("Wirtschaft")));
    } else {
        return false;
    }
    return true;
}

// The user's codes: the name, the figures of the statistics, the learning time.
const char *const UserCodes[] = {"user", "perfa", "perfr", "perfd", "perff", "nr",  "pe",
                                 "pm",   "pv",    "pf",    "nrd",   "nrf",   "zeit"};

void answerUserCode(QString &code)
{
    const UserStatistics &s = UserBase->Statistics;
    // Built anew at each call, so the figures are current. A code added here belongs in UserCodes
    // too, or a page variable of that name could go on hiding it.
    const struct
    {
        const char *code;
        int value;
    } figures[] = {
        {"perfa", s.perfa},
        {"perfr", s.perfr},
        {"perfd", s.perfd},
        {"perff", s.perff},
        {"nr", int(UserBase->Records.size())},
        {"pe", s.pe},
        {"pm", s.pm},
        {"pv", s.pv},
        {"pf", s.pf},
        {"nrd", s.nrd},
        {"nrf", s.nrf},
    };
    if (code == QLatin1String("user")) {
        code = UserBase->UserName;
        return;
    }
    for (const auto &figure : figures) {
        if (code == QLatin1String(figure.code)) {
            code = QString::number(figure.value);
            return;
        }
    }
    // The time of day alone would go wrong across midnight: the session counts from its full
    // log-in time.
    if (code == QLatin1String("zeit"))
        code = UserBase->LearningTimeText();
}

} // namespace

void setInstalledExtensionsSource(ExtensionListSource Source)
{
    extensionSource = std::move(Source);
}

const QStringList *installedExtensions()
{
    // Calling an empty std::function would throw, hence the test.
    return extensionSource ? extensionSource() : nullptr;
}

void SetStartConditions(TXPage &Page, const QStringList *Extensions)
{
    Page.SetCondition(QStringLiteral("f"), true);
    Page.SetCondition(QStringLiteral("cdrom"), !WaveDir.isEmpty());
    // A null list differs from an empty one: without course recordings an empty list gives "mute",
    // a null list neither "online" nor "mute".
    Page.SetCondition(QStringLiteral("online"),
                      WaveDir.isEmpty() && !WaveExtDir.isEmpty() && Extensions && !Extensions->isEmpty());
    Page.SetCondition(QStringLiteral("mute"), WaveDir.isEmpty() && Extensions && Extensions->isEmpty());
    Page.SetCondition(QStringLiteral("login"), loggedIn());
}

void ForgetStatisticsVariables(TXPage &Page)
{
    for (const char *code : UserCodes)
        Page.Variables().Remove(QLatin1String(code));
}

void AnswerSpecialCode(QString &Code, const QStringList *Extensions)
{
    if (answerProgramCode(Code, Extensions))
        return;
    // Whatever the program codes left over is emptied here without being looked at. The check also
    // keeps answerUserCode from using a null UserBase.
    if (!loggedIn()) {
        Code.clear();
        return;
    }
    answerUserCode(Code);
}

void DrawUserPicture(const QString &Code, QImage &Bmp)
{
    if (!loggedIn())
        return;
    // The position in this list is the number DrawHistogram gets, "deutsch" being 2, so the order
    // must stay.
    const char *codes[] = {"absolut", "relativ", "deutsch", "fremd"};
    for (int which = 0; which < int(std::size(codes)); ++which)
        if (Code == QLatin1String(codes[which]))
            UserBase->DrawHistogram(Bmp, which);
}

} // namespace qor

QString ExtensionDisplayName(const QString &Entry)
{
    QString name = Entry;
    if (name.startsWith(QLatin1String("f_")))
        name.remove(0, 2);
    const qsizetype qor = name.indexOf(QLatin1String(".qor"));
    // The 30 is an upper limit: remove stops at the end of a shorter text.
    if (qor >= 0)
        name.remove(qor, 30);
    return name;
}
