#pragma once

#include "engine/font.h"
#include "engine/pagedocument.h"
#include "engine/pageexercises.h"
#include "engine/pagehost.h"

#include <QStringList>
#include <functional>
#include <vector>

// A page 800 pixels wide (768 for lines) whose runs a test builds by hand, with the current format
// F, and lays out with fixed metrics: 8 pixels a character, size 3 text 16 high (ascent 12,
// descent 4). Two lines of such text have their baselines 17 pixels apart.
class LaidOutPage
{
public:
    LaidOutPage()
    {
        page.Metrics = &metrics;
        page.Width = 800;
        page.Height = 572;
        // Pictures start as an IMG tag leaves the format: opaque, aligned to the baseline.
        F.ImgAlign = 5;
        F.Alpha = 255;
        F.ModeColor = 255;
    }

    // Words and blanks, split at blanks as the tokenizer does.
    void Text(const QString &Words)
    {
        const QStringList words = Words.split(u' ');
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (i > 0)
                Add(rkBlank, QStringLiteral(" "));
            if (!words[i].isEmpty())
                Add(rkText, words[i]);
        }
    }
    int Add(quint8 Kind, const QString &Text = {})
    {
        TXText run(F, false, Text);
        run.Kind = Kind;
        return page.Runs.Add(std::move(run));
    }
    int Picture(int Width, int Height)
    {
        tHTML_format f = F;
        f.PictureIndex = page.Pictures.AddBlank(Width, Height);
        TXText run(f, false, {});
        run.Kind = rkPicture;
        return page.Runs.Add(std::move(run));
    }
    void Layout() { page.BuildPage(nullptr); }

    const TXText &Run(int i) const { return page.LaidOut[i]; }
    QPoint At(int i) const { return QPoint(Run(i).X, Run(i).Y); }
    // The places of the runs that show (words, pictures, check boxes), in order.
    QList<QPoint> Places() const
    {
        QList<QPoint> out;
        for (const TXText &r : page.LaidOut)
            if (r.Kind == rkText || r.Kind == rkPicture || r.Kind == rkCheckBox)
                out.append(QPoint(r.X, r.Y));
        return out;
    }

    qor::HeadlessPageHost host;
    PageDocument page{&host};
    FixedTextMetrics metrics{8};
    tHTML_format F;
};

// Exercises that only remember what the page asked of them.
class RecordingExercises : public PageExercises
{
public:
    struct Placed
    {
        int Index;
        QRect Rect;
        int Run;
        QString Text;
    };

    int DragBlockWidth() const override { return BlockWidth; }
    void PlaceAnswerField(int Field, const QRect &Rect, int Run, const FontPart &Font) override
    {
        Fields.push_back({Field, Rect, Run, {}});
        FieldFonts.push_back(Font);
    }
    void PlaceDragHole(int Hole, const QRect &Rect, int Run, const QString &Word) override
    {
        Holes.push_back({Hole, Rect, Run, Word});
    }
    void SetAnswerFieldBackground(int Field, const QImage &Background) override
    {
        Backgrounds.push_back({Field, Background});
    }
    void SetDragBlockFont(int Height, const FontPart &) override { BlockHeight = Height; }
    void DrawDragBlocks(QImage &, ExerciseDrawing &) override { ++BlockDrawings; }
    void DrawSentenceParts(QImage &Buffer, ExerciseDrawing &Drawn) override
    {
        ++SentenceDrawings;
        if (Draw)
            Draw(Buffer, Drawn);
    }
    void MoveWidgets(int DY) override { Moves.push_back(DY); }
    void ShowWidgets(bool ParentVisible) override { Shown.push_back(ParentVisible); }

    int BlockWidth = 120;
    std::vector<Placed> Fields;
    std::vector<FontPart> FieldFonts;
    std::vector<Placed> Holes;
    std::vector<std::pair<int, QImage>> Backgrounds;
    int BlockHeight = 0;
    int BlockDrawings = 0;
    int SentenceDrawings = 0;
    std::function<void(QImage &, ExerciseDrawing &)> Draw; // what the sentences draw, if anything
    std::vector<int> Moves;
    std::vector<bool> Shown;
};
