#include "coursedata/bibliothek.h"

#include "coursedata/currentuser.h"
#include "platform/clock.h"

TBibliothek *Bibliothek = nullptr;

TBibliothek::TBibliothek()
{
    Items.clear();
    Items.append(Vorlage2);
}

TBibliothek::~TBibliothek()
{
    Clear(false);
}

QString TBibliothek::WordPrefix(const TVokabel &)
{
    return QString();
}

void TBibliothek::UpdateScores()
{
    AverageScore = 0;
    qor::CurrentUser *user = qor::currentUser();
    if (!user || !user->IsLoggedIn())
        return;
    const int count = VocCount(false);
    qint64 sum = 0;
    for (int i = 0; i < count; ++i) {
        TVokabel &v = Items[i];
        v.Score = user->WordScore(v.Vokabel, v.Deutsch, v.Wortart);
        sum += v.Score;
    }
    if (count > 0)
        AverageScore = MulDiv(int(sum), 1, count);
}
