// Blending a page-sized picture at half opacity on scan lines against QPainter drawing the same
// picture at half opacity, the floor for a per-pixel blend; and an anti-aliased ellipse through its
// 4x mask, on a 24-bit bitmap and in place in a 32-bit back buffer, against QPainter's own
// anti-aliased ellipse.
#include "engine/blendbitmap.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

QImage picture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, (x + y) % 256));
    return image;
}

void blendDraw(benchmark::State &state)
{
    const QImage source = picture();
    TXBitmap bitmap(kWidth, kHeight);
    bitmap.SetXAlpha(128);
    const auto mode = TTransitionMode(state.range(0));
    for (auto _ : state) {
        bitmap.BlendDraw(0, 0, mode, source);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(blendDraw)->Arg(tmNormal)->Arg(tmWhite2)->Arg(tmNegativ);

void painterOpacityFloor(benchmark::State &state)
{
    const QImage source = picture();
    QImage target(kWidth, kHeight, QImage::Format_RGB888);
    target.fill(Qt::black);
    for (auto _ : state) {
        QPainter p(&target);
        p.setOpacity(0.5);
        p.drawImage(0, 0, source);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(painterOpacityFloor);

void ellipseAA(benchmark::State &state)
{
    TXBitmap bitmap(kWidth, kHeight);
    bitmap.Pen.Width = 3;
    for (auto _ : state) {
        bitmap.EllipseAA(50, 50, kWidth - 50, kHeight - 50);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
}
BENCHMARK(ellipseAA);

// The same ellipse blended in place in a page's 32-bit back buffer, as pages draw their shapes.
void ellipseAAInBackBuffer(benchmark::State &state)
{
    QImage buffer(kWidth, kHeight, QImage::Format_RGB32);
    buffer.fill(Qt::black);
    for (auto _ : state) {
        TXBitmap bitmap(buffer, buffer.rect());
        bitmap.Pen.Width = 3;
        bitmap.EllipseAA(50, 50, kWidth - 50, kHeight - 50);
        benchmark::DoNotOptimize(buffer.constBits());
    }
}
BENCHMARK(ellipseAAInBackBuffer);

void painterEllipseFloor(benchmark::State &state)
{
    QImage target(kWidth, kHeight, QImage::Format_RGB888);
    target.fill(Qt::black);
    for (auto _ : state) {
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 3));
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(50, 50, kWidth - 100, kHeight - 100));
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(painterEllipseFloor);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
