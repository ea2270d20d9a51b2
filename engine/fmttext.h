#pragma once

#include <QString>
#include <QtGlobal>
#include <climits>
#include <vector>

// The parsed page: a list of formatted runs, each a word, a blank or an object position (line break,
// paragraph, box, check box, picture) with a full copy of the text format in effect where it stood.
// Tags write the format, layout and painting read the runs.

// Colour markers a format may carry instead of a colour; the page resolves them when it draws.
constexpr int kPageTextColor = INT_MAX;        // the page's text colour (ColorTXT)
constexpr int kPageLinkColor = 0x5FFFFFFF;     // the page's link colour
constexpr int kPaletteIndexColor = 0x01000000; // plus n: a palette-index colour
constexpr int kHoverColorMarker = 0x0A000000;  // plus a colour: IMG FCOLOR instead of a hover picture

// Style bits of the font part.
enum FontStyleBit : quint8 { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

// The font part of the format: several tags save and restore it as one block.
struct FontPart
{
    quint8 Style = 0;
    QString Name = QStringLiteral("Times New Roman"); // at most 40 characters
    int Size = 3;                                     // 1 to 7 HTML sizes, larger: cell height in pixels
    int Color = kPageTextColor;
    int LinkColor = -1; // colour of following links; -1 none
    int BkColor = 0;    // background of opaque text
    bool Transparent = true;
    int FlashColor = -1; // hover colour of links; -1 none
    bool Popup = false;  // run of a hot spot or hint-only link (drawn underlined)
    quint8 Charset = 0;

    bool operator==(const FontPart &) const = default;
};

constexpr int kMaxFontNameLength = 40;

// The text format record; every new page starts from the default values below.
struct tHTML_format
{
    int TagCounter = -1; // incremented for every tag: equal counters mean no tag between
    int XPos = 0;        // X position of a text run (X tag)
    int BoxIndex = -1;
    int CheckBoxIndex = 0;
    int BoxLeft = 8;
    int BoxTop = -1;   // top of a box run's box; -2: second-column line
    int BoxWidth = -1; // -1: the page's width
    int CheckSize = 0;
    int CheckGap = 0;
    int LineSpace = 1;
    quint8 Align = 0; // 0 left, 1 centre, 2 right, 3 block
    FontPart Font;
    int LinkIndex = -1;
    bool Flash = false;
    bool Focus = false;
    int Tracking = 0;
    int Reserved = -1;
    int ExerciseIndex = -1; // typed-answer field index, or 255 + drag-hole index
    bool Pre = false;
    int WordGroup = -1;
    int PictureIndex = -1;
    int Radius = 0;
    int Alpha = 0;
    quint8 Mode = 0;
    int ModeColor = 0;
    int HoverPicture = -1; // hover picture, or FCOLOR colour + kHoverColorMarker
    int Scale = 100;
    int Base = 0;
    quint8 ImgAlign = 0; // 0 none, 1 centre, 2 right, 3 top, 4 middle, 5 bottom, 6 outside the line height
    QString Alt;
    QString MapName;

    bool operator==(const tHTML_format &) const = default;
};

// Run kinds.
enum RunKind : quint8 {
    rkText = 0,
    rkBlank = 1,
    rkLineBreak = 2,
    rkParagraph = 3,
    rkBox = 4,
    rkCheckBox = 5,
    rkPicture = 6,
};

// One formatted run with its own copy of the format, and the layout's results.
class TXText
{
public:
    TXText() = default;
    // With Decode, the first character entity of a non-empty text is decoded.
    TXText(const tHTML_format &Format, bool Decode, const QString &Text);

    int Tag = 0;
    QString Text;
    quint8 Kind = rkText;
    tHTML_format Format;
    int Width = 0;
    int Height = 0;
    int Ascent = 0;
    int Descent = 0;
    int GroupWidth = 0;
    int X = 0;
    int Y = 0; // the baseline
};

// The runs of a page, in order.
class tFormatted_text_list
{
public:
    // Appends a run with empty text, a copy of the format and the kind; answers its index.
    int AddRun(const tHTML_format &Format, quint8 Kind);
    int Add(TXText Run);
    void Clear() { m_runs.clear(); }

    int Count() const { return int(m_runs.size()); }
    bool IsEmpty() const { return m_runs.empty(); }
    TXText &operator[](int i) { return m_runs[size_t(i)]; }
    const TXText &operator[](int i) const { return m_runs[size_t(i)]; }
    TXText &Last() { return m_runs.back(); }
    const TXText &Last() const { return m_runs.back(); }
    auto begin() { return m_runs.begin(); }
    auto end() { return m_runs.end(); }
    auto begin() const { return m_runs.begin(); }
    auto end() const { return m_runs.end(); }

private:
    std::vector<TXText> m_runs;
};

// Only the first "&" of the text counts: the name runs to the next ";" (or the end of the text) and
// the entity is replaced by its character.
QString DecodeFirstEntity(const QString &Text);
// amp, lt, gt, quot and the Latin-1 names nbsp to yuml (characters 160 to 255), compared exactly;
// "nil" and unknown names give an empty text.
QString DecodeEntityName(const QString &Name);
