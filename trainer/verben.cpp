#include "trainer/verben.h"

#include "coursedata/folders.h"
#include "engine/baseservices.h"
#include "platform/files.h"
#include "platform/winpath.h"

TVerben *Verbs = nullptr;

TVerben::TVerben() : TVerben(VerbFileName()) {}

TVerben::TVerben(const QString &FileName)
{
    const std::optional<QByteArray> data = qor::files::tryRead(FileName);
    if (!data) {
        ShowMessageBox(
            QStringLiteral(u"Verben konnten nicht geöffnet werden: %1!!!").arg(qor::path::display(FileName)));
        return;
    }
    VerbList = qor::parseVerbFile(*data);
    qor::buildCompoundTenses(VerbList);
    Pronouns = {QStringLiteral("je"),   QStringLiteral("tu"),   QStringLiteral("il"),
                QStringLiteral("nous"), QStringLiteral("vous"), QStringLiteral("ils")};
    TenseNames = qor::VerbTenseNames;
    LoadVerbSelection();
}

QString TVerben::VerbFileName()
{
    return ProgramDir + QStringLiteral(u"Verben\\FVerben.txt");
}
