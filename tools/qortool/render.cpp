// render: a page file of a course folder shown by the page control as the trainer shows it, without
// a screen, saved as an 800 x 572 PNG, so that authors can look at pages without the trainer.
#include "tools/qortool/commands.h"

#include "engine/pagehost.h"
#include "engine/render.h"
#include "engine/xpage.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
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

// The page files of a folder and its subfolders, relative to it, sorted.
QStringList pageFilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder,
                    {QStringLiteral("*.htx"), QStringLiteral("*.hqor"), QStringLiteral("*.rqol"),
                     QStringLiteral("*.rqo")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// Where two pictures of one size differ: the number of pixels and the rectangle around them.
struct PixelDifference
{
    qint64 Pixels = 0;
    QRect Around;
};

PixelDifference differenceOf(const QImage &a, const QImage &b)
{
    PixelDifference d;
    if (a.size() != b.size()) {
        d.Pixels = -1;
        return d;
    }
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            if (l[x] != r[x]) {
                ++d.Pixels;
                d.Around |= QRect(x, y, 1, 1);
            }
    }
    return d;
}

QString describe(const PixelDifference &d)
{
    if (d.Pixels < 0)
        return QStringLiteral("a buffer of another size");
    return QStringLiteral("%1 pixels in %2,%3 %4x%5")
        .arg(d.Pixels)
        .arg(d.Around.x())
        .arg(d.Around.y())
        .arg(d.Around.width())
        .arg(d.Around.height());
}

// Every page of a course folder drawn into its back buffer without any widget, as PNGs named after
// the pages, so that two builds of the engine can be compared pixel by pixel. Random choices (drag
// blocks, random shapes) start from one seed, so a build draws every page the same way each time.
// With --one-buffer all pages go in turn into one buffer, as the trainer goes from page to page, and
// each is drawn a second time over itself; both must look as the page drawn alone into a buffer of
// its own: what the engine keeps of the page before must never show.
int renderCourse(const QStringList &args)
{
    QStringList folders = args;
    const bool oneBuffer = folders.removeAll(QStringLiteral("--one-buffer")) > 0;
    if (folders.size() != 2)
        return fail(QStringLiteral("usage: render-course COURSE_DIR OUT_DIR [--one-buffer]"));
    const QString course = QFileInfo(folders[0]).absoluteFilePath();
    const QString out = QFileInfo(folders[1]).absoluteFilePath();
    const QString pageFolder = course + QStringLiteral("/hqor");
    const QStringList pages = pageFilesUnder(pageFolder);
    if (pages.isEmpty())
        return fail(QStringLiteral("no pages under %1").arg(pageFolder));
    if (!qor::path::createFolders(internalPath(out)))
        return fail(QStringLiteral("cannot make the folder %1").arg(out));
    qor::installFontSubstitutes();
    PageDocument::SetProgramFolder(qor::path::withTrailingBackslash(internalPath(course)));
    int failed = 0;
    QImage shared;
    for (const QString &relative : pages) {
        const QString file = internalPath(pageFolder + u'/' + relative);
        qor::randomSource().seed(1);
        qor::HeadlessPageHost host;
        PageDocument page(&host);
        page.XPath = qor::path::folderOf(file);
        page.XFile = qor::path::fileNameOf(file);
        QImage own;
        QImage &buffer = oneBuffer ? shared : own;
        try {
            page.ShowPageText(file, page.ReadPageFile(file));
            DrawPage(page, buffer, RenderRequest{});
            if (oneBuffer) {
                // A deep copy: sharing the buffer would make the next draw start on a copy of it.
                const QImage overThePageBefore = buffer.copy();
                const auto drawAgain = [&](QImage &into) {
                    qor::randomSource().seed(1);
                    page.ShowPageText(file, page.ReadPageFile(file));
                    DrawPage(page, into, RenderRequest{});
                };
                QImage alone;
                drawAgain(alone);
                drawAgain(buffer);
                const struct
                {
                    const char *how;
                    const QImage &drawn;
                } shows[] = {{"drawn over the page before", overThePageBefore},
                             {"drawn again over itself", buffer}};
                for (const auto &show : shows) {
                    const PixelDifference d = differenceOf(alone, show.drawn);
                    if (d.Pixels != 0) {
                        std::fprintf(stderr, "qortool: %s: %s, it differs from the page drawn alone: %s\n",
                                     qUtf8Printable(relative), show.how, qUtf8Printable(describe(d)));
                        ++failed;
                    }
                }
            }
        } catch (const qor::Error &e) {
            std::fprintf(stderr, "qortool: %s: %s\n", qUtf8Printable(relative), qUtf8Printable(e.message()));
            ++failed;
            continue;
        }
        QString name = relative;
        name.replace(u'/', QLatin1String("__"));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        if (!buffer.save(&png, "PNG"))
            return fail(QStringLiteral("cannot encode the picture of %1").arg(relative));
        qor::files::writeAtomic(internalPath(out + u'/' + name + QStringLiteral(".png")), png.data());
    }
    std::printf("%lld pages drawn\n", qlonglong(pages.size() - failed));
    return failed > 0 ? 1 : 0;
}

// The PNGs of two folders compared pixel by pixel: each picture that differs (or is missing on one
// side) is listed with the number of differing pixels and the rectangle around them.
int comparePictures(const QStringList &args)
{
    if (args.size() != 2)
        return fail(QStringLiteral("usage: compare-pictures DIR_A DIR_B"));
    const QDir a(args[0]);
    const QDir b(args[1]);
    QStringList names = a.entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString &n : b.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!names.contains(n))
            names.append(n);
    names.sort();
    int differing = 0;
    for (const QString &name : names) {
        const QImage left = QImage(a.filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QImage right = QImage(b.filePath(name)).convertToFormat(QImage::Format_RGB32);
        if (left.isNull() || right.isNull()) {
            std::printf("%s: only in %s\n", qUtf8Printable(name),
                        qUtf8Printable(left.isNull() ? args[1] : args[0]));
            ++differing;
            continue;
        }
        if (left.size() != right.size()) {
            std::printf("%s: %dx%d against %dx%d\n", qUtf8Printable(name), left.width(), left.height(),
                        right.width(), right.height());
            ++differing;
            continue;
        }
        const PixelDifference d = differenceOf(left, right);
        if (d.Pixels > 0) {
            std::printf("%s: %lld pixels differ in %d,%d %dx%d\n", qUtf8Printable(name), qlonglong(d.Pixels),
                        d.Around.x(), d.Around.y(), d.Around.width(), d.Around.height());
            ++differing;
        }
    }
    std::printf("%d of %lld pictures differ\n", differing, qlonglong(names.size()));
    return differing > 0 ? 1 : 0;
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
        {QStringLiteral("render-course"),
         QStringLiteral(
             "render-course COURSE_DIR OUT_DIR [--one-buffer]   every page of a course drawn into a PNG"),
         guardedCommand(renderCourse)},
        {QStringLiteral("compare-pictures"),
         QStringLiteral("compare-pictures DIR_A DIR_B   the PNGs of two folders compared pixel by pixel"),
         guardedCommand(comparePictures)},
    };
}
