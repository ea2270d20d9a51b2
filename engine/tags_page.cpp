// Tags that set page properties and break lines.
#include "engine/pagedocument.h"

void TagTitle(TagCall &Call)
{
    Call.Page.SkipMode = true;
    Call.Page.TitleCapture = true;
}

void TagEndTitle(TagCall &Call)
{
    Call.Page.SkipMode = false;
}

void TagParagraph(TagCall &Call)
{
    Call.Page.Runs.AddRun(Call.Format, rkParagraph);
}

void TagLineBreak(TagCall &Call)
{
    Call.Page.Runs.AddRun(Call.Format, rkLineBreak);
}
