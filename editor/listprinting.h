#pragma once

#include <QString>
#include <array>

class TBibliothek;

namespace qor {

class PrintTarget;

// One entry of the printed list, wrapped to its columns.
struct TPrintVoc
{
    std::array<QString, 3> Words;
    std::array<QString, 5> Meanings;
    std::array<QString, 5> Context1;
    std::array<QString, 5> Context2;
    int WordLines = 0;
    int ContextLines1 = 0;
    int ContextLines2 = 0;
    int MeaningLines = 0;
    int LineCount = 0;
    int FirstLine = 0;
};

// Lines of the list start 16 mm down the printable area, 4.4 mm apart; a block never takes more
// than 13 of them (3 word lines and 5 of each context, or 5 of meanings).
constexpr int ListLineHeight = 44;
constexpr int ListFirstLine = 160;
constexpr int ListMaxBlockLines = 13;
// The lines a page of that printable height holds.
int listLinesPerPage(int printableHeight);

// The whole library as a numbered word list: per entry the word (bold), its word class (italic),
// the meanings (bold) in a second column and the contexts below the word; a block never splits
// across pages. An empty library, and a page too short for one block, are told and print nothing.
void PrintList(const TBibliothek &library, PrintTarget &target);

} // namespace qor
