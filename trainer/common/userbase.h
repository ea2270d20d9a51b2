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
// records in memory; the file on disk changes only at log-off, always atomically.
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
    // exist). The stored password is tested with Password, then with up to three prompts. Every
    // failure is told in a message and leaves nobody logged in; a user file that cannot be read
    // stays as it is.
    void LogIn(const QString &Name, const QString &Password);
    // Writes the per-user window values (also for nobody), then the user file and the log line.
    // True when a user file was written. Throws qor::FileError when the user file cannot be written
    // (the user stays logged in, nothing is lost) or, after a complete log-off, when the log line
    // could not be appended.
    bool LogOff();
    bool IsLoggedIn() const override { return !UserName.isEmpty(); }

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

    // --- statistics (page command "stats", the statistics page and the log line) -------------
    void ComputeStatistics();
    // Draws histogram Which (0..3: "absolut", "relativ", "deutsch", "fremd") of the last
    // computation into the picture; without records nothing is drawn.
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
    QString Password;
    QList<TXUserVoc> Records;
    qor::UserStatistics Statistics; // of the last ComputeStatistics
    QDateTime LogInTime;            // date and time of the log-in
    qint64 LearningTime = 0;        // seconds, stored total up to this session

    // N + "_F.qob" in N's folder, and N + "_F_LOG.txt".
    QString UserFileOf(const QString &Name) const;
    QString LogFileOf(const QString &Name) const;

private:
    void EndSession();
    void FailLogIn(const QString &Name, const QString &Reason = {});

    Build m_build;
    std::array<int, 4> m_answers{}; // e, m, v, f
};

// Created by start-up (both programs), freed at shutdown; nullptr before and after, which counts as
// nobody logged in.
extern TXUserBase *UserBase;

namespace qor {

// The trainer's training settings follow the logged-in user: each log-in loads the new user's
// (after the per-user values, before the Superlearning settings), the log-off saves them when
// modified while the user is still logged in, so that they reach that user's qor_F.ini. The
// trainer's library installs the handler; the editor has none.
class TrainingSettingsHandler
{
public:
    virtual ~TrainingSettingsHandler() = default;
    virtual void loadUserSettings() = 0;
    virtual void saveUserSettings() = 0;
};
void setTrainingSettingsHandler(TrainingSettingsHandler *handler); // nullptr: none

} // namespace qor

namespace qor {

// The trainer's Superlearning settings follow the logged-in user: each log-in loads the new
// user's, the log-off saves them when modified (before the user file). The trainer installs the
// handler; the editor has none, and then neither happens.
class SuperlearningSettingsHandler
{
public:
    virtual ~SuperlearningSettingsHandler() = default;
    virtual void loadUserSettings() = 0;
    virtual void saveUserSettings() = 0;
};
void setSuperlearningSettingsHandler(SuperlearningSettingsHandler *handler); // nullptr: none

} // namespace qor
