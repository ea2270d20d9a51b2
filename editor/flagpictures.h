#pragma once

#include <QImage>
#include <QSize>

// The flags that mark a library entry's side, drawn rather than shipped: the list's row images (the
// image list Flags, 16 x 16) and the pictures of the record panel's flag buttons (24 x 18).
namespace qor {

enum class FlagPicture {
    German,     // row image 1: a German entry's current row; the German flag button
    GermanGrey, // row image 0: German entries' other rows
    Foreign,    // "FLAG", row image 3: a foreign entry's current row; "FLAG24" of the foreign button
    ForeignGrey // "GRAU", row image 2: foreign entries' other rows
};

// The flag on a transparent background, one pixel of margin all round.
QImage flagPicture(FlagPicture which, QSize size);

// The four row images in the order of Flags: 0 German, 1 German current, 2 "GRAU", 3 "FLAG".
FlagPicture rowFlag(int imageIndex);

// The row image of an entry: 1 (German) or 3 (foreign) for the current entry, 0 or 2 for the others.
int rowImageIndex(bool current, bool german);

} // namespace qor
