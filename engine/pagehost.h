#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

// What a page's logic needs from the control it lives in. TXPage answers with its events and child
// widgets; a page without a control (tests, tools, the fuzzer) uses HeadlessPageHost.
namespace qor {

// A widget a tag put on the page (input field, answer field, button, recorder), as the page's logic
// sees it: it is placed, shown, focused and freed with the page.
class PageWidget
{
public:
    virtual ~PageWidget() = default;
    virtual void place(const QRect &rect) = 0;
    virtual void setShown(bool shown) = 0;
    virtual bool isShown() const = 0;
    // False when it cannot take the focus now.
    virtual bool takeFocus() = 0;
};

enum class PageWidgetKind { InputField, AnswerField, Button, Recorder };

// The one place where tag handlers get their widgets.
class PageWidgetFactory
{
public:
    virtual ~PageWidgetFactory() = default;
    // Null when this program has no such widget (the editor has no recorder).
    virtual std::unique_ptr<PageWidget> create(PageWidgetKind kind) = 0;
};

class PageHost
{
public:
    virtual ~PageHost() = default;
    // OnSpecialCode: the host may replace the code (an unset variable's name, a "#" value, a "?"
    // condition). Asked only when hasSpecialCode().
    virtual bool hasSpecialCode() const = 0;
    virtual void specialCode(QString &code) = 0;
    // OnPictureRequest: the host draws a picture of the page into the given image.
    virtual bool hasPictureRequest() const = 0;
    virtual void pictureRequest(const QString &code, QImage &picture) = 0;
    virtual PageWidgetFactory &widgets() = 0;
    // BODY FORM: the control's parent takes the page's background colour (0x00BBGGRR).
    virtual void setParentColor(int color) { Q_UNUSED(color) }
};

// A widget that only remembers what was asked of it.
class StandInWidget : public PageWidget
{
public:
    explicit StandInWidget(PageWidgetKind kind) : m_kind(kind) {}
    void place(const QRect &rect) override { m_rect = rect; }
    void setShown(bool shown) override { m_shown = shown; }
    bool isShown() const override { return m_shown; }
    bool takeFocus() override { return m_shown; }
    PageWidgetKind kind() const { return m_kind; }
    QRect rect() const { return m_rect; }

private:
    PageWidgetKind m_kind;
    QRect m_rect;
    bool m_shown = false;
};

class StandInWidgetFactory : public PageWidgetFactory
{
public:
    std::unique_ptr<PageWidget> create(PageWidgetKind kind) override
    {
        ++created;
        return std::make_unique<StandInWidget>(kind);
    }
    int created = 0;
};

// A host of plain functions and stand-in widgets.
class HeadlessPageHost : public PageHost
{
public:
    std::function<void(QString &code)> onSpecialCode;
    std::function<void(const QString &code, QImage &picture)> onPictureRequest;
    std::function<void(int color)> onParentColor;
    StandInWidgetFactory factory;

    bool hasSpecialCode() const override { return bool(onSpecialCode); }
    void specialCode(QString &code) override { onSpecialCode(code); }
    bool hasPictureRequest() const override { return bool(onPictureRequest); }
    void pictureRequest(const QString &code, QImage &picture) override { onPictureRequest(code, picture); }
    PageWidgetFactory &widgets() override { return factory; }
    void setParentColor(int color) override
    {
        if (onParentColor)
            onParentColor(color);
    }
};

} // namespace qor
