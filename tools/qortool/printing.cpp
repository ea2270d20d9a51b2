// print-cards and print-list: the editor's index cards and word list of a library as a PDF file,
// through the same code as the editor's print commands.
#include "tools/qortool/commands.h"

#include "coursedata/bibliothek.h"
#include "editor/cardprinting.h"
#include "editor/listprinting.h"
#include "platform/files.h"
#include "platform/printtarget.h"
#include "platform/winpath.h"

namespace {

struct PrintArgs
{
    QString library, templateFile, output;
};

// LIBRARY [TEMPLATE] -o OUT.pdf
std::optional<PrintArgs> parsePrintArgs(QStringList args, bool withTemplate)
{
    PrintArgs a;
    const qsizetype o = args.indexOf(QStringLiteral("-o"));
    if (o < 0 || o + 1 >= args.size())
        return std::nullopt;
    a.output = internalPath(args[o + 1]);
    args.remove(o, 2);
    if (args.isEmpty() || args.size() > (withTemplate ? 2 : 1))
        return std::nullopt;
    a.library = internalPath(args[0]);
    if (args.size() == 2)
        a.templateFile = internalPath(args[1]);
    return a;
}

// The course's template: Editor\Karteikarten.txt in the library's folder or one above it.
QString courseTemplate(const QString &library)
{
    QString folder = qor::path::folderOf(library);
    while (!folder.isEmpty()) {
        const QString candidate =
            qor::path::withTrailingBackslash(folder) + QStringLiteral(u"Editor\\Karteikarten.txt");
        if (qor::path::fileExists(candidate))
            return candidate;
        const QString parent = qor::path::folderOf(qor::path::withoutTrailingBackslash(folder));
        if (parent == folder)
            break;
        folder = parent;
    }
    return QString();
}

// A library that is missing, cannot be read, is damaged or holds no entry prints nothing: each is
// an error that names the file, so no script takes an empty print for the library's.
void loadLibrary(TBibliothek &lib, const QString &file)
{
    // The library reader takes a missing file for an empty library; reading it here says why not.
    const QByteArray data = qor::files::read(file);
    if (lib.ReadFromBytes(data, true, file) == -2)
        throw qor::FormatError(lib.ReadError);
    if (lib.VocCount(false) == 0)
        throw qor::FormatError(QStringLiteral("Die Bibliothek %1 enthält keine Vokabeln: nichts gedruckt.")
                                   .arg(qor::path::display(file)));
}

qor::SystemPrinter::Options pdfOptions(const QString &output)
{
    qor::SystemPrinter::Options options;
    options.pdfFile = output;
    options.paper = QSizeF(210, 297);
    return options;
}

int printCards(const QStringList &args)
{
    const auto a = parsePrintArgs(args, true);
    if (!a)
        return fail(QStringLiteral("usage: print-cards LIBRARY [TEMPLATE] -o OUT.pdf"));
    TBibliothek lib;
    loadLibrary(lib, a->library);
    const QString templateFile = a->templateFile.isEmpty() ? courseTemplate(a->library) : a->templateFile;
    if (templateFile.isEmpty() || !qor::path::fileExists(templateFile))
        return fail(
            QStringLiteral("no card template (Editor\\Karteikarten.txt) beside the library; name one"));
    qor::SystemPrinter printer(pdfOptions(a->output));
    TDocument doc(lib);
    doc.LoadTemplateFile(templateFile);
    doc.Select(0xFF, false, -100, 100);
    doc.Title = qor::path::fileNameOf(a->library);
    // Fronts and backs go through the printer one after the other, as two documents.
    const QString output = a->output;
    const QString backs = output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                              ? output.chopped(4) + QStringLiteral("-rueckseiten.pdf")
                              : output + QStringLiteral("-rueckseiten");
    doc.Print(printer, true);
    qor::SystemPrinter backPrinter(pdfOptions(backs));
    doc.Print(backPrinter, false);
    if (printer.lastPdfFile().isEmpty() || backPrinter.lastPdfFile().isEmpty())
        return fail(QStringLiteral("nothing was printed"));
    std::printf("%s\n%s\n", qor::path::display(output).toUtf8().constData(),
                qor::path::display(backs).toUtf8().constData());
    return 0;
}

int printList(const QStringList &args)
{
    const auto a = parsePrintArgs(args, false);
    if (!a)
        return fail(QStringLiteral("usage: print-list LIBRARY -o OUT.pdf"));
    TBibliothek lib;
    loadLibrary(lib, a->library);
    qor::SystemPrinter printer(pdfOptions(a->output));
    qor::PrintList(lib, printer);
    if (printer.lastPdfFile().isEmpty())
        return fail(QStringLiteral("nothing was printed"));
    std::printf("%s\n", qor::path::display(a->output).toUtf8().constData());
    return 0;
}

} // namespace

QList<QortoolCommand> printCommands()
{
    return {
        {QStringLiteral("print-cards"),
         QStringLiteral(
             "print-cards LIBRARY [TEMPLATE] -o OUT.pdf   index cards: the fronts into OUT.pdf, the "
             "backs into OUT-rueckseiten.pdf"),
         guardedCommand(printCards)},
        {QStringLiteral("print-list"),
         QStringLiteral("print-list LIBRARY -o OUT.pdf   the library as a word list"),
         guardedCommand(printList)},
    };
}
