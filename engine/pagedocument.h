#pragma once

#include "engine/aliaslist.h"
#include "engine/boxlist.h"
#include "engine/checkboxlist.h"
#include "engine/exerciselists.h"
#include "engine/exerciseset.h"
#include "engine/fmttext.h"
#include "engine/lomobox.h"
#include "engine/namedrectlist.h"
#include "engine/piclist.h"
#include "engine/tags.h"
#include "engine/wordlist.h"
#include "engine/xmap.h"
#include "engine/xstylelist.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <array>
#include <memory>

namespace qor {
class PageHost;
}
class PageExercises;
class TextMetrics;
class TXRecorder;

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
    // (INCLUDE). A ".qor" file (exact case) to show is an exercise set: an item of it is shown. A
    // read error is shown in a warning box and answers false.
    bool LoadPageFile(const QString &Name, bool Show);
    // A new page from the markup read from the named file: ClearPage, then BuildPage.
    void ShowPageText(const QString &Name, const QString &Text);
    // Everything a page created goes; variables, conditions, history, styles, permanent pictures
    // and the exercise set stay.
    void ClearPage();
    // Parses the text with a fresh format (without text: lays the runs out again), then lays out.
    void BuildPage(const QString *Text);
    void BuildPage(const QString &Text) { BuildPage(&Text); }

    // --- exercise sets (exerciseset.cpp) ---------------------------------------------------------
    // The markup of an exercise-set file made into a set, and an item of it shown. A text without
    // "QOR!" is reported ("Falsches Format (ID)") and answers false; digits that are no number throw.
    bool ShowExerciseSet(const QString &Text);
    // Chooses an item (Index when valid, else at random) and builds its page; an empty set is
    // reported ("Keine Aufgaben vorhanden!") and answers false.
    bool PickExercise(int Index);
    // Builds the page of the current item: header, item and trailer, "#next" set to "ex" while picks
    // are left.
    void ShowExercise();

    // --- layout (layout.cpp) ---------------------------------------------------------------------
    // The parsed runs copied into LaidOut, measured, broken into lines and placed; link areas of
    // the runs registered, answer fields and drag holes placed, PageHeight set.
    void LayoutPage();
    // The width lines fill: the control's width without the scroll bar and a margin of 16.
    int AvailableWidth() const;
    // The link area layout registered for a laid-out run; -1 when it has none.
    int RunArea(int Run) const;

    // --- markup ----------------------------------------------------------------------------------
    // Parses markup (up to its NUL or end) into runs. Reset: a new page's format; otherwise the
    // current format continues up to the first tag.
    void ParseMarkup(const QString &Text, bool Reset);
    void ParseTag(QStringView TagText, tHTML_format &TagFormat, QString &PictureSource, int &XPosition,
                  QString &Generated);
    void TagDispatch(TagCall &Call);
    // The picture run after an IMG: the source ("name" or "name|hover name" or "%WxH=code").
    void AddPictureRun(const QString &Source, const tHTML_format &TagFormat, const QString &MapName);

    // --- value readers ---------------------------------------------------------------------------
    int ColourReader(QStringView Value);
    int ReadColour(TParser &Parser) { return ColourReader(Parser.ReadValueView()); }
    // "$name" gives the page variable; anything else stays.
    QString VariableReader(const QString &Value) const;
    QString QuotedVariableReader(TParser &Parser) const { return VariableReader(Parser.ReadQuoted()); }
    // Left, top, width, height in page pixels; kNoValue for a missing item.
    std::array<int, 4> CoordsReader(QStringView Value) const;
    static quint8 CharsetFromName(const QString &Name);
    // "!+" (next page) or "!-" (previous page), with an optional "@" hint: the neighbouring page file
    // by the number before the extension of XFile, or empty; sets or clears the condition next/prev.
    QString PageNumberTarget(const QString &Target);

    static constexpr int kNoValue = -1000000;
    static constexpr int kMaxSubstitutionDepth = 16;
    static constexpr int kMaxSubstitutions = 4096;
    static constexpr int kMaxParseDepth = 8;
    static constexpr int kMaxIncludes = 64; // INCLUDE tags per page build
    static constexpr qsizetype kMaxPageSize = 16 * 1024 * 1024;
    static constexpr int kScrollBarWidth = 16;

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

    TXAliasList Variables;                // kept across pages
    std::unique_ptr<TXAliasList> Aliases; // "#" aliases, created on first use
    std::unique_ptr<TXAliasList> Keys;    // key name to link target
    QStringList NamedColors;              // "name=value", names lower-cased
    QStringList Bedingung;                // conditions, compared ignoring case
    QStringList History;                  // full page paths, the last MaxHistory
    static constexpr qsizetype MaxHistory = 1000;
    ExerciseSet CurrentSet; // the loaded exercise set; kept across pages

    tFormatted_text_list Runs;      // as parsed
    tFormatted_text_list LaidOut;   // copies of the runs with their sizes and places
    std::vector<int> LineStarts;    // the first laid-out run of each line
    TextMetrics *Metrics = nullptr; // layout measures text through it; none: the screen fonts
    // The page's exercises (made by the exercise tags); Exercises, which layout, rendering and the
    // mouse ask, points to them unless a test hands the page others (none: a page of text only).
    std::unique_ptr<ExerciseLists> OwnExercises;
    PageExercises *Exercises = nullptr;
    std::unique_ptr<TCheckBoxList> CheckBoxes; // created by the first CHECKBOX
    std::unique_ptr<TLomoBox> Lomo;            // the mosaic of a BOX with LOMO
    tPicture_list Pictures;
    TBoxList Boxes; // shapes of BOX and ELLIPSE
    tNamed_rectangle_list Links;
    TWordList Words;    // the drawn words, for the right mouse button
    tMapList Maps;      // image maps of MAP and AREA
    TXStyleList Styles; // FONT ID; kept across pages
    FontSlots Slots;    // font parts saved by opening tags for their closing tags
    tHTML_format CurrentFormat;
    bool SkipMode = false;
    bool TitleCapture = false;
    QString IfCondition; // the condition of the last IF, for ELSE
    int LinkKind = 0;    // of the last A: 0 link, 2 exercise link
    // While an exercise set's item is built: the condition "#ex" holds.
    bool ExerciseItemShown = false;
    // The multiple-choice question (MULTIPLE): its choices, kept while an exercise item is built
    // again; the right one; the command its answers go to (kept across pages, so it stays in force
    // for later questions that set none); and whether it shows its solution.
    QStringList MultipleChoices;
    QString MultipleRight;
    QString MultipleReaction;
    bool MultipleAnswerShown = false;
    // The control's recorder, once a RECORDER made it (not owned; none in the editor): the links
    // "§rec" and "§play" drive it.
    TXRecorder *Recorder = nullptr;

    QString ClickTarget;  // ONCLICK
    QString ReturnTarget; // the Enter key's link
    QString LastHint;
    QString OnShowAction;
    int WaitInterval = 0; // BODY WAIT: the page follows WaitTarget after so many milliseconds
    QString WaitTarget;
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
    // Before a new layout of the same runs: the areas the last layout registered go, those of the
    // tags (linked boxes, the recorder's buttons) stay, as the tags do not run again.
    void DropRunAreas();
    void FixShapeHeights();
    void AlignPictureLinks();
    int m_firstRunArea = -1;       // areas before it were registered by tags; -1: no layout yet
    std::vector<int> m_runAreas;   // the first area of each laid-out run, or -1
    std::vector<int> m_boxLastRun; // FixShapeHeights: the last laid-out run of each shape
    QString ColourByName(QString Value) const;
    int m_parseDepth = 0;
    int m_includes = 0;
};

// Pages that include each other too often: the page cannot be built.
class IncludeLimitError : public qor::FormatError
{
public:
    using FormatError::FormatError;
};

// Splits the text at the separator into trimmed items appended to the list; a blank right after a
// separator is skipped with it. The remainder after the last separator is added as it stands.
void SplitList(const QString &Text, QStringList &List, const QString &Separator);
