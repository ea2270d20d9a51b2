#pragma once

#include "engine/fmttext.h"
#include "engine/parser.h"

#include <QString>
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

struct TagEntry
{
    QString Name;
    bool Prefix = false;           // the name only has to begin with it
    bool EvenWhenSkipping = false; // acted upon while an IF hides the text
    TagHandler Handler;            // none: the tag does nothing
};

// The tag names in the order the dispatcher tests them; the first entry that matches decides.
const std::vector<TagEntry> &DefaultTagTable();

// Handlers of the tags built so far.
void TagTitle(TagCall &Call);
void TagEndTitle(TagCall &Call);
void TagParagraph(TagCall &Call);
void TagLineBreak(TagCall &Call);
void TagImg(TagCall &Call);
