#include "platform/printtarget.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QBuffer>
#include <QFontMetricsF>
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

PrintTarget *installed = nullptr;

// Lines a little wider than the thinnest the printer can make, so frames stay visible on paper.
constexpr double kLineWidth = 2.0; // tenths of a millimetre

bool printerInstalled()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !path::folderExists(path::fromNative(folder)))
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return path::withTrailingBackslash(path::fromNative(folder));
}

} // namespace

// The printer object lives as long as the target, so the set-up dialog's choices hold for every
// document. A PDF document is drawn into memory and written atomically when it ends.
struct SystemPrinter::Job
{
    QPrinter printer{QPrinter::HighResolution};
    bool toPdf = false;
    QBuffer pdfBytes;
    std::unique_ptr<QPdfWriter> pdf;
    QPagedPaintDevice *device = nullptr;
    QPainter painter;
    double scale = 1; // device pixels per tenth of a millimetre
    QFont font;
    double ascent = 0; // of font, in device pixels
    QString title;
    QString lastPdf;

    int toDevice(int v) const { return int(std::lround(v * scale)); }
    QRectF printableArea() const { return printer.pageLayout().paintRect(QPageLayout::Millimeter); }
};

SystemPrinter::SystemPrinter() : SystemPrinter(Options{}) {}

SystemPrinter::SystemPrinter(Options options) : m_options(std::move(options)), m_job(std::make_unique<Job>())
{
    m_job->toPdf = m_options.alwaysPdf || !printerInstalled();
    if (m_job->toPdf)
        m_job->printer.setOutputFormat(QPrinter::PdfFormat);
}

SystemPrinter::~SystemPrinter()
{
    if (m_job->painter.isActive())
        m_job->painter.end();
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
    m_job->printer.setPageOrientation(orientation == PrintOrientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
}

int SystemPrinter::pageWidth()
{
    return int(std::lround(m_job->printableArea().width() * 10));
}

int SystemPrinter::pageHeight()
{
    return int(std::lround(m_job->printableArea().height() * 10));
}

void SystemPrinter::beginDocument(const QString &title)
{
    Job &job = *m_job;
    if (job.painter.isActive())
        job.painter.end();
    job.title = title;
    job.lastPdf.clear();
    if (job.toPdf) {
        job.pdfBytes.close();
        job.pdfBytes.setData(QByteArray());
        job.pdfBytes.open(QIODevice::WriteOnly);
        job.pdf = std::make_unique<QPdfWriter>(&job.pdfBytes);
        job.pdf->setTitle(title);
        job.pdf->setCreator(QStringLiteral(u"qor französisch"));
        job.pdf->setResolution(600);
        job.pdf->setPageLayout(job.printer.pageLayout());
        job.device = job.pdf.get();
    } else {
        job.printer.setDocName(title);
        job.device = &job.printer;
    }
    if (!job.painter.begin(job.device))
        throw Error(QStringLiteral(u"Der Drucker kann den Ausdruck nicht beginnen."));
    // The painter's origin is the printable area's top left corner on both devices.
    job.scale = job.device->logicalDpiX() / 254.0;
    job.painter.setPen(QPen(Qt::black, kLineWidth * job.scale));
    job.painter.setBrush(Qt::NoBrush);
    job.painter.setBackgroundMode(Qt::TransparentMode);
    setFont(PrintFont{QStringLiteral("Arial"), 40});
}

void SystemPrinter::newPage()
{
    if (m_job->painter.isActive())
        m_job->device->newPage();
}

void SystemPrinter::endDocument()
{
    Job &job = *m_job;
    if (!job.painter.isActive())
        return;
    job.painter.end();
    if (!job.toPdf)
        return;
    job.pdf.reset(); // finishes the file
    const QByteArray bytes = job.pdfBytes.data();
    job.pdfBytes.close();
    job.pdfBytes.setData(QByteArray());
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

void SystemPrinter::setFont(const PrintFont &font)
{
    Job &job = *m_job;
    job.font = gdiFont(font.family, qMax(1, job.toDevice(font.height)), font.bold, font.italic);
    if (job.painter.isActive()) {
        job.painter.setFont(job.font);
        job.ascent = QFontMetricsF(job.font, job.device).ascent();
    }
}

int SystemPrinter::textWidth(const QString &text)
{
    Job &job = *m_job;
    if (!job.device)
        return 0;
    return int(std::lround(QFontMetricsF(job.font, job.device).horizontalAdvance(text) / job.scale));
}

void SystemPrinter::textOut(int x, int y, const QString &text)
{
    Job &job = *m_job;
    if (job.painter.isActive())
        job.painter.drawText(QPointF(x * job.scale, y * job.scale + job.ascent), text);
}

void SystemPrinter::line(int x1, int y1, int x2, int y2)
{
    Job &job = *m_job;
    if (job.painter.isActive())
        job.painter.drawLine(QPointF(x1 * job.scale, y1 * job.scale),
                             QPointF(x2 * job.scale, y2 * job.scale));
}

void SystemPrinter::frameRect(int left, int top, int right, int bottom)
{
    Job &job = *m_job;
    if (job.painter.isActive())
        job.painter.drawRect(QRectF(QPointF(left * job.scale, top * job.scale),
                                    QPointF(right * job.scale, bottom * job.scale)));
}

QString SystemPrinter::lastPdfFile() const
{
    return m_job->lastPdf;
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
    for (QChar &c : name)
        if (c < u' ' || QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    if (name.isEmpty())
        name = QStringLiteral("Ausdruck");
    const QString base = path::withTrailingBackslash(folder) + name;
    QString file = base + QStringLiteral(".pdf");
    for (int n = 2; path::exists(file) && n < 1000; ++n)
        file = base + QStringLiteral(" (%1).pdf").arg(n);
    return file;
}

} // namespace qor
