#pragma once

#include "platform/cp1252.h"
#include "platform/passwordhash.h"
#include "platform/screen.h"
#include "platform/zlibstream.h"
#include "tests/support/fake_clock.h"
#include "tests/trainer/settings_fixture.h"
#include "trainer/common/userbase.h"
#include "trainer/common/userfile.h"

namespace qor::test {

// A program folder with its user folder "prog\Benutzer\", a settings store, scripted message boxes
// and user dialogs, and a clock standing at 15.01.2026 10:00:00. UserBase is freed at the end.
class UserFixture : public SettingsFixture
{
public:
    UserFixture() = default;
    ~UserFixture()
    {
        delete UserBase;
        UserBase = nullptr;
    }

    // A new user base in the global, as start-up makes it.
    TXUserBase &makeUserBase(TXUserBase::Build build = TXUserBase::Build::Trainer)
    {
        delete UserBase;
        UserBase = new TXUserBase(build);
        return *UserBase;
    }

    static QString userFile(const QString &name)
    {
        return QStringLiteral("prog/Benutzer/%1/%1_F.qob").arg(name);
    }
    static QString logFile(const QString &name)
    {
        return QStringLiteral("prog/Benutzer/%1/%1_F_LOG.txt").arg(name);
    }

    // A user file from its text, "|" standing for NUL.
    void writeUser(const QString &name, const QString &text) const
    {
        QByteArray bytes = toCp1252(text);
        bytes.replace('|', '\0');
        tmp.write(userFile(name), zlib::deflate(bytes));
    }
    // The inflated text of a user file, NUL shown as "|". A password hash in the identity shows as
    // "{Password}" when it is the hash of Password, else as "{?}".
    QString readUser(const QString &name, const QString &password = {}) const
    {
        QByteArray bytes = zlib::inflate(tmp.read(userFile(name)));
        bytes.replace('\0', '|');
        QString text = fromCp1252(bytes);
        const qsizetype colon = text.indexOf(u':'), end = text.indexOf(u'|');
        if (colon >= 0 && end > colon) {
            const QString credential = text.sliced(colon + 1, end - colon - 1);
            if (password::isHash(credential))
                text.replace(
                    colon + 1, credential.size(),
                    u'{' + (password::verify(credential, password) ? password : QStringLiteral("?")) + u'}');
        }
        return text;
    }
    QString readLog(const QString &name) const { return fromCp1252(tmp.read(logFile(name))); }

    FakeClock clock;
};

// An installed course on a screen that passes the start-up checks, started as the program would be.
class StartFixture : public UserFixture
{
public:
    StartFixture()
    {
        setScreenMetrics(ScreenMetrics{1024, 768, 32});
        installCourse();
    }
    ~StartFixture() { setScreenMetrics(std::nullopt); }

    // The program file in a folder below the fixture root (the program folder "prog" unless named).
    bool start(const QString &folder = QStringLiteral("prog"))
    {
        return startProgramFrom(tmp.path(folder + QStringLiteral(u"\\qor_f")));
    }
    static QString superKey(const QString &user)
    {
        return userRegistryKeyOf(user) + QStringLiteral(u"\\Super");
    }
};

} // namespace qor::test
