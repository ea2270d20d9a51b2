#pragma once

#include <QString>

// Who is logged in, as the course data need to know it (a library's scores). The user base of the
// trainer implements it and installs itself while it exists; with nothing installed nobody is
// logged in, as with a nil user base.
namespace qor {

class CurrentUser
{
public:
    virtual ~CurrentUser() = default;
    virtual bool IsLoggedIn() const = 0;
    // The logged-in user's score of a word, -100..100; 0 without a record.
    virtual int WordScore(const QString &Word, bool German, int WordClass) = 0;
};

// The installed user base, or nullptr.
CurrentUser *currentUser();
void setCurrentUser(CurrentUser *user);
// True when a user base is installed and somebody is logged in.
bool isLoggedIn();

} // namespace qor
