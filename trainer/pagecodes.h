#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QImage;
class TXPage;

// What the main form answers its page control about the program: the values pages ask for by name
// ("$[user]", "<IF ?recht>"), the statistics pictures ("%200x100=absolut") and the conditions every
// page may test ("f", "cdrom", "online", "mute", "login").
namespace qor {

// The add-on list of the running trainer, one entry per installed package ("f-recht.qor", a TAB and
// the date); nullptr while there is none, which is the case without the folder "Erweiterungen\".
// The add-on installation installs the source; without one there is no list.
using ExtensionListSource = std::function<const QStringList *()>;
void setInstalledExtensionsSource(ExtensionListSource Source);
const QStringList *installedExtensions();

// The page conditions of the start: "f"; "cdrom" with course recordings; "online" without them but
// with an add-on recordings folder and at least one add-on; "mute" without them, with an add-on list
// and no add-on; "login" while somebody is logged in.
void SetStartConditions(TXPage &Page, const QStringList *Extensions);

// Answers a code the page asks for (OnSpecialCode): program and course facts for everybody, the
// logged-in user's name, statistics and learning time only while somebody is logged in (else
// empty); an unknown code stays as it is.
void AnswerSpecialCode(QString &Code, const QStringList *Extensions);

// The statistics' codes ("nr", "zeit", ...) are answered only while no page variable of the same
// name hides them, and other pages set some of those names (the verb trainer's "nr"): this takes
// them off the page's variables before the statistics page is shown.
void ForgetStatisticsVariables(TXPage &Page);

// The histograms "absolut", "relativ", "deutsch" and "fremd" of the logged-in user's statistics;
// any other code, or nobody logged in, leaves the picture as it is.
void DrawUserPicture(const QString &Code, QImage &Bmp);

} // namespace qor

// The name an add-on entry shows: without a leading "f_", and without ".qor" and what follows it (at
// most 30 characters from there on).
QString ExtensionDisplayName(const QString &Entry);
