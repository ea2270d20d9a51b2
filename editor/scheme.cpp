#include "editor/scheme.h"

#include "coursedata/folders.h"

TElemente Scheme;
QString SchemeName = qor::DefaultSchemeName;

namespace qor {

QString schemeFile(const QString &name)
{
    return ProgramDir + QStringLiteral(u"editor\\") + name + QStringLiteral(".ed");
}

} // namespace qor
