/*
 * Keeps one unlocked, unowned pointer; clear it with nullptr before the installed user is
 * destroyed.
 */
#include "coursedata/currentuser.h"

namespace qor {

namespace {
CurrentUser *g_user = nullptr;
}

CurrentUser *currentUser()
{
    return g_user;
}

void setCurrentUser(CurrentUser *user)
{
    g_user = user;
}

bool isLoggedIn()
{
    return g_user && g_user->IsLoggedIn();
}

} // namespace qor
