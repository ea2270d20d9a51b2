#pragma once

#include "superlearning/superddscreen.h"

#include <array>

// Mode 5, the split-flap departure board: the letters of word and meaning rattle through random
// letters until they settle, are spoken, and fall away again.
namespace qor {

class TAir : public TBackgroundPresentation
{
public:
    static constexpr int Cells = 32;
    static constexpr int CellWidth = 20;
    static constexpr int FrameMs = 50;
    static constexpr int LineOffset = 20;

    TAir() : TBackgroundPresentation(true) {}

    // The presentation until Stop.
    void Run() override;
    // Rattles the line from blanks to Target; false when stopped meanwhile.
    bool FlipIn(const QString &Target, int Y, std::array<int, Cells> &Columns);
    // Clears the shown line cell by cell; false when stopped meanwhile.
    bool FlipOut(int Y, const std::array<int, Cells> &Columns);
    // The left edges of the cells of a line of Length characters, centred in the DEST box.
    void SetColumns(int Length, std::array<int, Cells> &Columns) const;
    // Draws Shown into its cells of the line at Y and shows the line.
    void DrawLine(const QString &Shown, int Y, const std::array<int, Cells> &Columns);
    // A board line holds at most Cells characters; the rest of a longer text is cut off.
    static QString BoardText(const QString &Text) { return Text.left(Cells); }
    static QChar RandomLetter();

    int WordY = 0;
    int MeaningY = 0;
    std::array<int, Cells> WordColumns{};
    std::array<int, Cells> MeaningColumns{};
    // The text the board shows on the line being flipped.
    QString Shown;
};

} // namespace qor
