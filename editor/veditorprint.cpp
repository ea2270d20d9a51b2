// The main window's print commands.
#include "editor/cardprintdialog.h"
#include "editor/listprinting.h"
#include "editor/smalldialogs.h"
#include "editor/veditor.h"
#include "platform/printtarget.h"

void TVEditor::PrintX()
{
    if (Bibliothek)
        qor::PrintList(*Bibliothek, qor::printer());
}

// The dialog lives on the stack and is gone when the command returns; without a library it is
// never built.
void TVEditor::PrintCardsX()
{
    if (!Bibliothek)
        return;
    TXPrintDlg dialog(*Bibliothek, this);
    qor::runDialog(dialog);
}
