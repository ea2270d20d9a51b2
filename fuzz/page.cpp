// Page bytes in, loaded, parsed, laid out and drawn the way a page file is (zlib when they begin
// with a zlib header, plain otherwise), with variables that refer to themselves and hold markup, a
// host that answers special codes and draws pictures; its exercises are dragged and answered; then
// the value readers over the same bytes: no crash, no hang, no leak.
#include "engine/exerciselists.h"
#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "engine/render.h"
#include "fuzz/support.h"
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

using qor::fuzz::SilentUi;

// The control as the exercises see it: a buffer, no screen, a host that never asks for the praise.
class FuzzScreen : public ExerciseScreen
{
public:
    explicit FuzzScreen(PageDocument &Page) : m_page(Page) {}
    QImage &BackBuffer() override { return buffer; }
    void ShowRect(const QRect &) override {}
    bool ProcessMessages() override { return true; }
    void TakeFocus() override {}
    bool IsShown() const override { return true; }
    QSize ClientSize() const override { return QSize(800, 572); }
    void ShowFrame(const QImage *) override {}
    void RunAfterLoad() override
    {
        // A page whose exercises keep rebuilding it would not end: a few builds are enough.
        if (++m_builds < 16)
            DrawPage(m_page, buffer, RenderRequest{});
    }
    void PostFieldResult(bool) override {}
    bool Drag(const QString &) override { return true; }
    bool Solved(bool &DoReact) override
    {
        DoReact = false;
        return true;
    }
    QImage buffer;

private:
    PageDocument &m_page;
    int m_builds = 0;
};

// Drags from a grid of points to the holes and along the sentences, and answers every field with its
// own answer, a near miss and nothing.
void workExercises(PageDocument &Page)
{
    ExerciseLists &lists = *Page.OwnExercises;
    for (int y = 0; y < 600; y += 53) {
        for (int x = 0; x < 820; x += 61) {
            const QPoint from(x, y);
            lists.OverDragItem(from);
            lists.PickUp(from);
            if (!lists.Dragging())
                continue;
            const QPoint to =
                lists.Drag.Holes.empty() ? QPoint(x + 117, y) : lists.Drag.Holes[0].Rect.TopLeft();
            lists.DragMotion(QPoint(x + 40, y + 3));
            lists.DragMotion(to + QPoint(2, 2));
            lists.Drop(to);
        }
    }
    for (int i = 0; i < lists.Tipp.Count() && i < 8; ++i) {
        const std::shared_ptr<TXRichEdit> field = lists.Tipp.Fields[size_t(i)].Edit;
        const QString answer = field->Lsg().value(0).left(200);
        field->KeyDown(TXRichEdit::kKeyF12);
        field->SetText(answer + u'x');
        field->KeyDown(TXRichEdit::kKeyReturn);
        field->KeyDown(TXRichEdit::kKeyF1);
        field->SetText(answer);
        field->KeyDown(TXRichEdit::kKeyReturn);
        field->SetText(QString());
        field->KeyDown(TXRichEdit::kKeyReturn);
    }
}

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
    write(dir.path() + QStringLiteral("/teil.inc"),
          "<b>Teil <a href=\"x.htx\">Link</a> <if next>ja<else>nein");
    write(dir.path() + QStringLiteral("/selbst.inc"),
          "a <include href=\"selbst.inc\"><include href=\"selbst.inc\">");
    pageFolder() = qor::path::withTrailingBackslash(qor::path::fromNative(dir.path()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qor::fuzz::startOffscreenApplication(argc, argv);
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
    FuzzScreen screen(page);
    try {
        QString text = PageDocument::PageText(bytes, compressed, QStringLiteral("fuzz.htx"));
        page.ShowPageText(QStringLiteral("fuzz.htx"), text);
        page.OwnExercises->Screen = &screen;
        QImage &buffer = screen.buffer;
        DrawPage(page, buffer, RenderRequest{});
        page.OwnExercises->ShowWidgets(true);
        workExercises(page);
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
    page.OwnExercises->Screen = nullptr;
    const QString value = QString::fromLatin1(bytes.left(64));
    page.ColourReader(value);
    page.CoordsReader(value);
    page.PageNumberTarget(value);
    page.ResolvePath(value);
    QStringList items;
    SplitList(value, items, QStringLiteral(";"));
    return 0;
}
