// Showing a page beside QTextDocument on the same markup, in the same run: every page of the
// assembled course, a long made-up page of about 20,000 characters (boxes, pictures, links, gaps and
// tables of verb forms) and the same page ten times as long. For each page the stages apart (read
// and inflate, parse, layout, paint) and the whole show into the 800 x 572 back buffer: "show" draws
// again over what the page drew last, as the typewriter, the games and going back and forth do;
// "show_written" into a buffer written to from outside, which must be filled whole, as a first show.
//
// Each iteration runs our stage and then QTextDocument's counterpart (setHtml; layout; drawContents
// into an 800 x 572 image; all three for the whole show). The benchmark's time is ours; the counters
// are both medians in microseconds and ratio = ours / QTextDocument, which should stay at most 0.33.
// QTextDocument reads no file, so the read stage stands beside its whole show.
//
// QOR_COURSE_DIR in the environment names another course folder than the build's; QOR_BENCH_OURS_ONLY
// leaves QTextDocument out, for profiles of our side alone.
#include "engine/font.h"
#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "engine/render.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 572;
constexpr int kIterations = 200;

QString courseFolder()
{
    QByteArray dir = qgetenv("QOR_COURSE_DIR");
    if (dir.isEmpty())
        dir = QOR_COURSE_DIR;
    return QDir(QString::fromLocal8Bit(dir)).absolutePath();
}

struct PageCase
{
    std::string label; // relative to the course's page folder
    QString file;      // full path, internal form
};

// The pages of the course folder: the page extensions the engine inflates, in every subfolder.
std::vector<PageCase> coursePages(const QString &course)
{
    std::vector<PageCase> pages;
    const QString root = course + QStringLiteral("/hqor");
    QDirIterator it(root,
                    {QStringLiteral("*.htx"), QStringLiteral("*.hqor"), QStringLiteral("*.rqol"),
                     QStringLiteral("*.rqo")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString native = it.next();
        pages.push_back({QDir(root).relativeFilePath(native).toStdString(), qor::path::fromNative(native)});
    }
    std::sort(pages.begin(), pages.end(),
              [](const PageCase &a, const PageCase &b) { return a.label < b.label; });
    return pages;
}

// One section of the made-up page: a title bar, text with links, italics and a typed gap beside a
// picture, and a table of verb forms in four columns; about 1,000 characters, 360 pixels high.
QString longPageSection(int n)
{
    const int top = 16 + n * 360;
    QString s;
    s += QStringLiteral("<BOX COORDS=0,%1,800,40 COLOR=#1f4e9c YO=8><FONT FACE=\"Verdana, Arial\" SIZE=4 "
                        "COLOR=#ffffff><B>&nbsp;Lektion %2</B>\n")
             .arg(top)
             .arg(n + 1);
    s += QStringLiteral("<BOX COORDS=40,%1,440><FONT SIZE=2 COLOR=#000000>Hier lernst du die Formen von "
                        "<A HREF=\"verbtafel.htx\">parler</A> und <A HREF=\"main.htx\">finir</A>. <I>Lies "
                        "die Sätze laut</I> und achte auf die Endungen. Le <A GAP LSG=\"chat\" "
                        "HELP=\"c__t\">chat</A> dort sur le canapé, et nous parlons français.<BR>\n")
             .arg(top + 50);
    s += QStringLiteral("<BOX COORDS=520,%1,240><IMG SRC=\"bilder/turm.jpg\" ALT=\"Eiffelturm\"> "
                        "<IMG SRC=\"bilder/flagge.bmp\" ALT=\"Trikolore\">\n")
             .arg(top + 50);
    static const char *const kTenses[4][7] = {
        {"Présent", "parle", "parles", "parle", "parlons", "parlez", "parlent"},
        {"Imparfait", "parlais", "parlais", "parlait", "parlions", "parliez", "parlaient"},
        {"Futur", "parlerai", "parleras", "parlera", "parlerons", "parlerez", "parleront"},
        {"Passé simple", "parlai", "parlas", "parla", "parlâmes", "parlâtes", "parlèrent"},
    };
    s += QStringLiteral("<FONT SIZE=1><BOX COORDS=10,%1,60>&nbsp;<BR>je<BR>tu<BR>il<BR>nous<BR>vous<BR>ils\n")
             .arg(top + 200);
    for (int t = 0; t < 4; ++t) {
        s += QStringLiteral("<BOX COORDS=%1,%2,180><B><FONT COLOR=#1f4e9c>%3</B><FONT COLOR=#000000>")
                 .arg(70 + t * 180)
                 .arg(top + 200)
                 .arg(QString::fromUtf8(kTenses[t][0]));
        for (int p = 1; p < 7; ++p)
            s += QStringLiteral("<BR>") + QString::fromUtf8(kTenses[t][p]);
        s += u'\n';
    }
    return s;
}

QString longPageMarkup(int sections)
{
    QString s = QStringLiteral("<TITLE>Lange Seite</TITLE>\n<BODY BGCOLOR=#ffffff TEXT=#000000 LINK=#1f4e9c "
                               "GAP=#fff8d0>\n");
    for (int n = 0; n < sections; ++n)
        s += longPageSection(n);
    return s;
}

// A page through PageDocument as the page control shows it: read, parsed, laid out, drawn.
class OurPage
{
public:
    // Folder: where the page's links and pictures count from (empty: the file's folder).
    explicit OurPage(const QString &file, const QString &folder = {}) : m_file(file), m_page(&m_host)
    {
        m_page.XPath = folder.isEmpty() ? qor::path::folderOf(file) : folder;
        m_page.XFile = qor::path::fileNameOf(file);
        m_request.Width = kWidth;
        m_request.ClientHeight = kHeight;
    }

    QString read() const { return m_page.ReadPageFile(m_file); }
    void parse(const QString &markup)
    {
        m_page.ClearPage();
        m_page.ParseMarkup(markup, true);
    }
    void layout() { m_page.BuildPage(nullptr); }
    void paint() { DrawPage(m_page, m_buffer, m_request); }
    void show()
    {
        m_page.ShowPageText(m_file, read());
        paint();
    }
    // A pixel written from outside: the buffer no longer holds what the page drew, so the next show
    // fills all of it, as a first show into a new buffer does.
    void writeIntoBuffer()
    {
        if (!m_buffer.isNull())
            m_buffer.setPixel(0, 0, 0);
    }

private:
    QString m_file;
    qor::HeadlessPageHost m_host;
    PageDocument m_page;
    RenderRequest m_request;
    QImage m_buffer;
};

// QTextDocument on the same markup, laid out to the page's width and drawn into an image of the
// back buffer's size and format.
class ReferencePage
{
public:
    explicit ReferencePage(const QString &markup)
        : m_markup(markup), m_image(kWidth, kHeight, QImage::Format_RGB32)
    {
        m_font = FontOf(FontPart{});
    }

    void parse()
    {
        m_document = std::make_unique<QTextDocument>();
        m_document->setDefaultFont(m_font);
        m_document->setHtml(m_markup);
    }
    void layout()
    {
        m_document->setTextWidth(kWidth - 32);
        // Marked dirty so that every iteration lays the whole document out again.
        m_document->markContentsDirty(0, m_document->characterCount());
        benchmark::DoNotOptimize(m_document->documentLayout()->documentSize());
    }
    void paint()
    {
        m_image.fill(Qt::white);
        QPainter p(&m_image);
        m_document->drawContents(&p, QRectF(0, 0, kWidth, kHeight));
    }
    void show()
    {
        parse();
        m_document->setTextWidth(kWidth - 32);
        paint();
    }

private:
    QString m_markup;
    QFont m_font;
    QImage m_image;
    std::unique_ptr<QTextDocument> m_document;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + qsizetype(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Ours and the reference one after the other in every iteration, so both see the same machine.
// Prepare runs untimed before each iteration.
void sideBySide(benchmark::State &state, const std::function<void()> &ours,
                const std::function<void()> &reference, const std::function<void()> &prepare = {})
{
    static const bool oursOnly = qEnvironmentVariableIsSet("QOR_BENCH_OURS_ONLY");
    std::vector<double> oursTimes;
    std::vector<double> referenceTimes;
    for (auto _ : state) {
        if (prepare)
            prepare();
        const auto t0 = std::chrono::steady_clock::now();
        ours();
        const auto t1 = std::chrono::steady_clock::now();
        if (!oursOnly)
            reference();
        const auto t2 = std::chrono::steady_clock::now();
        oursTimes.push_back(seconds(t1 - t0));
        referenceTimes.push_back(seconds(t2 - t1));
        state.SetIterationTime(oursTimes.back());
    }
    const double a = median(oursTimes);
    const double b = median(referenceTimes);
    state.counters["ours_us"] = a * 1e6;
    state.counters["qtd_us"] = b * 1e6;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}

void registerPage(const std::string &label, const QString &file, const QString &folder = {},
                  int iterations = kIterations)
{
    OurPage probe(file, folder);
    const QString markup = probe.read();
    auto add = [&](const char *stage, std::function<void(benchmark::State &)> body) {
        benchmark::RegisterBenchmark((std::string(stage) + "/" + label).c_str(), body)
            ->UseManualTime()
            ->Iterations(iterations)
            ->Unit(benchmark::kMicrosecond);
    };
    add("read", [file, folder, markup](benchmark::State &state) {
        OurPage ours(file, folder);
        ReferencePage reference(markup);
        state.counters["chars"] = double(markup.size());
        sideBySide(
            state, [&] { benchmark::DoNotOptimize(ours.read()); }, [&] { reference.show(); });
    });
    add("parse", [file, folder, markup](benchmark::State &state) {
        OurPage ours(file, folder);
        ReferencePage reference(markup);
        sideBySide(
            state, [&] { ours.parse(markup); }, [&] { reference.parse(); });
    });
    add("layout", [file, folder, markup](benchmark::State &state) {
        OurPage ours(file, folder);
        ours.parse(markup);
        ReferencePage reference(markup);
        reference.parse();
        sideBySide(
            state, [&] { ours.layout(); }, [&] { reference.layout(); });
    });
    add("paint", [file, folder, markup](benchmark::State &state) {
        OurPage ours(file, folder);
        ours.parse(markup);
        ours.layout();
        ReferencePage reference(markup);
        reference.parse();
        reference.layout();
        sideBySide(
            state, [&] { ours.paint(); }, [&] { reference.paint(); });
    });
    add("show", [file, folder, markup](benchmark::State &state) {
        OurPage ours(file, folder);
        ReferencePage reference(markup);
        state.counters["chars"] = double(markup.size());
        sideBySide(
            state, [&] { ours.show(); }, [&] { reference.show(); });
    });
    // The whole show into a back buffer that does not hold the page drawn last.
    add("show_written", [file, folder, markup](benchmark::State &state) {
        OurPage ours(file, folder);
        ReferencePage reference(markup);
        sideBySide(
            state, [&] { ours.show(); }, [&] { reference.show(); }, [&] { ours.writeIntoBuffer(); });
    });
}

// The made-up page packed as the course packs its pages.
QString writeLongPage(const QTemporaryDir &dir, const QString &name, int sections)
{
    const QString file = qor::path::fromNative(dir.filePath(name));
    qor::files::writeAtomic(file, qor::zlib::deflate(qor::toCp1252(longPageMarkup(sections))));
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qor::installFontSubstitutes();
    qor::ConsoleUiServices ui(QStringLiteral("bench_page_pipeline"));
    qor::setUi(&ui);

    const QString course = courseFolder();
    const std::vector<PageCase> pages = coursePages(course);
    if (pages.empty()) {
        std::fprintf(stderr, "bench_page_pipeline: no pages in %s/hqor; build the course folder first\n",
                     qUtf8Printable(course));
        return 1;
    }
    PageDocument::SetProgramFolder(qor::path::withTrailingBackslash(qor::path::fromNative(course)));
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_page_pipeline: cannot make a temporary folder\n");
        return 1;
    }
    for (const PageCase &p : pages)
        registerPage(p.label, p.file);
    // The made-up pages take their pictures from the course's page folder.
    const QString pageFolder =
        qor::path::withTrailingBackslash(qor::path::fromNative(course + QStringLiteral("/hqor")));
    registerPage("long", writeLongPage(dir, QStringLiteral("long.htx"), 20), pageFolder);
    registerPage("long_x10", writeLongPage(dir, QStringLiteral("long_x10.htx"), 200), pageFolder,
                 kIterations / 10);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qor::setUi(nullptr);
    return 0;
}
