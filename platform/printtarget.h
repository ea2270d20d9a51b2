#pragma once

#include <QString>
#include <memory>

// Printing in the system's metric mapping: every length is in tenths of a millimetre, x to the right
// and y downwards from the top left corner of the page's printable area. One print target stands for
// the default printer (the program's one printer object); tests install a recording target, so no
// test prints.
namespace qor {

struct PrintFont
{
    QString family;
    int height = 0; // the character cell (ascent plus descent) in tenths of a millimetre
    bool bold = false;
    bool italic = false;

    bool operator==(const PrintFont &) const = default;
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

    // Starts a document with its first page open; throws Error with a message for people when the
    // printer cannot start it.
    virtual void beginDocument(const QString &title) = 0;
    virtual void newPage() = 0;
    // Ends the document and hands it on; throws Error when that fails.
    virtual void endDocument() = 0;

    // Drawing, between beginDocument and endDocument. Text is drawn without a background.
    virtual void setFont(const PrintFont &font) = 0;
    virtual int textWidth(const QString &text) = 0;
    // The text in the current font with the top of its character cell at y.
    virtual void textOut(int x, int y, const QString &text) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // The frame of the rectangle from (left, top) to (right, bottom), not filled.
    virtual void frameRect(int left, int top, int right, int bottom) = 0;
};

// The default printer. When no printer is installed, documents become PDF files in the user's
// documents folder, and a message box tells where each one went.
class SystemPrinter : public PrintTarget
{
public:
    struct Options
    {
        bool alwaysPdf = false; // as if no printer were installed
        QString pdfFolder;      // Windows form; empty: the user's documents folder
    };

    SystemPrinter();
    explicit SystemPrinter(Options options);
    ~SystemPrinter() override;

    bool setupDialog() override;
    void setOrientation(PrintOrientation orientation) override;
    int pageWidth() override;
    int pageHeight() override;
    void beginDocument(const QString &title) override;
    void newPage() override;
    void endDocument() override;
    void setFont(const PrintFont &font) override;
    int textWidth(const QString &text) override;
    void textOut(int x, int y, const QString &text) override;
    void line(int x1, int y1, int x2, int y2) override;
    void frameRect(int left, int top, int right, int bottom) override;

    // The PDF file the last document went to; empty when it went to a printer.
    QString lastPdfFile() const;

private:
    struct Job;
    Options m_options;
    std::unique_ptr<Job> m_job;
};

// The target in use: the default printer unless another one is installed.
PrintTarget &printer();
void setPrinter(PrintTarget *target); // nullptr: back to the default printer

// A PDF file name in the folder that is not taken yet: the title (characters a file name cannot hold
// replaced by "_") and ".pdf", else " (2)", " (3)" ... before the extension. Windows form.
QString freePdfFileName(const QString &folder, const QString &title);

} // namespace qor
