/*
 * Checks which installed face stands in for a stored Windows font name, and how points and GDI
 * heights become pixels. FontAvailable, FontFace and pointFont have to agree on a name, and
 * QFontInfo tells which face Qt really found rather than which one was asked for. The expected
 * families must therefore be available where the tests run.
 */
#include "platform/fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QSet>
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

// What a font chooser shows for a stored name: the face that draws it.
TEST(Fonts, TheFaceThatDrawsAName)
{
    struct Case
    {
        const char *name;
        const char *face; // without a foundry; empty: none
    } cases[] = {
        {"Liberation Sans", "Liberation Sans"},
        {"liberation sans", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Impact", "PT Sans Narrow"},
        {"Georgia", "C059"},
        {"Andale Mono", "DejaVu Sans Mono"},
        {"NoSuchFont", ""},
        {"", ""},
    };
    const QStringList listed = screenFontNames();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString face = FontFace(QString::fromUtf8(c.name));
        EXPECT_EQ(face.section(QStringLiteral(" ["), 0, 0), QString::fromUtf8(c.face));
        if (!face.isEmpty()) {
            // The uncut name is looked up, with its foundry if it has one, because the entries of
            // the list are compared as a whole.
            EXPECT_TRUE(listed.contains(face)) << "a font chooser can select it";
        }
    }
}

// Every face the course and its games name is drawn in a face of its own, never in the fallback.
TEST(Fonts, EveryNamedFaceHasALookAlike)
{
    struct Case
    {
        const char *name;
        const char *family;
        int weight;
    } cases[] = {
        {"Arial", "Liberation Sans", QFont::Normal},
        {"times new roman", "Liberation Serif", QFont::Normal},
        {"Courier new", "Liberation Mono", QFont::Normal},
        {"Verdana", "DejaVu Sans", QFont::Normal},
        {"Impact", "PT Sans Narrow", QFont::Bold},
        {"Georgia", "C059", QFont::Normal},
        {"Arial Black", "Lato", QFont::Black},
        {"Andale Mono", "DejaVu Sans Mono", QFont::Normal},
        {"Lucida Console", "Go Mono", QFont::Normal},
        {"Garamond", "EB Garamond", QFont::Normal},
        {"MS Sans Serif", "Liberation Sans", QFont::Normal},
    };
    QSet<QString> faces;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_TRUE(FontAvailable(name));
        const QFontInfo info(pointFont(name, 36));
        // Without the foundry that a family made by several carries: "C059 [UKWN]".
        EXPECT_EQ(info.family().section(QStringLiteral(" ["), 0, 0), QString::fromUtf8(c.family));
        EXPECT_EQ(info.weight(), c.weight);
        // Family and weight together form the key. The eleven rows give ten keys, since Arial and
        // MS Sans Serif both become Liberation Sans in normal weight.
        faces.insert(info.family() + QString::number(info.weight()));
    }
    EXPECT_EQ(faces.size(), 10) << "the ten faces of the games differ (MS Sans Serif shares Arial's)";
    // A face's bold style stays bold; a heavy stand-in never gets lighter.
    EXPECT_EQ(QFontInfo(pointFont(QStringLiteral("Impact"), 36, true)).weight(), QFont::Bold);
    EXPECT_EQ(QFontInfo(pointFont(QStringLiteral("Verdana"), 36, true)).weight(), QFont::Bold);
}

TEST(Fonts, PixelSizesAtNinetySixDpi)
{
    // Pixels are points * 96 / 72, rounded: 12 gives 16, 10 gives 13.33 and so 13, and 9 gives 12.
    EXPECT_EQ(pointsToPixels(12), 16);
    EXPECT_EQ(pointsToPixels(10), 13);
    EXPECT_EQ(pointsToPixels(9), 12);
    EXPECT_EQ(pointFont(QStringLiteral("Arial"), 12).pixelSize(), 16);

    QFont arial = gdiFont(QStringLiteral("Arial"), -20, true);
    EXPECT_EQ(arial.pixelSize(), 20) << "a negative height is the character height";
    EXPECT_TRUE(arial.bold());
    EXPECT_EQ(QFontInfo(arial).family(), QStringLiteral("Liberation Sans"));

    // The cell spans ascent and descent, which together are more than the character height, so the
    // pixel size must come out below 30. The tolerance of 1 takes up the rounding to whole pixels.
    QFont cell = gdiFont(QStringLiteral("Times New Roman"), 30);
    QFontMetrics m(cell);
    EXPECT_NEAR(m.ascent() + m.descent(), 30, 1) << "a positive height is the cell height";
    EXPECT_LT(cell.pixelSize(), 30);
}
