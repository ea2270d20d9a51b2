#pragma once

#include <QString>
#include <QStringList>
#include <deque>

// An exercise set: one page frame (a header and a trailer of markup) around items shown one at a
// time, each chosen at random while avoiding the items shown most recently, with a count of picks
// left. The set outlives the pages built from it; the next set replaces it.
//
// The file (".qor", plain bytes) holds "QOR!", two decimal digits (the picks, used only when the
// starting link gave none) and the markup: header, "<EX>" item 1, "<EX>" item 2, ..., "<EX>" item n,
// "</EX>", trailer.
class ExerciseSet
{
public:
    // Reads a set from the text the page loader made of the file (its bytes with a CR and a NUL
    // appended). False when the text does not begin with "QOR!"; nothing changes then. While
    // PicksLeft is -1 the digits become the picks; digits that are no number throw qor::FormatError.
    bool Read(const QString &Text);
    // Chooses the current item: Index when it names an item, else one at random that is not in the
    // recent list (which it then joins). Counts one pick down. False (and nothing changes) without
    // items.
    bool Choose(int Index);
    // Header, the current item and the trailer, NUL-terminated: the markup of the item's page.
    QString PageText() const;
    int Count() const { return int(Items.size()); }

    QString Header;
    QString Trailer;
    QStringList Items;
    int Current = -1;
    int PicksLeft = -1;     // -1: the file's number is taken
    std::deque<int> Recent; // the items shown most recently, oldest first
    QString Continuation;   // WEITER of the starting link: "+" goes there

    static constexpr int kRecentSize = 20;
};

// An exercise-set link: "EX PICK=n FILE=name WEITER=target", keywords in any case, each value up to
// the next blank (the file's to the end of the text when no blank follows).
struct ExerciseLink
{
    bool HasEx = false;   // "EX " stands in the text
    int Picks = -1;       // -1 when PICK= gives no whole number
    QString File;         // empty: no FILE=
    QString Continuation; // "#weiter" without WEITER=
};

ExerciseLink ParseExerciseLink(const QString &Target);
