#pragma once

#include "platform/cp1252.h"

#include <QStringList>

namespace qor::test {

// A verb file from lines joined with CR LF, in Windows-1252.
inline QByteArray verbFile(const QStringList &lines)
{
    return toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// One record: the head line, then nine lines of forms.
inline QStringList record(const QString &head, const QStringList &rest)
{
    QStringList lines{head};
    lines += rest;
    while (lines.size() < 10)
        lines.append(QString());
    return lines;
}

// avoir and être with the present, imperfect, passé simple, future, subjunctives and conditional
// reduced to what the compound tenses take.
inline QStringList auxiliaries()
{
    return record(QStringLiteral("avoir,haben,avoir"),
                  {QStringLiteral("*ai,*as,*a,avons,avez,*ont"),
                   QStringLiteral("avais,avais,avait,avions,aviez,avaient"),
                   QStringLiteral("eus,eus,eut,eûmes,eûtes,eurent"),
                   QStringLiteral("aurai,auras,aura,aurons,aurez,auront"),
                   QStringLiteral("aie,aies,ait,ayons,ayez,aient"),
                   QStringLiteral("eusse,eusses,eût,eussions,eussiez,eussent"),
                   QStringLiteral("aie,ayons,ayez"),
                   QStringLiteral("aurais,aurais,aurait,aurions,auriez,auraient"),
                   QStringLiteral("ayant,*eu")}) +
           record(QStringLiteral("être,sein,avoir"),
                  {QStringLiteral("*suis,*es,*est,*sommes,*êtes,*sont"),
                   QStringLiteral("étais,étais,était,étions,étiez,étaient"),
                   QStringLiteral("fus,fus,fut,fûmes,fûtes,furent"),
                   QStringLiteral("serai,seras,sera,serons,serez,seront"),
                   QStringLiteral("sois,sois,soit,soyons,soyez,soient"),
                   QStringLiteral("fusse,fusses,fût,fussions,fussiez,fussent"),
                   QStringLiteral("sois,soyons,soyez"),
                   QStringLiteral("serais,serais,serait,serions,seriez,seraient"),
                   QStringLiteral("étant,été")});
}

} // namespace qor::test
