// The main window's colour scheme: reading, writing, painting, and the scheme dialog.
#include "editor/dictionarypanel.h"
#include "editor/librarylist.h"
#include "editor/recordpanel.h"
#include "editor/schemecommands.h"
#include "editor/schemedialog.h"
#include "editor/smalldialogs.h"
#include "editor/veditor.h"
#include "engine/xpage.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>

namespace {

// Adapter through which the scheme dialog and qor::saveChangedScheme reach the window without
// knowing TVEditor. It holds only a reference and forwards each call, so the window must outlive
// it.
class WindowSchemeHost : public SchemeHost
{
public:
    explicit WindowSchemeHost(TVEditor &window) : w(window) {}
    void ReadScheme(const QString &fileName) override { w.ReadScheme(fileName); }
    void WriteScheme(const QString &fileName) override { w.WriteScheme(fileName); }
    void SetColors() override { w.SetColors(); }
    void ApplyEditorFont(const QString &name, int size) override { w.ApplyEditorFont(name, size); }
    QFont EditorFont() const override { return w.font(); }

private:
    TVEditor &w;
};

// Colours a bar from two values and derives the text colours from them, so that the text stays
// readable on any scheme. Window and Button both get the base colour, because a style may paint a
// bar or its buttons from either role.
void paintBar(QWidget *bar, const QColor &base, const QColor &selection)
{
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, base);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::WindowText, readableTextOn(base));
    p.setColor(QPalette::ButtonText, readableTextOn(base));
    p.setColor(QPalette::Highlight, selection);
    p.setColor(QPalette::HighlightedText, readableTextOn(selection));
    bar->setPalette(p);
    // Without this a plain child widget would let its parent's background show through.
    bar->setAutoFillBackground(true);
}

} // namespace

void TVEditor::ReadScheme(const QString &fileName)
{
    // The qor:: prefix is needed: inside the class the bare name finds this method and hides the
    // free function.
    qor::ReadScheme(Scheme, fileName);
}

void TVEditor::WriteScheme(const QString &fileName)
{
    // The font is kept by the window and not in Scheme, so its family is handed over separately.
    qor::WriteScheme(Scheme, font().family(), fileName);
}

void TVEditor::SetColors()
{
    // All colours below come from this one palette, so the parts of the window cannot end up with
    // different schemes.
    const SchemePalette c = schemePalette(Scheme);
    paintBar(AMenu, c.menuBar, c.menuBarSelection);
    paintBar(ABar, c.toolBar, c.toolBarSelection);

    QPalette list = Liste->palette();
    list.setColor(QPalette::Base, c.list);
    list.setColor(QPalette::Text, readableTextOn(c.list));
    // Inactive is set as well as Active, so the selected row keeps its colours when the window
    // loses the focus. The disabled group is left alone.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        list.setColor(group, QPalette::Highlight, c.listSelection);
        list.setColor(group, QPalette::HighlightedText, c.listSelectionText);
    }
    Liste->setPalette(list);

    QPalette window = palette();
    window.setColor(QPalette::Window, c.window);
    window.setColor(QPalette::WindowText, readableTextOn(c.window));
    setPalette(window);
    setAutoFillBackground(true);
    RP->SetColors(c.window, c.recordFields, c.recordFieldFrames);

    qor::paintPanel(NP, c.info, {LibInfo}, c.info, LibInfo->frameShape() != QFrame::NoFrame);
    // The palette is read after paintPanel, so that only the text colour is laid over whatever
    // that call has set.
    QPalette info = LibInfo->palette();
    info.setColor(QPalette::Text, c.infoText);
    LibInfo->setPalette(info);

    WP->SetColors(c.dictionary, c.dictionaryFields, c.dictionaryFieldFrames);
    SetPreviewColors(c);
}

void TVEditor::SetPreviewColors(const SchemePalette &palette)
{
    XPage->SetVariable(QStringLiteral("pastell"), palette.pastell);
    XPage->SetVariable(QStringLiteral("dunkel"), palette.dunkel);
    XPage->SetColorBGR(int(palette.previewBackground));
}

void TVEditor::mAnpassenExecute()
{
    // The host is declared before the dialog and so is destroyed after it; the dialog can use it
    // for its whole life.
    WindowSchemeHost host(*this);
    TEdConfig dialog(host, this);
    qor::runDialog(dialog);
}

void TVEditor::saveChangedScheme()
{
    WindowSchemeHost host(*this);
    qor::saveChangedScheme(host);
}
