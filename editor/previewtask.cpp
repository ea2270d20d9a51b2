/*
 * Builds a preview task in slot 0 of the library and evaluates the answer to it.
 * PreparePreviewTask has to run first, because the other methods read the entry and its choices
 * from that slot. BuildTask then fills the page variables and keeps the task text, context and
 * choice order, which PreviewAnswer and ShowChoiceSolution use later.
 */
#include "editor/previewtask.h"

#include "engine/xpage.h"

void PreviewTask::PreparePreviewTask()
{
    m_lib.CurrentTask = 0;
    TVocAufgabe &T = m_lib.Aufgaben[0];
    // Without a valid current entry the slot gets an empty one instead of reading outside Items.
    const int index = m_lib.Current >= 0 && m_lib.Current < m_lib.Items.size() ? m_lib.Current : -1;
    T.Vokabel = index >= 0 ? m_lib.Items[index] : TVokabel();
    // Choice 0 is the right answer; ShowChoiceSolution recognises it by this index.
    T.Auswahl[0] = T.Vokabel;
    T.Spare = 0;
    T.Fehler = 0;
    // Texts of the previous task must go, since a typing or choice task sets only AufgabeText and
    // would leave an old context behind.
    m_lib.AufgabeText.clear();
    m_lib.KontextText.clear();
    if (m_lib.Page) {
        m_lib.Page->SetVariable(QStringLiteral("Aufgabe"), QString());
        m_lib.Page->SetVariable(QStringLiteral("Kontext"), QString());
    }
    m_lib.ChooseAlternatives(0);
}

bool PreviewTask::BuildTask(int Kind)
{
    if (!m_lib.Page)
        return false;
    TXPage &page = *m_lib.Page;
    const TVocAufgabe &T = m_lib.Aufgaben[0];
    switch (Kind) {
    case Choice:
        // The order in which the choices are placed is kept, so the solution can show them at the
        // same places.
        m_lib.AufgabeText = qor::buildChoiceTask(page, T, &m_choiceOrder);
        return true;
    case Context:
        return qor::buildContextTask(page, T.Vokabel, m_lib.AufgabeText, m_lib.KontextText);
    default:
        m_lib.AufgabeText = qor::buildTypingTask(page, T.Vokabel);
        return true;
    }
}

void PreviewTask::PreviewAnswer(const QString &Text)
{
    if (!m_lib.Page)
        return;
    TXPage &page = *m_lib.Page;
    const TVocAufgabe &T = m_lib.Aufgaben[0];
    ++Answered;
    const bool right = Text.endsWith(u'+');
    const bool typed = qor::isTypedAnswer(Text);
    page.SetVariable(QStringLiteral("Aufgabe"), m_lib.AufgabeText);
    page.SetVariable(QStringLiteral(u"Zähler"), QStringLiteral("1 / 0"));
    page.SetVariable(QStringLiteral("Prozent"), QStringLiteral("0%"));
    page.SetVariable(QStringLiteral("Richtig"), qor::answerText(T.Vokabel));
    page.SetVariable(QStringLiteral("Kontext"), m_lib.KontextText);
    // Only a wrong choice names a choice ("[meaning]-"): a typed answer names none, and its empty
    // text would match an alternative slot that stayed empty.
    int chosen = -1;
    // "[Haus]-" has 7 characters, so mid(1, 4) gives "Haus". "[]-" has just 3 and is not looked
    // up.
    if (!right && !typed && Text.size() > 3)
        chosen = qor::findChoiceIndex(T, Text.mid(1, Text.size() - 3));
    // When no choice was identified, "Falsch" is emptied so that it does not keep the value of an
    // earlier answer.
    page.SetVariable(QStringLiteral("Falsch"),
                     chosen >= 0 ? qor::answerText(T.Auswahl[size_t(chosen)]) : QString());
    if (right)
        page.SetXFile(QStringLiteral("_ed_richtig.htx"));
    else if (typed)
        page.SetXFile(QStringLiteral("_ed_falsch1.htx"));
    else
        page.SetXFile(QStringLiteral("_ed_falsch2.htx"));
    LastAnswer = Text;
}

void PreviewTask::ShowChoiceSolution()
{
    if (!m_lib.Page)
        return;
    TXPage &page = *m_lib.Page;
    const TVocAufgabe &T = m_lib.Aufgaben[0];
    for (int i = 0; i < qor::TaskChoiceCount; ++i) {
        // Maps place to choice: if m_choiceOrder[2] is 0, MCH2 receives the right answer.
        const int choice = m_choiceOrder[size_t(i)];
        const QString &meaning = T.Auswahl[size_t(choice)].Bedeutung[0];
        // As a solved multiple-choice question of a page shows itself: the right answer underlined,
        // the others as plain text. A slot that stayed empty stays hidden.
        page.SetVariable(QStringLiteral("MCH%1").arg(i),
                         choice == 0 && !meaning.isEmpty()
                             ? QStringLiteral("<u><b>") + meaning + QStringLiteral("</b></u>")
                             : meaning);
    }
    page.SetXFile(QStringLiteral("_ed_mch.htx"));
}
