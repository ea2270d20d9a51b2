#include "trainer/common/userbase.h"

#include "coursedata/collation.h"
#include "engine/baseservices.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/readlimits.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "trainer/common/login.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/userfile.h"

#include <QImage>

TXUserBase *UserBase = nullptr;

using namespace qor;

namespace {

const QString UserFileSuffix = QStringLiteral("_F.qob");

UserSettingsHandler *superlearningSettings = nullptr;
UserSettingsHandler *trainingSettingsHandler = nullptr;
UserSettingsHandler *labSettings = nullptr;

QString userFolderOfInstallation()
{
    return UserDir.isEmpty() ? ProgramDir + QStringLiteral(u"Benutzer\\")
                             : path::withTrailingBackslash(UserDir);
}

int modeSlot(QChar mode)
{
    switch (mode.unicode()) {
    case u'e':
        return 0;
    case u'm':
        return 1;
    case u'v':
        return 2;
    case u'f':
        return 3;
    default:
        return -1;
    }
}

// The file's text, inflated; an empty file (a user created but never logged off) is an empty text.
QByteArray readUserFile(const QString &file)
{
    const QByteArray stored = files::read(file);
    if (stored.isEmpty())
        return {};
    try {
        return limits::inflateFile(stored, file);
    } catch (const limits::LimitExceeded &) {
        throw;
    } catch (const FormatError &) {
        throw FormatError(QStringLiteral(u"Die Datei %1 ist beschädigt.").arg(path::display(file)));
    }
}

} // namespace

TXUserBase::TXUserBase(Build build) : UserFolder(userFolderOfInstallation()), m_build(build)
{
    ScanUsers();
    setCurrentUser(this);
}

TXUserBase::~TXUserBase()
{
    if (currentUser() == this)
        setCurrentUser(nullptr);
    if (UserBase == this)
        UserBase = nullptr;
}

QString TXUserBase::UserFileOf(const QString &Name) const
{
    return UserFolder + Name + u'\\' + Name + UserFileSuffix;
}

QString TXUserBase::LogFileOf(const QString &Name) const
{
    return UserFolder + Name + u'\\' + Name + QStringLiteral("_F_LOG.txt");
}

void TXUserBase::ScanUsers()
{
    UserNames.clear();
    QStringList found;
    FindFiles(UserFolder, &found, QStringLiteral(".qob"));
    for (const QString &file : found) {
        const QString fileName = path::fileNameOf(file);
        if (!fileName.endsWith(UserFileSuffix, Qt::CaseSensitive))
            continue;
        // A name nobody could log in with is not offered.
        const QString name = fileName.chopped(UserFileSuffix.size());
        if (userNameError(name).isEmpty())
            UserNames.append(name);
    }
}

void TXUserBase::EndSession()
{
    UserName.clear();
    Credential.clear();
    ClearRecords();
    LearningTime = 0;
    m_answers.fill(0);
    m_logStart = -1;
}

void TXUserBase::FailLogIn(const QString &Name, const QString &Reason)
{
    EndSession();
    QString text = QStringLiteral(u"Persönliche Daten für %1 konnten nicht geöffnet werden!").arg(Name);
    if (!Reason.isEmpty())
        text += u'\r' + Reason;
    ShowMessageBox(text, MB_ICONSTOP);
}

void TXUserBase::LogIn(const QString &Name, const QString &Password, bool NewUserAgreed)
{
    // Every path that selects or creates a user ends here, so the name is checked here too.
    if (const QString problem = userNameError(Name); !problem.isEmpty()) {
        ShowMessageBox(problem, MB_ICONSTOP);
        return;
    }
    if (IsLoggedIn()) {
        const QString previous = UserName;
        try {
            LogOff();
        } catch (const Error &e) {
            ShowMessageBox(
                QStringLiteral("%1 konnte nicht gespeichert werden!\r%2").arg(previous, e.message()));
        }
    } else if (labSettings) {
        // The lab's switches of a session without log-in stay under "Anonym".
        labSettings->saveUserSettings();
    }
    // A log-off that failed leaves its user's records behind; they must not reach this user's file.
    EndSession();

    UserName = Name;
    UserFile = UserFileOf(Name);

    if (path::fileExists(UserFile)) {
        QByteArray text;
        UserFileContent content;
        try {
            text = readUserFile(UserFile);
            content = parseUserFile(text, UserFile);
        } catch (const Error &e) {
            // The file stays as it is: logging in without its records would overwrite them at
            // log-off, password included.
            FailLogIn(Name, e.message() + QStringLiteral(u" Sie bleibt unverändert."));
            return;
        }
        QString given = Password;
        bool rewrite = text.isEmpty();
        // An empty text is a user created but never logged off: there is nothing to test against.
        if (!text.isEmpty()) {
            const std::optional<QString> stored = credentialOf(content.identity, Name);
            const auto accepted = [&stored](const QString &password) {
                return stored && passwordMatches(*stored, password);
            };
            // The given password is tested once, then the learner has three tries.
            bool right = accepted(given);
            for (int attempt = 1; !right && attempt <= 3; ++attempt) {
                // A typed password that was wrong is said to be so; an empty one was not asked for.
                if (attempt > 1 || !given.isEmpty())
                    ShowMessageBox(QStringLiteral("Das Passwort stimmt nicht!"), MB_ICONSTOP);
                std::optional<LogInAnswer> answer =
                    userDialogs().askPassword(QStringLiteral("Passwort"), {Name}, 0, true);
                processPendingMessages();
                if (!answer)
                    break;
                given = answer->password;
                right = accepted(given);
            }
            if (!right) {
                FailLogIn(Name);
                return;
            }
            // A plain password of an older file, or a hash of a lower cost, is hashed anew and
            // written at once, so the plain text leaves the disk with this log-in.
            Credential = *stored;
            rewrite = !credentialIsCurrent(Credential);
        }
        LearningTime = content.learningSeconds;
        Records = content.records;
        if (rewrite) {
            try {
                Credential = credentialFor(given);
                WriteUserFile(LearningTime);
            } catch (const Error &e) {
                // A file created but never logged off must get its identity now (left empty it would
                // let anybody in); an older file stays as it is and is written at the next save.
                if (text.isEmpty()) {
                    FailLogIn(Name, e.message());
                    return;
                }
            }
        }
    } else {
        if (const QString problem = passwordError(Password); !problem.isEmpty()) {
            ShowMessageBox(problem, MB_ICONSTOP);
            EndSession();
            return;
        }
        if (!NewUserAgreed && !UserNames.isEmpty() &&
            ShowMessageBox(QStringLiteral("Neuen Benutzer %1 anlegen?").arg(Name),
                           MB_YESNO | MB_ICONQUESTION) != IDYES) {
            EndSession();
            return;
        }
        // Written whole at once: an empty file would let anybody in without the password should the
        // program end before the log-off.
        try {
            Credential = credentialFor(Password);
            if (!path::createFolders(path::folderOf(UserFile)))
                throw FileError(QString());
            WriteUserFile(0);
        } catch (const Error &) {
            ShowMessageBox(
                QStringLiteral("Die Datei %1 konnte nicht erzeugt werden!").arg(path::display(UserFile)),
                MB_ICONSTOP);
            FailLogIn(Name);
            return;
        }
    }

    LogInTime = currentClock().now();
    if (m_build == Build::Trainer) {
        ReadRegistrySettings(0);
        if (labSettings)
            labSettings->loadUserSettings();
        if (trainingSettingsHandler)
            trainingSettingsHandler->loadUserSettings();
        if (superlearningSettings)
            superlearningSettings->loadUserSettings();
    }
}

bool TXUserBase::LogOff()
{
    if (m_build == Build::Trainer)
        WriteUserSettings();
    if (!IsLoggedIn())
        return false;
    if (labSettings)
        labSettings->saveUserSettings();
    if (trainingSettingsHandler)
        trainingSettingsHandler->saveUserSettings();
    if (superlearningSettings)
        superlearningSettings->saveUserSettings();

    const QDateTime logOff = currentClock().now();
    // A clock set back during the session adds nothing rather than taking time away.
    const qint64 session = std::max<qint64>(0, LogInTime.secsTo(logOff));
    const qint64 total = LearningTime + session;
    WriteUserFile(total);
    LearningTime = total;

    QString logFailure;
    try {
        WriteSessionLog(session);
    } catch (const FileError &e) {
        logFailure = e.message();
    }
    EndSession();
    // The user file is saved and the user logged off; only the log line is missing, and that is
    // told rather than passed over.
    if (!logFailure.isEmpty())
        throw FileError(logFailure);
    return true;
}

void TXUserBase::SaveRecords()
{
    if (IsLoggedIn())
        WriteUserFile(LearningSeconds());
}

void TXUserBase::SaveSessionLog()
{
    if (IsLoggedIn())
        WriteSessionLog(std::max<qint64>(0, LogInTime.secsTo(currentClock().now())));
}

void TXUserBase::WriteSessionLog(qint64 Seconds)
{
    if (m_build != Build::Trainer)
        return;
    ComputeStatistics();
    SessionFigures figures;
    figures.logIn = LogInTime;
    figures.seconds = Seconds;
    figures.typed = m_answers[0];
    figures.multipleChoice = m_answers[1];
    figures.vegas = m_answers[2];
    figures.freeFall = m_answers[3];
    figures.perfa = Statistics.perfa;
    figures.perfr = Statistics.perfr;
    figures.records = int(Records.size());
    const QString log = LogFileOf(UserName);
    const QByteArray line = toCp1252(sessionLogLine(figures));
    // The session's line was written before: it is replaced, so the log keeps one line a session.
    if (m_logStart >= 0) {
        const std::optional<QByteArray> old = files::tryRead(log);
        if (old && old->size() >= m_logStart) {
            files::writeAtomic(log, old->left(m_logStart) + line);
            return;
        }
    }
    const qint64 start = files::size(log).value_or(0);
    files::append(log, line);
    m_logStart = start;
}

void TXUserBase::WriteUserFile(qint64 LearningSeconds) const
{
    UserFileContent content;
    content.identity = userIdentity(UserName, Credential);
    content.learningSeconds = LearningSeconds;
    content.records = Records;
    files::writeAtomic(UserFile, zlib::deflate(buildUserFile(content), 1));
}

void TXUserBase::RecordResult(const QString &Word, bool German, int WordClass, int Points, QChar Mode)
{
    if (Word.isEmpty() || !IsLoggedIn())
        return;
    if (int slot = modeSlot(Mode); slot >= 0)
        ++m_answers[slot];
    const QChar score = scoreCharacter(Points);
    const int index = FindRecord(Word, German, WordClass);
    if (index >= 0) {
        TXUserVoc &record = Records[index];
        // Newest first; the fifth (oldest) result makes room.
        record.Scores.remove(MaxRecordedResults - 1, 1);
        record.Scores.prepend(score);
        record.Modes.remove(MaxRecordedResults - 1, 1);
        record.Modes.prepend(Mode);
        return;
    }
    TXUserVoc record{recordKey(Word, German, WordClass), QString(score), QString(Mode)};
    if (German)
        Records.append(record);
    else
        Records.prepend(record);
}

int TXUserBase::FindRecord(const QString &Word, bool German, int WordClass) const
{
    const QString key = recordKey(Word, German, WordClass);
    for (int i = 0; i < Records.size(); ++i) {
        const QString &k = Records[i].Key;
        if (k.left(2) == key.left(2) && sameText(k, key))
            return i;
    }
    return -1;
}

namespace {

// Records keep their answers newest first: the oldest are at the end.
void dropOldest(TXUserVoc &record, int count)
{
    const int n = qMax(0, count);
    record.Scores.chop(qMin(n, int(record.Scores.size())));
    record.Modes.chop(qMin(n, int(record.Modes.size())));
}

} // namespace

int TXUserBase::ResetWord(const QString &Word, bool German, int WordClass, int Count)
{
    const int index = FindRecord(Word, German, WordClass);
    if (index < 0)
        return 0;
    TXUserVoc &record = Records[index];
    dropOldest(record, Count);
    return ScoreValue(record.Scores);
}

void TXUserBase::ResetAll(bool OnlyPositive, int Count)
{
    for (TXUserVoc &record : Records)
        if (!OnlyPositive || ScoreValue(record.Scores) >= 1)
            dropOldest(record, Count);
}

void TXUserBase::DeleteUser()
{
    if (!IsLoggedIn())
        return;
    const QString name = UserName;
    const QString quoted = u'"' + name + u'"';
    if (ShowMessageBox(QStringLiteral(u"Benutzer %1 wirklich löschen?").arg(quoted),
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const QString file = UserFileOf(name);
    const QString log = LogFileOf(name);
    QString folder = path::folderOf(file);
    if (folder.endsWith(u'\\'))
        folder.chop(1);
    // Each part that stays is named: a user file left behind would bring the user back.
    QStringList left;
    for (const QString &f : {file, log})
        if (path::fileExists(f) && !path::removeFile(f))
            left.append(QStringLiteral(u"\"%1\" konnte nicht gelöscht werden!").arg(path::display(f)));
    if (path::folderExists(folder) && !path::removeFolder(folder))
        left.append(QStringLiteral(u"\"%1\" konnte nicht gelöscht werden!").arg(path::display(folder)));
    EndSession();
    if (left.isEmpty())
        ShowMessageBox(QStringLiteral(u"Benutzer %1 wurde gelöscht.").arg(quoted), MB_ICONINFORMATION);
    else
        ShowMessageBox(left.join(u'\r'), MB_ICONSTOP);
}

int TXUserBase::WordScore(const QString &Word, bool German, int WordClass)
{
    const int index = FindRecord(Word, German, WordClass);
    return index < 0 ? 0 : ScoreValue(Records[index].Scores);
}

void TXUserBase::RelativeScore(int Index, int &Score, int &Relative) const
{
    if (Index >= 0 && Index < Records.size())
        relativeScore(Records[Index], Score, Relative);
}

void TXUserBase::ComputeStatistics()
{
    Statistics = computeStatistics(Records);
}

void TXUserBase::DrawHistogram(QImage &Bmp, int Which) const
{
    if (Which >= 0 && Which < int(Statistics.histograms.size()))
        drawHistogram(Bmp, Statistics.histograms[Which], int(Records.size()));
}

int TXUserBase::AnswerCount(QChar Mode) const
{
    const int slot = modeSlot(Mode);
    return slot < 0 ? 0 : m_answers[slot];
}

qint64 TXUserBase::LearningSeconds() const
{
    if (!IsLoggedIn())
        return LearningTime;
    return LearningTime + std::max<qint64>(0, LogInTime.secsTo(currentClock().now()));
}

QString TXUserBase::LearningTimeText() const
{
    const qint64 total = LearningSeconds();
    const qint64 hours = total / 3600;
    const qint64 minutes = total / 60 % 60;
    return QString::number(hours) + (hours == 1 ? QStringLiteral(" Stunde ") : QStringLiteral(" Stunden ")) +
           QString::number(minutes) + (minutes == 1 ? QStringLiteral(" Minute") : QStringLiteral(" Minuten"));
}

void qor::saveLearningRecords()
{
    if (!UserBase || !UserBase->IsLoggedIn())
        return;
    try {
        UserBase->SaveRecords();
    } catch (const Error &e) {
        ShowMessageBox(QStringLiteral("Die Ergebnisse von %1 konnten nicht gespeichert werden!\r%2")
                           .arg(UserBase->UserName, e.message()));
        return; // the log is not tried: one message tells the trouble
    }
    // The results are safe even when the log line is not: its message names only the log.
    try {
        UserBase->SaveSessionLog();
    } catch (const Error &e) {
        ShowMessageBox(e.message());
    }
}

void qor::setSuperlearningSettingsHandler(UserSettingsHandler *handler)
{
    superlearningSettings = handler;
}

void qor::setTrainingSettingsHandler(UserSettingsHandler *handler)
{
    trainingSettingsHandler = handler;
}

void qor::setLabSettingsHandler(UserSettingsHandler *handler)
{
    labSettings = handler;
}
