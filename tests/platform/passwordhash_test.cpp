#include "platform/clock.h"
#include "platform/passwordhash.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// The test main lowers the cost of new hashes; these tests set their own and put it back.
class ScopedCost
{
public:
    explicit ScopedCost(password::Cost cost) { password::setCost(cost); }
    ~ScopedCost() { password::setCost({1, 8 * 1024}); }
};

} // namespace

TEST(PasswordHash, AHashVerifiesItsPasswordOnly)
{
    const QString stored = password::hash(QStringLiteral(u"neu123"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("neu123")));
    EXPECT_TRUE(password::isHash(stored));

    struct Case
    {
        const char *name;
        QString given;
        bool right;
    };
    const Case cases[] = {
        {"the password", QStringLiteral(u"neu123"), true},
        {"another case", QStringLiteral(u"Neu123"), false},
        {"one letter more", QStringLiteral(u"neu1234"), false},
        {"empty", QString(), false},
        {"the hash itself", stored, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(password::verify(stored, c.given), c.right);
    }
    // Letters beyond ASCII are hashed as what they are.
    EXPECT_TRUE(password::verify(password::hash(QStringLiteral(u"Jürgen€")), QStringLiteral(u"Jürgen€")));
    EXPECT_FALSE(password::verify(password::hash(QStringLiteral(u"Jürgen€")), QStringLiteral(u"Jurgen€")));
}

// The salt comes from the system's source: a program random service that repeats itself (seeded
// alike, as start-up seeds it from the clock and tests script it) still gives two different hashes.
TEST(PasswordHash, EveryHashHasItsOwnSalt)
{
    LcgRandom repeating;
    setRandomSource(&repeating);
    repeating.seed(7);
    const QString first = password::hash(QStringLiteral("geheim"));
    repeating.seed(7);
    const QString second = password::hash(QStringLiteral("geheim"));
    setRandomSource(nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(password::verify(first, QStringLiteral("geheim")));
    EXPECT_TRUE(password::verify(second, QStringLiteral("geheim")));
}

// The cost is kept with each hash: older hashes verify after the cost grew and are then made anew.
TEST(PasswordHash, TheCostTravelsWithTheHash)
{
    const QString cheap = password::hash(QStringLiteral("geheim"));
    EXPECT_FALSE(password::needsRehash(cheap));
    {
        ScopedCost higher({2, 16 * 1024});
        EXPECT_TRUE(password::needsRehash(cheap));
        EXPECT_TRUE(password::verify(cheap, QStringLiteral("geheim")));
        const QString dear = password::hash(QStringLiteral("geheim"));
        EXPECT_TRUE(dear.startsWith(QStringLiteral("$argon2id$v=19$m=16,t=2,p=1$"))) << dear.toStdString();
        EXPECT_FALSE(password::needsRehash(dear));
    }
    EXPECT_EQ(password::defaultCost().operations, 2u);
    EXPECT_EQ(password::defaultCost().memoryBytes, 64u * 1024 * 1024);
}

// A hash comes from a file anybody may change: one that is damaged or asks for an absurd cost lets
// nobody in, and is not waited for.
TEST(PasswordHash, ADamagedOrAbsurdHashLetsNobodyIn)
{
    const QString sound = password::hash(QStringLiteral("geheim"));
    const qsizetype saltStart = sound.indexOf(QStringLiteral("p=1$")) + 4;
    QString otherHash = sound;
    otherHash[otherHash.size() - 2] = otherHash[otherHash.size() - 2] == u'A' ? u'B' : u'A';
    struct Case
    {
        const char *name;
        QString stored;
    };
    const Case cases[] = {
        {"cut short", sound.left(sound.size() - 10)},
        {"another hash of the same cost", otherHash},
        {"no salt", sound.left(saltStart) + QStringLiteral("$")},
        {"a terabyte of memory",
         QString(sound).replace(QStringLiteral("m=8,"), QStringLiteral("m=1073741824,"))},
        {"a million passes", QString(sound).replace(QStringLiteral("t=1,"), QStringLiteral("t=1000000,"))},
        {"another algorithm", QString(sound).replace(QStringLiteral("argon2id"), QStringLiteral("argon2i"))},
        {"only the tag", QStringLiteral("$argon2id$")},
        {"too long", sound + QString(200, u'A')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(password::verify(c.stored, QStringLiteral("geheim")));
        if (c.stored != otherHash)
            EXPECT_TRUE(password::needsRehash(c.stored));
    }
}

TEST(PasswordHash, PlainSecretsAreComparedWhole)
{
    struct Case
    {
        const char *name;
        QString a, b;
        bool same;
    };
    const Case cases[] = {
        {"equal", QStringLiteral("geheim"), QStringLiteral("geheim"), true},
        {"both empty", QString(), QString(), true},
        {"a prefix", QStringLiteral("geheim"), QStringLiteral("geh"), false},
        {"empty against text", QString(), QStringLiteral("x"), false},
        {"another case", QStringLiteral("Geheim"), QStringLiteral("geheim"), false},
        {"umlaut", QStringLiteral(u"Jürgen"), QStringLiteral(u"Jürgen"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(password::sameSecret(c.a, c.b), c.same);
    }
}
