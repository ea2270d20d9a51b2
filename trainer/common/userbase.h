#pragma once

#include "coursedata/currentuser.h"
#include "trainer/common/learningrecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class QImage;

// The learners of the installation: each has a folder below the user folder with a compressed user
// file (name, password, learning time and the per-word learning records) and a session log. One
// instance, the global UserBase, lists them, logs one in and out and keeps the logged-in user's
// records in memory. The file is written, always atomically, at log-in (so that the password's hash
// is on disk from the start, and an older file's plain password leaves it), after each finished round or game
// (SaveRecords) and at log-off: a crash or a kill loses at most what came after the last of these.
class TXUserBase : public qor::CurrentUser
{
public:
    // The editor's build reads no per-user window values at log-in and writes neither them nor a
    // log line at log-off.
    enum class Build { Trainer, Editor };

    // Fixes the user folder (UserDir, else ProgramDir + "Benutzer\"), scans it and installs itself
    // as the course data's current user.
    explicit TXUserBase(Build build = Build::Trainer);
    // Does not log off: the owner calls LogOff first.
    ~TXUserBase() override;

    TXUserBase(const TXUserBase &) = delete;
    TXUserBase &operator=(const TXUserBase &) = delete;

    // --- users and sessions -----------------------------------------------------------------
    // Rebuilds UserNames from the files "<name>_F.qob" below the user folder.
    void ScanUsers();
    // Logs a user in, creating the user when there is no file yet (asking first when others
    // exist, unless the learner already agreed to a new user). The stored password is tested with
    // Password, then with up to three prompts. Every failure is told in a message and leaves nobody
    // logged in; a user file that cannot be read stays as it is.
    void LogIn(const QString &Name, const QString &Password, bool NewUserAgreed = false);
    // Writes the per-user window values (also for nobody), then the user file and the log line.
    // True when a user file was written. Throws qor::FileError when the user file cannot be written
    // (the user stays logged in, nothing is lost) or, after a complete log-off, when the log line
    // could not be appended.
    bool LogOff();
    bool IsLoggedIn() const override { return !UserName.isEmpty(); }
    // Writes the logged-in user's file as the log-off would (credential, the learning time up to now,
    // the records) without ending the session. Nothing while nobody is logged in. Throws
    // qor::FileError; the records stay in memory for the next save.
    void SaveRecords();
    // Writes the session's log line as it stands now (trainer only; nothing while nobody is logged
    // in): the first time appended, later in place of the line written before, so that a kill
    // leaves the session in the log and the log still holds one line a session. Throws
    // qor::FileError; the log then stays as it was.
    void SaveSessionLog();

    // --- page commands "newusr", "chusr", "chpw" (dialogs through qor::userDialogs()) --------
    void NewUser();
    void ChooseUser();
    void ChangePassword();

    // --- learning records -------------------------------------------------------------------
    // Records one answer of the logged-in user (nothing while nobody is logged in); Mode is the
    // way of asking: "e", "m", "f" or "v".
    void RecordResult(const QString &Word, bool German, int WordClass, int Points, QChar Mode);
    // Index in Records, or -1.
    int FindRecord(const QString &Word, bool German, int WordClass) const;
    // The word's score -100..100; 0 without a record.
    int WordScore(const QString &Word, bool German, int WordClass) override;
    static int ScoreValue(const QString &Scores) { return qor::scoreValue(Scores); }
    static int ModeWeight(const QString &Modes) { return qor::modeWeight(Modes); }
    // Score and relative score of a record; an index past the end leaves both unchanged.
    void RelativeScore(int Index, int &Score, int &Relative) const;
    void ClearRecords() { Records.clear(); }

    // --- the editor's resets and deletion ----------------------------------------------------
    // Drops the Count oldest answers of the word's record (5 and more: all) and answers the score
    // of what is left; 0 without a record.
    int ResetWord(const QString &Word, bool German, int WordClass, int Count);
    // The same for every record, or with OnlyPositive for the records whose score is at least 1.
    void ResetAll(bool OnlyPositive, int Count);
    // After asking: deletes the logged-in user's file, log file and folder, and tells either that
    // the user was deleted or each of them that could not be. Ends logged off without saving.
    // Nothing while nobody is logged in.
    void DeleteUser();

    // --- statistics (page command "stats", the statistics page and the log line) -------------
    void ComputeStatistics();
    // Draws histogram Which (0..3: "absolut", "relativ", "deutsch", "fremd") of the last
    // computation into the picture; without records only its two halves, with no bar.
    void DrawHistogram(QImage &Bmp, int Which) const;
    // Answers given since the log-in by mode letter "e", "m", "v", "f" (0 for others).
    int AnswerCount(QChar Mode) const;
    // The learning time including the running session, in seconds.
    qint64 LearningSeconds() const;
    // The page text of the learning time: "25 Stunden 0 Minuten", "1 Stunde 1 Minute".
    QString LearningTimeText() const;

    QStringList UserNames;
    const QString UserFolder; // with a trailing backslash
    QString UserName;         // empty: nobody logged in
    QString UserFile;
    // What the user file keeps of the password: empty for none, else its hash (never the password).
    QString Credential;
    QList<TXUserVoc> Records;
    qor::UserStatistics Statistics; // of the last ComputeStatistics
    QDateTime LogInTime;            // date and time of the log-in
    qint64 LearningTime = 0;        // seconds, stored total up to this session

    // N + "_F.qob" in N's folder, and N + "_F_LOG.txt".
    QString UserFileOf(const QString &Name) const;
    QString LogFileOf(const QString &Name) const;

private:
    void EndSession();
    void WriteUserFile(qint64 LearningSeconds) const;
    void WriteSessionLog(qint64 Seconds);
    void FailLogIn(const QString &Name, const QString &Reason = {});

    Build m_build;
    std::array<int, 4> m_answers{}; // e, m, v, f
    qint64 m_logStart = -1;         // the log's length before this session's line; -1: none yet
};

// Created by start-up (both programs), freed at shutdown; nullptr before and after, which counts as
// nobody logged in.
extern TXUserBase *UserBase;

namespace qor {

// After a finished round or game: saves the logged-in user's file (TXUserBase::SaveRecords) and
// the session's log line, and tells a failure; the records stay in memory for the next save.
// Nothing without a user base.
void saveLearningRecords();

// Settings that follow the logged-in user: each log-in loads the new user's, each log-off saves
// them while that user is still logged in, so that they reach that user's files and key. The
// trainer installs the handlers; the editor has none, and then neither happens.
class UserSettingsHandler
{
public:
    virtual ~UserSettingsHandler() = default;
    virtual void loadUserSettings() = 0;
    virtual void saveUserSettings() = 0;
};

// The training settings: loaded after the per-user values, saved when modified. The trainer's
// library installs the handler.
void setTrainingSettingsHandler(UserSettingsHandler *handler); // nullptr: none
// The Superlearning settings: loaded after the training settings, saved when modified before the
// user file.
void setSuperlearningSettingsHandler(UserSettingsHandler *handler); // nullptr: none
// The language lab's switches: loaded with the other per-user values, saved first at log-off, and
// for a session without log-in (under "Anonym") when somebody logs in. The lab installs it.
void setLabSettingsHandler(UserSettingsHandler *handler); // nullptr: none

} // namespace qor
