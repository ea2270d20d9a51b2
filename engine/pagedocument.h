#pragma once

#include "engine/aliaslist.h"
#include "engine/fmttext.h"
#include "engine/namedrectlist.h"
#include "engine/piclist.h"
#include "engine/tags.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <array>
#include <memory>

namespace qor {
class PageHost;
}

// The page behind a page control, without any widget: where the page comes from (XPath, XFile),
// its variables, aliases and conditions, the history, and what a page build produces (title,
// colours, runs, pictures, link areas). Loading and parsing run here; layout and painting read the
// runs. Its state is open to the stages that fill and read it: tag handlers, layout, rendering.
class PageDocument
{
public:
    explicit PageDocument(qor::PageHost *Host = nullptr);
    PageDocument(const PageDocument &) = delete;
    PageDocument &operator=(const PageDocument &) = delete;

    // The folder of the running program, with a trailing backslash; page names relative to nothing
    // count from here. Set by tests and tools that run pages of another folder.
    static QString ProgramFolder();
    static void SetProgramFolder(const QString &Folder);

    // --- host operations -------------------------------------------------------------------------
    QString GetVariable(const QString &Name) const { return Variables.Value(Name); }
    void SetVariable(const QString &Name, const QString &Value) { Variables.SetValue(Name, Value); }
    // Name with its "#"; the alias list is created on first use.
    void SetAlias(const QString &Name, const QString &Value);
    bool IsCondition(const QString &Name) const;
    void SetCondition(const QString &Name, bool On);
    // Appends the entry (XPath + XFile when empty) unless the history already ends with it.
    void PushHistory(const QString &Entry = {});
    // The first link whose target file is missing, as the page wrote it; empty when all are good.
    QString FindBadLink() const;
    // A link target as a full path (a leading "*" kept in front, the "@" hint dropped).
    QString ResolvePath(const QString &Target) const;
    // Empty: the program folder.
    void SetXPath(const QString &Value);

    // --- loading and building --------------------------------------------------------------------
    // The markup of a page file (XPath + Name unless the name has a drive): zlib-inflated for the
    // extensions .hqor, .rqol, .htx and .rqo (exact case), plain otherwise; a CR (unless the last
    // character is one) and a NUL appended. Throws qor::Error with a message for people.
    QString ReadPageFile(const QString &Name) const;
    // The markup of a page file's bytes (File only names it in messages).
    static QString PageText(QByteArray Bytes, bool Compressed, const QString &File);
    // Show mode: a new page from the file; otherwise its markup is parsed into the current page
    // (INCLUDE). A read error is shown in a warning box and answers false.
    bool LoadPageFile(const QString &Name, bool Show);
    // A new page from the markup read from the named file: ClearPage, then BuildPage.
    void ShowPageText(const QString &Name, const QString &Text);
    // Everything a page created goes; variables, conditions, history, styles and permanent
    // pictures stay.
    void ClearPage();
    // Parses the text with a fresh format (without text: clears the link areas, keeping the names).
    void BuildPage(const QString *Text);
    void BuildPage(const QString &Text) { BuildPage(&Text); }

    // --- markup ----------------------------------------------------------------------------------
    // Parses markup (up to its NUL or end) into runs. Reset: a new page's format; otherwise the
    // current format continues up to the first tag.
    void ParseMarkup(const QString &Text, bool Reset);
    void ParseTag(const QString &TagText, tHTML_format &TagFormat, QString &PictureSource, int &XPosition,
                  QString &Generated);
    void TagDispatch(TagCall &Call);
    // The picture run after an IMG: the source ("name" or "name|hover name" or "%WxH=code").
    void AddPictureRun(const QString &Source, const tHTML_format &TagFormat, const QString &MapName);

    // --- value readers ---------------------------------------------------------------------------
    int ColourReader(const QString &Value);
    int ReadColour(TParser &Parser) { return ColourReader(Parser.ReadValue()); }
    // "$name" gives the page variable; anything else stays.
    QString VariableReader(const QString &Value) const;
    QString QuotedVariableReader(TParser &Parser) const { return VariableReader(Parser.ReadQuoted()); }
    // Left, top, width, height in page pixels; kNoValue for a missing item.
    std::array<int, 4> CoordsReader(const QString &Value) const;
    static quint8 CharsetFromName(const QString &Name);
    // "!+" (next page) or "!-" (previous page), with an optional "@" hint: the neighbouring page file
    // by the number before the extension of XFile, or empty; sets or clears the condition next/prev.
    QString PageNumberTarget(const QString &Target);

    static constexpr int kNoValue = -1000000;
    static constexpr int kMaxSubstitutionDepth = 16;
    static constexpr int kMaxSubstitutions = 4096;
    static constexpr int kMaxParseDepth = 8;
    static constexpr qsizetype kMaxPageSize = 16 * 1024 * 1024;

    // --- state -----------------------------------------------------------------------------------
    qor::PageHost *Host;
    PageDocument *ParentPage = nullptr; // the embedding page of an HTMLChild page
    bool HTMLChild = false;
    int Width = 800; // the control's size, for coordinates
    int Height = 572;

    QString XPath;
    QString XFile;
    QString Title;
    int ColorBGR = 0xFFFFFF;
    int ColorTXT = 0x000000;
    int LinkColor = 0x008000;
    int GapColor = 0xFFFFFF;
    int KlotzColor = 0xC0C0C0;
    int SlotColor = 0x00FF00;
    int McAn = 0x0000FF;
    int McAus = 0x808080;
    int DragAreaTop = 350;

    TXAliasList Variables;                 // kept across pages
    std::unique_ptr<TXAliasList> Aliases;  // "#" aliases, created on first use
    std::unique_ptr<TXAliasList> Keys;     // key name to link target
    QStringList NamedColors;               // "name=value", names lower-cased
    QStringList Bedingung;                 // conditions, compared ignoring case
    QStringList History;                   // full page paths

    tFormatted_text_list Runs; // as parsed
    tPicture_list Pictures;
    tNamed_rectangle_list Links;
    tHTML_format CurrentFormat;
    bool SkipMode = false;
    bool TitleCapture = false;

    QString ClickTarget;  // ONCLICK
    QString ReturnTarget; // the Enter key's link
    QString LastHint;
    QString OnShowAction;
    QRect DestArea;
    QRect SpecialRect;
    bool NeedsOverlay = false;
    QImage Background;
    QString InputName;     // variable of the INPUT field
    QString AnswerCommand; // what an answer field left for message 0x42A
    bool AnswerFieldHasFocus = false;
    int LayoutTop = 16;
    int PageHeight = 0;

    // Counts page builds: a posted result of a field of an earlier page is recognised and dropped.
    quint32 Generation = 0;
    const std::vector<TagEntry> *Tags;

private:
    void RestoreDefaultColours();
    QString ColourByName(QString Value) const;
    int m_parseDepth = 0;
};

// Splits the text at the separator into trimmed items appended to the list; a blank right after a
// separator is skipped with it. The remainder after the last separator is added as it stands.
void SplitList(const QString &Text, QStringList &List, const QString &Separator);
