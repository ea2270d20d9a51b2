// render: a page file of a course folder shown by the page control as the trainer shows it, without
// a screen, saved as an 800 x 572 PNG, so that authors can look at pages without the trainer.
#include "tools/qortool/commands.h"

#include "engine/xpage.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QBuffer>
#include <QImage>
#include <cstdio>

namespace {

const char *kindName(quint8 kind)
{
    static const char *const kNames[] = {"text", "blank", "br", "p", "box", "checkbox", "picture"};
    return kind < 7 ? kNames[kind] : "?";
}

void printRuns(const PageDocument &page)
{
    std::printf("title: %s\n", qUtf8Printable(page.Title));
    for (const TXText &r : page.Runs) {
        std::printf("%-8s", kindName(r.Kind));
        if (r.Kind == rkText)
            std::printf(" \"%s\"", qUtf8Printable(r.Text));
        if (r.Format.LinkIndex >= 0)
            std::printf(" link=%d", r.Format.LinkIndex);
        if (r.Format.PictureIndex >= 0 && r.Format.PictureIndex < page.Pictures.Count()) {
            const TXPicture &p = page.Pictures[r.Format.PictureIndex];
            std::printf(" %s %dx%d", qUtf8Printable(qor::path::display(p.Name)), p.Bitmap.width(),
                        p.Bitmap.height());
        }
        std::printf("\n");
    }
}

int render(const QStringList &args)
{
    static const QString kUsage =
        QStringLiteral("usage: render PAGE -o OUT.png [--var NAME=VALUE ...] [--cond NAME ...] [--runs]");
    QString pageFile;
    QString out;
    QList<QPair<QString, QString>> variables;
    QStringList conditions;
    bool runs = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("-o") && hasValue) {
            out = args[++i];
        } else if (a == QLatin1String("--var") && hasValue) {
            const QString v = args[++i];
            qsizetype eq = v.indexOf(u'=');
            if (eq <= 0)
                return fail(kUsage);
            variables.append({v.left(eq), v.mid(eq + 1)});
        } else if (a == QLatin1String("--cond") && hasValue) {
            conditions.append(args[++i]);
        } else if (a == QLatin1String("--runs")) {
            runs = true;
        } else if (pageFile.isEmpty() && !a.startsWith(u'-')) {
            pageFile = a;
        } else {
            return fail(kUsage);
        }
    }
    if (pageFile.isEmpty() || out.isEmpty())
        return fail(kUsage);

    qor::installFontSubstitutes();
    // The page's messages go to stderr; the picture is still wanted, so they do not fail the run.
    qor::ConsoleUiServices ui(QStringLiteral("qortool"));
    qor::setUi(&ui);
    struct Restore
    {
        ~Restore() { qor::setUi(nullptr); }
    } restore;

    const QString path = internalPath(pageFile);
    TXPage page;
    page.resize(800, 572);
    for (const auto &[name, value] : variables)
        page.SetVariable(name, value);
    for (const QString &c : conditions)
        page.SetCondition(c, true);
    page.SetXFile(path);
    if (page.XPath() + page.XFile() != path)
        return fail(QStringLiteral("the page %1 could not be shown").arg(pageFile));
    if (runs)
        printRuns(page.Page());
    const QString bad = page.FindBadLink();
    if (!bad.isEmpty())
        std::fprintf(stderr, "qortool: link to a missing file: %s\n", qUtf8Printable(bad));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!page.grab().toImage().save(&png, "PNG"))
        return fail(QStringLiteral("cannot encode the picture of %1").arg(pageFile));
    qor::files::writeAtomic(internalPath(out), png.data());
    return 0;
}

} // namespace

QList<QortoolCommand> renderCommands()
{
    return {
        {QStringLiteral("render"),
         QStringLiteral(
             "render PAGE -o OUT.png [--var NAME=VALUE ...] [--cond NAME ...] [--runs]   a page as "
             "the trainer shows it"),
         guardedCommand(render)},
    };
}
