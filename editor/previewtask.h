#pragma once

#include "coursedata/bibliothek.h"
#include "trainer/common/taskpages.h"

#include <QString>
#include <array>

// The editor's additions to the library for its preview: task slot 0 from the current entry, the
// three task pages built as a training round builds them, and the evaluation of the answer the
// page sends back. Everything goes to the library's page (Bibliothek::Page); nothing is recorded
// for a user, and no counter of the round moves, so the pages show "1 / 0" and "0%".
class PreviewTask
{
public:
    enum Kind { Typing = 0, Choice = 1, Context = 2 };

    explicit PreviewTask(TBibliothek &Library) : m_lib(Library) {}

    // Task slot 0 := the current entry with five alternatives; "Aufgabe" and "Kontext" emptied.
    void PreparePreviewTask();
    // The page variables of the task of the kind; false (context only) when the entry has no
    // usable context sentence. Nothing without a page.
    bool BuildTask(int Kind);
    // An answer command's text after "vokabel": "+", "[meaning]-", "#n+" or "-". Writes the answer
    // page's variables and loads "_ed_richtig.htx", "_ed_falsch1.htx" or "_ed_falsch2.htx".
    void PreviewAnswer(const QString &Text);
    // The multiple-choice page again with its answers where they stood, none of them a link any
    // more: the right one bold and underlined, the others plain.
    void ShowChoiceSolution();

    int Answered = 0;
    QString LastAnswer;

private:
    TBibliothek &m_lib;
    // Which choice of the task each answer link of the multiple-choice page shows.
    std::array<int, qor::TaskChoiceCount> m_choiceOrder{};
};
