// Page bytes in, loaded, parsed, laid out and drawn the way a page file is (zlib when they begin
// with a zlib header, plain otherwise), with variables that refer to themselves and hold markup, a
// host that answers special codes and draws pictures; its exercises are dragged and answered; then
// the value readers over the same bytes: no crash, no hang, no leak.
#include "engine/exerciselists.h"
#include "engine/font.h"
#include "engine/geometrybounds.h"
#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "engine/render.h"
#include "fuzz/asan_options.h"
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
#include <climits>
#include <cstdint>
#include <memory>

namespace {

using qor::fuzz::SilentUi;

// A small control: every draw, frame and copy scales with its area, and layout, wrapping and
// clipping take the same paths at this size.
const QSize kClient(200, 120);
const RenderRequest kRequest{kClient.width(), kClient.height(), {}, {}};

// The control as the exercises see it: a buffer, no screen, a host that never asks for the praise.
class FuzzScreen : public ExerciseScreen
{
public:
    FuzzScreen(PageDocument &Page, QImage &Buffer) : buffer(Buffer), m_page(Page) {}
    QImage &BackBuffer() override { return buffer; }
    void ShowRect(const QRect &) override {}
    bool ProcessMessages() override { return true; }
    void TakeFocus() override {}
    bool IsShown() const override { return true; }
    QSize ClientSize() const override { return kClient; }
    void ShowFrame(const QImage *) override {}
    void RunAfterLoad() override
    {
        // The first rebuild after a solved exercise draws what the exercise left; later ones draw
        // the same paths again, and a page whose exercises keep rebuilding it would not end.
        if (++m_builds < 2)
            DrawPage(m_page, buffer, kRequest);
    }
    void PostFieldResult(bool) override {}
    bool Drag(const QString &) override { return true; }
    bool Solved(bool &DoReact) override
    {
        DoReact = false;
        return true;
    }
    QImage &buffer;

private:
    PageDocument &m_page;
    int m_builds = 0;
};

// Interaction per input is bounded, so that an input with hundreds of blocks or fields is not
// worked through for seconds: what one block, part or field reaches, the next reaches as well.
constexpr int kMaxBlockDrags = 4;
constexpr int kMaxSentences = 2;
constexpr int kMaxPartDrags = 4;
constexpr int kMaxAnswerFields = 3;

// Markup puts blocks and holes anywhere in the int range: the harness's own sums are wide.
QPoint between(const QPoint &a, const QPoint &b, int dx = 0, int dy = 0)
{
    const auto clamp = [](qint64 v) { return int(qBound(qint64(INT_MIN), v, qint64(INT_MAX))); };
    return QPoint(clamp((qint64(a.x()) + b.x()) / 2 + dx), clamp((qint64(a.y()) + b.y()) / 2 + dy));
}

void dragFromTo(ExerciseLists &lists, const QPoint &from, const QPoint &to)
{
    lists.OverDragItem(from);
    lists.PickUp(from);
    if (!lists.Dragging())
        return;
    lists.DragMotion(between(from, to));
    lists.DragMotion(between(to, to, 2, 2));
    lists.Drop(to);
}

// Drags blocks to the hole their word fits and to another one, sentence parts onto each other's
// places, and from a few points that hold nothing; answers fields with their own answer, a near
// miss and nothing.
void workExercises(PageDocument &Page)
{
    ExerciseLists &lists = *Page.OwnExercises;
    for (int i = 0; i < kMaxBlockDrags && lists.Drag.BlockCount() > 0; ++i) {
        // A block dropped into its hole goes, so every drag looks the block up afresh.
        const tDragKlotz block = lists.Drag.Blocks[size_t(i % lists.Drag.BlockCount())];
        const QPoint from = block.Rect.ToQRect().center();
        QPoint to = between(from, from, 150, 40);
        const std::vector<tDragLoch> &holes = lists.Drag.Holes;
        for (size_t h = 0; h < holes.size(); ++h) {
            if (i % 2 == 0 ? holes[h].Text == block.Text : h == size_t(i) % holes.size()) {
                to = holes[h].Rect.TopLeft();
                break;
            }
        }
        dragFromTo(lists, from, to);
    }
    for (int s = 0; s < kMaxSentences && s < lists.Satzbau.Count(); ++s) {
        for (int i = 0; i < kMaxPartDrags; ++i) {
            if (size_t(s) >= lists.Satzbau.Sentences.size())
                break;
            const std::vector<tSatzteil> &parts = lists.Satzbau.Sentences[size_t(s)]->Parts;
            if (parts.size() < 2)
                break;
            const QRect from = parts[size_t(i) % parts.size()].Rect.ToQRect();
            const QRect to = parts[size_t(i + 1) % parts.size()].Rect.ToQRect();
            dragFromTo(lists, from.center(), to.topLeft());
        }
    }
    for (int y = 20; y < kClient.height(); y += kClient.height() / 2)
        for (int x = 30; x < kClient.width(); x += kClient.width() / 2)
            dragFromTo(lists, QPoint(x, y), QPoint(x + 117, y + 5));
    for (int i = 0; i < lists.Tipp.Count() && i < kMaxAnswerFields; ++i) {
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
    // Markup may ask for pages and link areas of any size: smaller bounds clamp them the same way
    // at a fraction of the pixels.
    static qor::geometry::ScopedBounds bounds(2 * kClient.height(), kClient.height());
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
    // The page's own file, so that a message naming it finds it at once instead of searching the
    // working folder for its letter case.
    write(dir.path() + QStringLiteral("/fuzz.htx"), {});
    // The page before seite09.htx, so that asking for the previous page finds one and for the next
    // one does not.
    write(dir.path() + QStringLiteral("/seite08.htx"), {});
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
    static qor::fuzz::RacingClock clock;
    clock.startInput();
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
    page.Width = kClient.width();
    page.Height = kClient.height();
    page.SetVariable(QStringLiteral("x"), QStringLiteral("a $[x] <br>"));
    page.SetVariable(QStringLiteral("y"), QStringLiteral("$[z]"));
    page.SetVariable(QStringLiteral("z"), QStringLiteral("<img src=\"a.bmp\">$[y]"));
    page.SetVariable(QStringLiteral("h"), QStringLiteral("#code"));
    page.SetAlias(QStringLiteral("#c"), QStringLiteral("1,2,-3,*4"));
    page.NamedColors = {QStringLiteral("r=s"), QStringLiteral("s=r"), QStringLiteral("b=#0000ff")};
    // One back buffer for every input: a fresh one per input costs more than the drawing in it.
    static QImage buffer;
    FuzzScreen screen(page, buffer);
    try {
        const QString file = pageFolder() + QStringLiteral("fuzz.htx");
        QString text = PageDocument::PageText(bytes, compressed, file);
        page.ShowPageText(file, text);
        page.OwnExercises->Screen = &screen;
        DrawPage(page, buffer, kRequest);
        page.OwnExercises->ShowWidgets(true);
        workExercises(page);
        page.ParseMarkup(text, false);
        page.FindBadLink();
        // The link areas and words as the mouse asks them.
        QImage canvas(64, 64, QImage::Format_RGB32);
        QString hint;
        QString target;
        QRect rect;
        for (int y = -8; y < kClient.height() + 40; y += 31) {
            for (int x = -8; x < kClient.width() + 40; x += 41) {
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
    ClearKeptDrawing();
    return 0;
}
