/*
 * Draws printouts through QPainter onto a printer, an in-memory PDF or an image, converting tenths
 * of a millimetre to device pixels on the way. A target's beginDocument picks the device and
 * passes it with its scale to startPainting, which resets the drawing state. The drawing methods
 * share that state in Painter, and those that mark the page do nothing unless painting is active.
 * The painter must end before its device goes away, so endDocument and the destructors call
 * stopPainting before anything is released. Callers reach the target in use through printer().
 */
#include "platform/printtarget.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cmath>

namespace qor {
namespace {

// Not owned: whoever installs a target keeps it alive until another one or nullptr is set.
PrintTarget *installed = nullptr;

constexpr int kPdfResolution = 600;

bool printerInstalled()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

QString documentsFolder()
{
    // The documents folder may be unnamed or not exist on disk; the home folder then takes its
    // place.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !path::folderExists(path::fromNative(folder)))
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return path::withTrailingBackslash(path::fromNative(folder));
}

} // namespace

struct PainterPrintTarget::Painter
{
    QPainter painter;
    QPaintDevice *device = nullptr;
    double scale = 1; // device pixels per tenth of a millimetre
    QPointF corner;   // the printable area's corner on the paper, tenths of a millimetre
    bool fullPage = false;
    PrintFont printFont{QStringLiteral("Arial"), 40};
    QFont font;
    // Measured only while the painter is active, because textOut needs it to get from the cell's
    // top to the baseline.
    double ascent = 0; // of font, in device pixels
    QPen pen;
    QColor textColor = Qt::black;

    // At 600 dpi the scale is 600 / 254 = 2.362, so x = 100 (10 mm) lands on pixel 236.2. In
    // full-page mode with a printable corner at 42, the same x becomes (100 - 42) * 2.362 = 137,
    // as the device's own origin already lies 42 in from the paper's edge.
    QPointF at(int x, int y) const
    {
        QPointF p(x, y);
        if (fullPage)
            p -= corner;
        return p * scale;
    }
    void applyFont()
    {
        // A height of 40 at 600 dpi gives 94 pixels; a tiny height on a coarse device would round
        // to 0, hence the minimum of 1.
        font = gdiFont(printFont.family, qMax(1, int(std::lround(printFont.height * scale))), printFont.bold,
                       printFont.italic, printFont.underline);
        if (painter.isActive()) {
            painter.setFont(font);
            ascent = QFontMetricsF(font, device).ascent();
        }
    }
};

PainterPrintTarget::PainterPrintTarget() : m_p(std::make_unique<Painter>()) {}

// Defined here because unique_ptr can delete Painter only where its type is complete.
PainterPrintTarget::~PainterPrintTarget()
{
    stopPainting();
}

bool PainterPrintTarget::startPainting(QPaintDevice *device, double scale, QPointF printableCorner)
{
    Painter &p = *m_p;
    stopPainting();
    p.device = device;
    // The scale must be in place before setPen and setFont below, which multiply by it.
    p.scale = scale;
    p.corner = printableCorner;
    p.fullPage = false;
    if (!p.painter.begin(device)) {
        // With no device, textWidth answers 0 instead of measuring against one that cannot be
        // painted.
        p.device = nullptr;
        return false;
    }
    p.painter.setBrush(Qt::NoBrush);
    p.painter.setBackgroundMode(Qt::TransparentMode);
    // Each document starts from these defaults, so a pen, colour or font set before beginDocument
    // does not carry over.
    setPen(PrintPen{});
    setTextColor(Qt::black);
    setFont(PrintFont{QStringLiteral("Arial"), 40});
    return true;
}

void PainterPrintTarget::stopPainting()
{
    if (m_p->painter.isActive())
        m_p->painter.end();
}

bool PainterPrintTarget::painting() const
{
    return m_p->painter.isActive();
}

void PainterPrintTarget::setFullPage(bool on)
{
    m_p->fullPage = on;
}

void PainterPrintTarget::setFont(const PrintFont &font)
{
    m_p->printFont = font;
    m_p->applyFont();
}

void PainterPrintTarget::setTextColor(const QColor &color)
{
    m_p->textColor = color;
}

void PainterPrintTarget::setPen(const PrintPen &pen)
{
    Painter &p = *m_p;
    // The default width of 2 becomes about 4.7 pixels at 600 dpi. Flat caps keep a line from
    // reaching beyond its end points.
    p.pen = QPen(pen.color, pen.width * p.scale, pen.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
    if (p.painter.isActive())
        p.painter.setPen(p.pen);
}

int PainterPrintTarget::textWidth(const QString &text)
{
    Painter &p = *m_p;
    if (!p.device)
        return 0;
    // Measured in device pixels with the font as it will be drawn, then scaled back: 118 pixels at
    // 600 dpi give 50, that is 5 mm.
    return int(std::lround(QFontMetricsF(p.font, p.device).horizontalAdvance(text) / p.scale));
}

void PainterPrintTarget::textOut(int x, int y, const QString &text)
{
    Painter &p = *m_p;
    if (!p.painter.isActive())
        return;
    // Text takes its own colour; lines and frames keep the pen.
    p.painter.setPen(p.textColor);
    // drawText takes the baseline, so the ascent moves the text down until its cell's top is at y.
    // The ascent is in pixels already and is added after the scaling.
    p.painter.drawText(p.at(x, y) + QPointF(0, p.ascent), text);
    p.painter.setPen(p.pen);
}

void PainterPrintTarget::line(int x1, int y1, int x2, int y2)
{
    Painter &p = *m_p;
    if (p.painter.isActive())
        p.painter.drawLine(p.at(x1, y1), p.at(x2, y2));
}

void PainterPrintTarget::frameRect(int left, int top, int right, int bottom)
{
    Painter &p = *m_p;
    // The painter keeps NoBrush from startPainting, so what lies inside the frame stays visible.
    if (p.painter.isActive())
        p.painter.drawRect(QRectF(p.at(left, top), p.at(right, bottom)));
}

void PainterPrintTarget::fillRect(int left, int top, int right, int bottom, const QColor &color)
{
    Painter &p = *m_p;
    if (p.painter.isActive())
        p.painter.fillRect(QRectF(p.at(left, top), p.at(right, bottom)), color);
}

void PainterPrintTarget::setClip(int left, int top, int right, int bottom)
{
    Painter &p = *m_p;
    // Replaces an earlier clip rather than intersecting with it.
    if (p.painter.isActive())
        p.painter.setClipRect(QRectF(p.at(left, top), p.at(right, bottom)));
}

void PainterPrintTarget::clearClip()
{
    Painter &p = *m_p;
    if (p.painter.isActive())
        p.painter.setClipping(false);
}

// The printer object lives as long as the target, so the set-up dialog's choices hold for every
// document. A PDF document is drawn into memory and written atomically when it ends.
struct SystemPrinter::Job
{
    QPrinter printer{QPrinter::HighResolution};
    bool toPdf = false;
    // Declared before the writer, so that it is destroyed after the writer that points to it.
    QBuffer pdfBytes;
    std::unique_ptr<QPdfWriter> pdf;
    // Points to either printer or pdf above, owns nothing, and is set anew by each beginDocument.
    QPagedPaintDevice *device = nullptr;
    QString title;
    QString lastPdf;

    QRectF printableArea() const { return printer.pageLayout().paintRect(QPageLayout::Millimeter); }
    QRectF paper() const { return printer.pageLayout().fullRect(QPageLayout::Millimeter); }
};

SystemPrinter::SystemPrinter() : SystemPrinter(Options{}) {}

SystemPrinter::SystemPrinter(Options options) : m_options(std::move(options)), m_job(std::make_unique<Job>())
{
    // Decided once: a printer installed later does not change where this object's documents go.
    m_job->toPdf = m_options.alwaysPdf || !m_options.pdfFile.isEmpty() || !printerInstalled();
    if (m_job->toPdf)
        m_job->printer.setOutputFormat(QPrinter::PdfFormat);
    if (!m_options.paper.isEmpty())
        m_job->printer.setPageSize(QPageSize(m_options.paper, QPageSize::Millimeter));
}

// The job is destroyed before the base class's destructor runs, so painting has to end here, while
// the device still exists.
SystemPrinter::~SystemPrinter()
{
    stopPainting();
}

bool SystemPrinter::setupDialog()
{
    // Without a printer only the paper and its orientation can be chosen.
    if (m_job->toPdf) {
        QPageSetupDialog dialog(&m_job->printer);
        return dialog.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(&m_job->printer);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
}

void SystemPrinter::setOrientation(PrintOrientation orientation)
{
    // Changes the printer's layout only. A PDF writer gets a copy of that layout in beginDocument,
    // so a PDF already begun keeps its orientation.
    m_job->printer.setPageOrientation(orientation == PrintOrientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
}

namespace {

// Rounds to the nearest unit: a margin of 4.23 mm becomes 42.
int tenths(double millimetres)
{
    return int(std::lround(millimetres * 10));
}

} // namespace

int SystemPrinter::pageWidth()
{
    return tenths(m_job->printableArea().width());
}

int SystemPrinter::pageHeight()
{
    return tenths(m_job->printableArea().height());
}

int SystemPrinter::paperWidth()
{
    return tenths(m_job->paper().width());
}

int SystemPrinter::paperHeight()
{
    return tenths(m_job->paper().height());
}

int SystemPrinter::printableLeft()
{
    return tenths(m_job->printableArea().left());
}

int SystemPrinter::printableTop()
{
    return tenths(m_job->printableArea().top());
}

int SystemPrinter::resolution()
{
    return m_job->toPdf ? kPdfResolution : m_job->printer.resolution();
}

void SystemPrinter::beginDocument(const QString &title)
{
    Job &job = *m_job;
    // A document still open is ended here; in PDF mode its bytes are discarded below and no file
    // is written.
    stopPainting();
    job.title = title;
    job.lastPdf.clear();
    if (job.toPdf) {
        // QBuffer ignores setData while it is open, so it is closed first.
        job.pdfBytes.close();
        job.pdfBytes.setData(QByteArray());
        job.pdfBytes.open(QIODevice::WriteOnly);
        job.pdf = std::make_unique<QPdfWriter>(&job.pdfBytes);
        job.pdf->setTitle(title);
        job.pdf->setCreator(QStringLiteral(u"qor französisch"));
        job.pdf->setResolution(kPdfResolution);
        job.pdf->setPageLayout(job.printer.pageLayout());
        job.device = job.pdf.get();
    } else {
        job.printer.setDocName(title);
        job.device = &job.printer;
    }
    // The painter's origin is the printable area's top left corner on both devices.
    const QRectF area = job.printableArea();
    // The scale comes from the device itself, after setResolution: 254 tenths of a millimetre make
    // an inch. The area is in millimetres, hence the factor 10 for its corner.
    if (!startPainting(job.device, job.device->logicalDpiX() / 254.0, area.topLeft() * 10))
        throw Error(QStringLiteral(u"Der Drucker kann den Ausdruck nicht beginnen."));
}

void SystemPrinter::newPage()
{
    // The painter stays active across the page change, so font, pen and full-page mode carry over.
    if (painting())
        m_job->device->newPage();
}

void SystemPrinter::endDocument()
{
    Job &job = *m_job;
    if (!painting())
        return;
    stopPainting();
    if (!job.toPdf)
        return;
    job.pdf.reset(); // finishes the file
    // This copy keeps the data when the buffer is emptied below.
    const QByteArray bytes = job.pdfBytes.data();
    job.pdfBytes.close();
    job.pdfBytes.setData(QByteArray());
    if (!m_options.pdfFile.isEmpty()) {
        files::writeAtomic(m_options.pdfFile, bytes);
        // Set after the write, so an exception from it leaves lastPdfFile() empty.
        job.lastPdf = m_options.pdfFile;
        return;
    }
    const QString folder =
        m_options.pdfFolder.isEmpty() ? documentsFolder() : path::withTrailingBackslash(m_options.pdfFolder);
    const QString file = freePdfFileName(folder, job.title);
    files::writeAtomic(file, bytes);
    job.lastPdf = file;
    messageBox(QStringLiteral(u"Es ist kein Drucker eingerichtet. Der Ausdruck wurde als PDF-Datei "
                              u"gespeichert:\r\n%1")
                   .arg(path::display(file)),
               QStringLiteral("*qor"), MB_ICONINFORMATION);
}

QString SystemPrinter::lastPdfFile() const
{
    return m_job->lastPdf;
}

// The image is held by reference and painted directly, so it must outlive this object.
ImagePrinter::ImagePrinter(QImage &image, double scale, int paperWidth, int paperHeight)
    : m_image(image), m_scale(scale), m_paperWidth(paperWidth), m_paperHeight(paperHeight)
{
}

ImagePrinter::~ImagePrinter()
{
    stopPainting();
}

int ImagePrinter::resolution()
{
    // A scale of 0.4 pixels per tenth of a millimetre gives 101.6, reported as 102 dpi.
    return int(std::lround(m_scale * 254));
}

void ImagePrinter::beginDocument(const QString &)
{
    m_image.fill(Qt::white);
    if (!startPainting(&m_image, m_scale, QPointF()))
        throw Error(QStringLiteral(u"Die Vorschau kann nicht gezeichnet werden."));
}

// Restarts painting on the same image, so unlike SystemPrinter's new page it also resets font,
// pen, colour and full-page mode.
void ImagePrinter::newPage()
{
    stopPainting();
    beginDocument(QString());
}

void ImagePrinter::endDocument()
{
    stopPainting();
}

PrintTarget &printer()
{
    if (installed)
        return *installed;
    // Never destroyed: at the process's end the application object it needs is gone already.
    static SystemPrinter *systemPrinter = new SystemPrinter;
    return *systemPrinter;
}

void setPrinter(PrintTarget *target)
{
    installed = target;
}

QString freePdfFileName(const QString &folder, const QString &title)
{
    QString name = title.trimmed();
    // "A/B: 1" becomes "A_B_ 1"; control characters are replaced as well.
    for (QChar &c : name)
        if (c < u' ' || QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    if (name.isEmpty())
        name = QStringLiteral("Ausdruck");
    const QString base = path::withTrailingBackslash(folder) + name;
    QString file = base + QStringLiteral(".pdf");
    // The number goes into the suffix alone, so a "%1" in the title stays as it is. The search
    // ends at " (999)".
    for (int n = 2; path::exists(file) && n < 1000; ++n)
        file = base + QStringLiteral(" (%1).pdf").arg(n);
    return file;
}

} // namespace qor
