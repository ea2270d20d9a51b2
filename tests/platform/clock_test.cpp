/*
 * Checks the integer scaling, the random generator and the replaceable clock. The fakes take over
 * the global services while they are in scope, and the system clock answers again afterwards.
 */
#include "platform/clock.h"
#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>
#include <set>

using namespace qor;

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    // 10 * 96 / 72 = 13.33 gives 13, and 7 * 2 / -4 = -3.5 gives -4. The product may exceed 32
    // bits as long as the quotient fits: 4000000000 / 4 is fine, but 6000000000 gives -1, as does
    // a zero divisor.
    struct Case
    {
        int a, b, c, result;
    } cases[] = {
        {10, 96, 72, 13},
        {9, 96, 72, 12},
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {5, 1, 3, 2},
        {1, 1, 3, 0},
        {1, -1, 2, -1},
        {7, 2, -4, -4},
        {5, 5, 0, -1},
        {0, 5, 7, 0},
        {2000000000, 2, 4, 1000000000},
        {2000000000, 3, 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "*" << c.b << "/" << c.c);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result);
    }
}

TEST(Random, SeededSequenceIsFixedAndInRange)
{
    LcgRandom r;
    r.seed(42);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(r.next(100));
    r.seed(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.next(100), first[size_t(i)]);

    r.seed(1);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int v = r.next(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        seen.insert(v);
        double d = r.nextReal();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(r.next(0), 0);
    EXPECT_EQ(r.next(-3), 0);
}

TEST(Clock, ServicesCanBeReplaced)
{
    {
        test::FakeClock fake(5000);
        test::SeededRandom seeded(7);
        EXPECT_EQ(timeGetTime(), 5000u);
        currentClock().sleep(250);
        EXPECT_EQ(timeGetTime(), 5250u);
        LcgRandom same;
        same.seed(7);
        EXPECT_EQ(random(1000), same.next(1000));
    }
    quint32 a = timeGetTime();
    currentClock().sleep(5);
    // The unsigned difference stays right even if the millisecond counter wraps between the two
    // readings.
    EXPECT_GE(quint32(timeGetTime() - a), 5u) << "the system clock is back";
}
