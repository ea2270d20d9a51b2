#include "platform/fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace qor;

TEST(Fonts, AvailableFamiliesAndMetricCompatibleSubstitutes)
{
    struct Case
    {
        const char *name;
        bool available;
    } cases[] = {
        {"Arial", true},          {"arial", true},           {"Times New Roman", true},
        {"Courier New", true},    {"Liberation Sans", true}, {"DejaVu Sans", true},
        {"Comic Sans MS", false}, {"NoSuchFont", false},     {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FontAvailable(QString::fromUtf8(c.name)), c.available);
    }
    EXPECT_TRUE(screenFontNames().contains(QStringLiteral("Liberation Serif")));
}

TEST(Fonts, PixelSizesAtNinetySixDpi)
{
    EXPECT_EQ(pointsToPixels(12), 16);
    EXPECT_EQ(pointsToPixels(10), 13);
    EXPECT_EQ(pointsToPixels(9), 12);
    EXPECT_EQ(pointFont(QStringLiteral("Arial"), 12).pixelSize(), 16);

    QFont arial = gdiFont(QStringLiteral("Arial"), -20, true);
    EXPECT_EQ(arial.pixelSize(), 20) << "a negative height is the character height";
    EXPECT_TRUE(arial.bold());
    EXPECT_EQ(QFontInfo(arial).family(), QStringLiteral("Liberation Sans"));

    QFont cell = gdiFont(QStringLiteral("Times New Roman"), 30);
    QFontMetrics m(cell);
    EXPECT_NEAR(m.ascent() + m.descent(), 30, 1) << "a positive height is the cell height";
    EXPECT_LT(cell.pixelSize(), 30);
}
