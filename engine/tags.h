#pragma once

#include "engine/fmttext.h"
#include "engine/parser.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class PageDocument;

// One tag being handled: the page, the scanner positioned after the tag's name, the tag format the
// handler changes, and what the tag hands back to the tokenizer.
struct TagCall
{
    PageDocument &Page;
    TParser &Parser;
    tHTML_format &Format;
    QString Name;          // upper-cased
    QString Argument;      // the name after a prefix entry's prefix (X5, H1, +STYLE)
    QString PictureSource; // IMG: a picture run follows
    int XPosition = 0;     // X: the pending X position of the next text run
    QString Generated;     // markup parsed right after the tag (MULTIPLE)
};

using TagHandler = std::function<void(TagCall &)>;

// Font parts that opening tags save and their closing tags restore in part. One slot per purpose,
// not a stack: a nested opening overwrites its slot.
struct FontSlots
{
    FontPart Emphasis;   // EM, SATZ (nothing restores it; sentence parts are drawn in it)
    FontPart Heading;    // H1..H6 for /H1../H6: Size, Style
    FontPart Link;       // A, EDIT, INPUT for /A: Color, Style
    FontPart Typewriter; // TT for /TT: Name
    FontPart Font;       // FONT and BOX with hover colours for /FONT: Size, Color, Name
    FontPart Pre;        // PRE for /PRE: Name, Size
};

struct TagEntry
{
    QString Name;
    bool Prefix = false;           // the name only has to begin with it
    bool EvenWhenSkipping = false; // acted upon while an IF hides the text
    TagHandler Handler;            // none: the tag does nothing
};

// The tag names in the order the dispatcher tests them; the first entry that matches decides.
const std::vector<TagEntry> &DefaultTagTable();
// Whether a name as written matches the entry once in capitals (UpperCase), without making a copy.
bool TagMatches(const TagEntry &Entry, QStringView Name);

// The entries of a table grouped by the first character of their names, in table order: a tag
// name is compared with the few entries that can match it instead of with every one.
class TagIndex
{
public:
    explicit TagIndex(const std::vector<TagEntry> &Table);
    // The entry a name (not empty; compared in capitals) matches first in table order; -1 when none.
    int Find(QStringView Name) const;
    // Entries before this one are acted upon while an IF hides the text.
    int SkippingEntries() const { return m_skippingEntries; }
    const std::vector<TagEntry> &Table() const { return m_table; }

private:
    // An entry as the index compares it: names of another length are passed over without a look
    // at their characters.
    struct Candidate
    {
        int Index;
        qsizetype Size;
        bool Prefix;
        const QChar *Name; // the entry's name, which the table keeps
    };
    const std::vector<TagEntry> &m_table;
    std::array<std::vector<Candidate>, 129> m_byFirst; // ASCII characters; 128: any other
    int m_skippingEntries = 0;
};

// The index of DefaultTagTable(), made once.
const TagIndex &DefaultTagIndex();

// Handlers of the tags built so far.
// Page properties, variables, aliases, colours, includes and conditions (tags_page.cpp).
void TagTitle(TagCall &Call);
void TagEndTitle(TagCall &Call);
void TagParagraph(TagCall &Call);
void TagLineBreak(TagCall &Call);
void TagBody(TagCall &Call);
void TagColors(TagCall &Call);
void TagDefine(TagCall &Call);
void TagAlias(TagCall &Call);
void TagInclude(TagCall &Call);
void TagIf(TagCall &Call);
void TagElse(TagCall &Call);
void TagEndIf(TagCall &Call);
// Text formats (tags_text.cpp).
void TagBold(TagCall &Call);
void TagEndBold(TagCall &Call);
void TagItalic(TagCall &Call);
void TagEndItalic(TagCall &Call);
void TagUnderline(TagCall &Call);
void TagEndUnderline(TagCall &Call);
void TagEmphasis(TagCall &Call);
void TagEndEmphasis(TagCall &Call);
void TagInverse(TagCall &Call);
void TagEndInverse(TagCall &Call);
void TagClear(TagCall &Call);
void TagCenter(TagCall &Call);
void TagEndCenter(TagCall &Call);
void TagRight(TagCall &Call);
void TagBlock(TagCall &Call);
void TagTypewriter(TagCall &Call);
void TagEndTypewriter(TagCall &Call);
void TagPre(TagCall &Call);
void TagEndPre(TagCall &Call);
void TagWordGroup(TagCall &Call);
void TagEndWordGroup(TagCall &Call);
void TagHeading(TagCall &Call);    // prefix H: H1..H6
void TagEndHeading(TagCall &Call); // prefix /H: /H1../H6
void TagXPosition(TagCall &Call);  // prefix X: X5, X!50, X-120
void TagFont(TagCall &Call);
void TagEndFont(TagCall &Call);
void TagApplyStyle(TagCall &Call); // prefix +: +NAME
// Links and image maps (tags_link.cpp).
void TagA(TagCall &Call);
void TagEndA(TagCall &Call);
void TagOnClick(TagCall &Call);
void TagMap(TagCall &Call);
void TagArea(TagCall &Call);
// Shapes (tags_shape.cpp).
void TagBox(TagCall &Call);
void TagEllipse(TagCall &Call);
// Pictures (tags_picture.cpp).
void TagImg(TagCall &Call);
// Exercises (tags_exercise.cpp).
void TagKlotz(TagCall &Call);
void TagSatz(TagCall &Call);
void TagMultiple(TagCall &Call);
void TagCheckBox(TagCall &Call);
void TagInput(TagCall &Call);
void TagEdit(TagCall &Call);
void TagButton(TagCall &Call);
void TagRecorder(TagCall &Call);
// The exercise attributes of A: GAP makes a typed-answer field (Field: its index) and answers whether
// the tag's attributes go on; DRAG makes a drag hole; NOBORDER takes the gap's field its border.
bool ReadGap(TagCall &Call, int &Field);
void ReadDragHole(TagCall &Call);
void RemoveGapBorder(TagCall &Call, int Field);
