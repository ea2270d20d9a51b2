#pragma once

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <memory>

class QImage;
class QPaintDevice;

// Printing in the system's metric mapping: every length is in tenths of a millimetre, x to the right
// and y downwards from the top left corner of the page's printable area (or of the paper, in the
// full-page mode). One print target stands for the default printer (the program's one printer
// object); tests install a recording target, so no test prints.
namespace qor {

struct PrintFont
{
    QString family;
    int height = 0; // the character cell (ascent plus descent) in tenths of a millimetre
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const PrintFont &) const = default;
};

// The pen of lines and frames.
struct PrintPen
{
    QColor color = Qt::black;
    bool dashed = false;
    int width = 2; // tenths of a millimetre: a little wider than the thinnest a printer makes

    bool operator==(const PrintPen &) const = default;
};

enum class PrintOrientation { Portrait, Landscape };

class PrintTarget
{
public:
    virtual ~PrintTarget() = default;

    // The printer set-up dialog (printer, paper, orientation); false when it was cancelled.
    virtual bool setupDialog() = 0;
    // The orientation of the next document's pages; set before asking for the page size.
    virtual void setOrientation(PrintOrientation orientation) = 0;
    // The printable area of a page in tenths of a millimetre.
    virtual int pageWidth() = 0;
    virtual int pageHeight() = 0;
    // The whole sheet, and where on it the printable area begins, in tenths of a millimetre.
    virtual int paperWidth() = 0;
    virtual int paperHeight() = 0;
    virtual int printableLeft() = 0;
    virtual int printableTop() = 0;
    // Dots per inch of the device the document goes to.
    virtual int resolution() = 0;

    // Starts a document with its first page open; throws Error with a message for people when the
    // printer cannot start it.
    virtual void beginDocument(const QString &title) = 0;
    virtual void newPage() = 0;
    // Ends the document and hands it on; throws Error when that fails.
    virtual void endDocument() = 0;

    // Drawing, between beginDocument and endDocument. Text is drawn without a background.
    // In the full-page mode positions count from the paper's corner: cards are placed on the sheet,
    // whatever margins the printer keeps. Each document starts without it.
    virtual void setFullPage(bool on) = 0;
    virtual void setFont(const PrintFont &font) = 0;
    virtual void setTextColor(const QColor &color) = 0;
    virtual void setPen(const PrintPen &pen) = 0;
    virtual int textWidth(const QString &text) = 0;
    // The text in the current font with the top of its character cell at y.
    virtual void textOut(int x, int y, const QString &text) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // The frame of the rectangle from (left, top) to (right, bottom), not filled.
    virtual void frameRect(int left, int top, int right, int bottom) = 0;
    // The rectangle filled, without a frame.
    virtual void fillRect(int left, int top, int right, int bottom, const QColor &color) = 0;
    // Drawing stays inside the rectangle until the clip is cleared.
    virtual void setClip(int left, int top, int right, int bottom) = 0;
    virtual void clearClip() = 0;
};

// The drawing of the targets that paint with QPainter: the 0.1 mm unit through one scale, text
// placed by the top of its cell (QPainter places the baseline).
class PainterPrintTarget : public PrintTarget
{
public:
    PainterPrintTarget();
    ~PainterPrintTarget() override;

    void setFullPage(bool on) override;
    void setFont(const PrintFont &font) override;
    void setTextColor(const QColor &color) override;
    void setPen(const PrintPen &pen) override;
    int textWidth(const QString &text) override;
    void textOut(int x, int y, const QString &text) override;
    void line(int x1, int y1, int x2, int y2) override;
    void frameRect(int left, int top, int right, int bottom) override;
    void fillRect(int left, int top, int right, int bottom, const QColor &color) override;
    void setClip(int left, int top, int right, int bottom) override;
    void clearClip() override;

protected:
    // Starts painting on the device: scale in device pixels per tenth of a millimetre, the printable
    // area's corner on the paper in tenths of a millimetre. False when the device cannot be painted.
    bool startPainting(QPaintDevice *device, double scale, QPointF printableCorner);
    void stopPainting();
    bool painting() const;

private:
    struct Painter;
    std::unique_ptr<Painter> m_p;
};

// The default printer. When no printer is installed, documents become PDF files in the user's
// documents folder, and a message box tells where each one went.
class SystemPrinter : public PainterPrintTarget
{
public:
    struct Options
    {
        bool alwaysPdf = false; // as if no printer were installed
        QString pdfFolder;      // Windows form; empty: the user's documents folder
        QString pdfFile;        // Windows form; set: every document becomes this file, untold
        QSizeF paper;           // millimetres, upright; empty: the printer's own paper
    };

    SystemPrinter();
    explicit SystemPrinter(Options options);
    ~SystemPrinter() override;

    bool setupDialog() override;
    void setOrientation(PrintOrientation orientation) override;
    int pageWidth() override;
    int pageHeight() override;
    int paperWidth() override;
    int paperHeight() override;
    int printableLeft() override;
    int printableTop() override;
    int resolution() override;
    void beginDocument(const QString &title) override;
    void newPage() override;
    void endDocument() override;

    // The PDF file the last document went to; empty when it went to a printer.
    QString lastPdfFile() const;

private:
    struct Job;
    Options m_options;
    std::unique_ptr<Job> m_job;
};

// Paints a sheet into an image at the given scale (pixels per tenth of a millimetre): the screen's
// preview of a page. The image keeps what was drawn; a new page clears it to white.
class ImagePrinter : public PainterPrintTarget
{
public:
    ImagePrinter(QImage &image, double scale, int paperWidth, int paperHeight);
    ~ImagePrinter() override;

    bool setupDialog() override { return false; }
    void setOrientation(PrintOrientation) override {}
    int pageWidth() override { return m_paperWidth; }
    int pageHeight() override { return m_paperHeight; }
    int paperWidth() override { return m_paperWidth; }
    int paperHeight() override { return m_paperHeight; }
    int printableLeft() override { return 0; }
    int printableTop() override { return 0; }
    int resolution() override;
    void beginDocument(const QString &title) override;
    void newPage() override;
    void endDocument() override;

private:
    QImage &m_image;
    double m_scale;
    int m_paperWidth, m_paperHeight;
};

// The target in use: the default printer unless another one is installed.
PrintTarget &printer();
void setPrinter(PrintTarget *target); // nullptr: back to the default printer

// A PDF file name in the folder that is not taken yet: the title (characters a file name cannot hold
// replaced by "_") and ".pdf", else " (2)", " (3)" ... before the extension. Windows form.
QString freePdfFileName(const QString &folder, const QString &title);

} // namespace qor
