/*
 * Holds a pointer to the one installed word supply and passes requests for the next pair or item
 * on to it, answering false when none is set.
 */
#include "coursedata/superlearningsupply.h"

namespace qor {

namespace {
// Not owned: setting another supply or nullptr deletes nothing.
SuperlearningSupply *g_supply = nullptr;
}

SuperlearningSupply *superlearningSupply()
{
    return g_supply;
}

void setSuperlearningSupply(SuperlearningSupply *supply)
{
    g_supply = supply;
}

} // namespace qor

bool NextSuperlearningPair(QString &Word, QString &Meaning, QString &Recording)
{
    if (qor::SuperlearningSupply *supply = qor::superlearningSupply())
        return supply->NextSuperlearningPair(Word, Meaning, Recording);
    // Clears what the caller's strings held from an earlier call.
    Word.clear();
    Meaning.clear();
    Recording.clear();
    return false;
}

bool NextSuperlearningItem(QString &Text, QString &Recording)
{
    if (qor::SuperlearningSupply *supply = qor::superlearningSupply())
        return supply->NextSuperlearningItem(Text, Recording);
    Text.clear();
    Recording.clear();
    return false;
}
