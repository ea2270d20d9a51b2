// Page bytes in, loaded, parsed, laid out and drawn the way a page file is (zlib when they begin
// with a zlib header, plain otherwise), with variables that refer to themselves and hold markup, a
// host that answers special codes and draws pictures, then the value readers over the same bytes:
// no crash, no hang, no leak.
#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "engine/render.h"
#include "platform/errors.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

namespace {

// Message boxes are answered at once.
class SilentUi : public qor::UiServices
{
public:
    int messageBox(const QString &, const QString &, int) override { return qor::IDOK; }
    QStringList openFiles(const qor::FileDialogOptions &) override { return {}; }
    std::optional<QString> saveFile(const qor::FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
};

QString &pageFolder()
{
    static QString folder;
    return folder;
}

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static SilentUi ui;
    qor::setUi(&ui);
    static QTemporaryDir dir;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(dir.path() + QStringLiteral("/a.bmp"), "BMP");
    // Files for INCLUDE: a part, and one that includes itself twice.
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    write(dir.path() + QStringLiteral("/teil.inc"), "<b>Teil <a href=\"x.htx\">Link</a> <if next>ja<else>nein");
    write(dir.path() + QStringLiteral("/selbst.inc"), "a <include href=\"selbst.inc\"><include href=\"selbst.inc\">");
    pageFolder() = qor::path::withTrailingBackslash(qor::path::fromNative(dir.path()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(*argc, *argv);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUp();
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool compressed = qor::zlib::hasZlibHeader(bytes);

    qor::HeadlessPageHost host;
    host.onSpecialCode = [](QString &code) {
        if (code.startsWith(u'u'))
            code = QStringLiteral("<b>$[") + code + u']';
    };
    host.onPictureRequest = [](const QString &, QImage &picture) { picture.fill(Qt::green); };
    PageDocument page(&host);
    page.XPath = pageFolder();
    page.XFile = QStringLiteral("seite09.htx");
    page.SetVariable(QStringLiteral("x"), QStringLiteral("a $[x] <br>"));
    page.SetVariable(QStringLiteral("y"), QStringLiteral("$[z]"));
    page.SetVariable(QStringLiteral("z"), QStringLiteral("<img src=\"a.bmp\">$[y]"));
    page.SetVariable(QStringLiteral("h"), QStringLiteral("#code"));
    page.SetAlias(QStringLiteral("#c"), QStringLiteral("1,2,-3,*4"));
    page.NamedColors = {QStringLiteral("r=s"), QStringLiteral("s=r"), QStringLiteral("b=#0000ff")};
    try {
        QString text = PageDocument::PageText(bytes, compressed, QStringLiteral("fuzz.htx"));
        page.ShowPageText(QStringLiteral("fuzz.htx"), text);
        QImage buffer;
        DrawPage(page, buffer, RenderRequest{});
        page.ParseMarkup(text, false);
        page.FindBadLink();
        // The link areas and words as the mouse asks them.
        QImage canvas(64, 64, QImage::Format_RGB32);
        QString hint;
        QString target;
        QRect rect;
        for (int y = -8; y < 600; y += 37) {
            for (int x = -8; x < 820; x += 41) {
                const int area = page.Links.Find(x, y, hint, target, rect);
                page.Links.Highlight(area, &canvas, y, &canvas);
                page.Words.FindWord(x, y);
            }
        }
    } catch (const qor::Error &) {
    }
    const QString value = QString::fromLatin1(bytes.left(64));
    page.ColourReader(value);
    page.CoordsReader(value);
    page.PageNumberTarget(value);
    page.ResolvePath(value);
    QStringList items;
    SplitList(value, items, QStringLiteral(";"));
    return 0;
}
