#pragma once

#include <optional>

// The primary screen's size and colour depth as a replaceable service, so that the start-up checks
// run headless on any size and depth a test gives.
namespace qor {

struct ScreenMetrics
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// The primary screen (Qt's offscreen platform reports 800 x 800 at 32 bits), or the metrics installed.
ScreenMetrics screenMetrics();
void setScreenMetrics(std::optional<ScreenMetrics> metrics); // nullopt: the real screen again

} // namespace qor
