#pragma once

#include "superlearning/superddscreen.h"

// Mode 4, the typewriter: word and meaning are typed letter by letter at a random place of the
// background page's DEST box, spoken, and wiped off again.
namespace qor {

class TSuperDD : public TBackgroundPresentation
{
public:
    static constexpr int TypeSliceMs = 10;

    TSuperDD() : TBackgroundPresentation(false) {}

    // The presentation until Stop.
    void Run() override;
    // Types Text at (X, Y), one more character every CharDelay ms; false when stopped meanwhile.
    bool TypeLine(const QString &Text, int X, int Y);
    // Measures the pair and picks where it goes.
    void PlacePair();

    int TextWidth = 0;
    int LineHeight = 0;
    int WordY = 0;
    int MeaningY = 0;
    int WordX = 0;
    int MeaningX = 0;
};

} // namespace qor
