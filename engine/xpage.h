#pragma once

#include "engine/pagedocument.h"
#include "engine/pagehost.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>

class QScrollBar;
class TXLabel;

// The page control of both programs: it shows a page file (XFile, relative to XPath), paints it from
// a back buffer, and tells its host what happens on the page through its events. The page itself
// (loading, markup, runs, variables, conditions, history) is its PageDocument; the control adds
// input handling, the scroll bar and the widgets tags put on it.
class TXPage : public QWidget, private qor::PageHost, private qor::PageWidgetFactory
{
    Q_OBJECT

public:
    explicit TXPage(QWidget *Parent = nullptr);
    ~TXPage() override;

    // --- properties ------------------------------------------------------------------------------
    bool AutoJump = true;     // follow the BODY WAIT target when its timer fires
    QString Sonderzeichen;    // kept for the host; the page does not read it
    QStringList &Bedingung() { return m_page.Bedingung; }
    bool HTMLChild() const { return m_page.HTMLChild; }
    void SetHTMLChild(bool Value);
    int ColorBGR() const { return m_page.ColorBGR; }
    void SetColorBGR(int Value);
    int ColorTXT() const { return m_page.ColorTXT; }
    void SetColorTXT(int Value) { m_page.ColorTXT = Value; }
    QString XPath() const { return m_page.XPath; }
    void SetXPath(const QString &Value) { m_page.SetXPath(Value); }
    QString XFile() const { return m_page.XFile; }
    // Loads and shows the page; a page that cannot be shown is reported and the shown one stays.
    void SetXFile(const QString &Value);
    const QImage &Buffer() const { return m_buffer; }
    // The number of items of the loaded exercise set; 0 without one.
    int Aufgaben() const { return int(m_page.ExerciseItems.size()); }
    TXAliasList &Variables() { return m_page.Variables; }
    PageDocument &Page() { return m_page; }
    const PageDocument &Page() const { return m_page; }

    // --- events (each passes the page first) -----------------------------------------------------
    std::function<void(TXPage *Sender, const QString &Anker)> OnAnkerChange;
    std::function<void(TXPage *Sender, QString &Code)> OnMoveCommand;
    std::function<void(TXPage *Sender, const QString &Text)> OnHintChange;
    std::function<void(TXPage *Sender, const QString &Title)> OnTitleChange;
    std::function<void(TXPage *Sender)> OnFileChange;
    std::function<void(TXPage *Sender, const QString &BadLink)> OnBadLink;
    std::function<void(TXPage *Sender, bool &DoReact)> OnSolved;
    std::function<void(TXPage *Sender, const QString &Command)> OnCommand;
    std::function<void(TXPage *Sender, const QString &Text)> OnDrag;
    std::function<void(TXPage *Sender, QString &Code)> OnSpecialCode;
    std::function<void(TXPage *Sender, const QString &Code, QImage &Bmp)> OnPictureRequest;
    std::function<void(TXPage *Sender, QRect &Rechteck, const QString &Text)> OnRightClick;

    // --- host operations -------------------------------------------------------------------------
    QString GetVariable(const QString &Name) const { return m_page.GetVariable(Name); }
    void SetVariable(const QString &Name, const QString &Value) { m_page.SetVariable(Name, Value); }
    void SetAlias(const QString &Name, const QString &Value) { m_page.SetAlias(Name, Value); }
    bool IsCondition(const QString &Name) const { return m_page.IsCondition(Name); }
    void SetCondition(const QString &Name, bool On) { m_page.SetCondition(Name, On); }
    void EnableInput() { m_inputEnabled = true; }
    bool InputEnabled() const { return m_inputEnabled; }
    // Shows markup given as a string.
    void ShowText(const QString &Text);
    void PushHistory(const QString &Entry = {}) { m_page.PushHistory(Entry); }
    QString FindBadLink() const { return m_page.FindBadLink(); }
    QString ResolvePath(const QString &Target) const { return m_page.ResolvePath(Target); }

    // --- page steps ------------------------------------------------------------------------------
    void ClearPage() { m_page.ClearPage(); }
    // After a page is built: events, scroll to the top, render, hover again, input on.
    void AfterLoad();
    // Draws the page into the back buffer, runs its ONSHOW action, shows its widgets and repaints.
    void RenderPage();
    // A picture of the cache changed: it is drawn again where it was drawn last.
    void PictureChanged(int Index);
    // The label of "@" popup links, created on first use.
    TXLabel *PopupLabel();
    void SetScrollParams(int Position);
    int ScrollPosition() const { return m_scrollPosition; }
    QScrollBar *ScrollBar() const { return m_scrollBar; }

    // Which field of the page has a result; posted as window message 0x42A to the page itself.
    enum class ResultSource : int { InputField = 1, AnswerField = 2 };
    void PostResult(ResultSource Source);

    static constexpr int kScrollBarWidth = 16;

protected:
    bool event(QEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    // PageHost
    bool hasSpecialCode() const override { return bool(OnSpecialCode); }
    void specialCode(QString &code) override { OnSpecialCode(this, code); }
    bool hasPictureRequest() const override { return bool(OnPictureRequest); }
    void pictureRequest(const QString &code, QImage &picture) override { OnPictureRequest(this, code, picture); }
    qor::PageWidgetFactory &widgets() override { return *this; }
    void setParentColor(int color) override;
    // PageWidgetFactory
    std::unique_ptr<qor::PageWidget> create(qor::PageWidgetKind kind) override;

    // Reads and shows a page file; KeepPlace leaves XPath, XFile and the history alone.
    void ShowPageFile(const QString &File, bool KeepPlace);
    // Builds the page from markup; answers the error's message, empty when the page was built.
    QString BuildShownPage(const QString &Name, const QString &Text);
    // After a failed build: the message, and the page shown before is built again.
    void ReportAndRestore(const QString &Name, const QString &Failure);
    void HandlePageResult(qintptr Source, qintptr Generation);
    void RaiseCommand(const QString &Command);
    void FindParentPage();
    void EnsureBuffer(int Width, int Height);
    // The page's coordinates and the scroll bar follow the control's size, shown or not.
    void SyncSize();

    PageDocument m_page;
    QImage m_buffer;
    QScrollBar *m_scrollBar = nullptr;
    int m_scrollPosition = 0;
    bool m_inputEnabled = true;
    QPoint m_lastMouse{-1, -1};
    QString m_shownName; // the page shown last and its markup, to come back to after a failed build
    QString m_shownText;
    TXLabel *m_popup = nullptr; // a child widget
};
