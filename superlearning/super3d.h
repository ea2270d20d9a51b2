#pragma once

#include "superlearning/basesuper3d.h"

#include <array>

namespace qor {

// One translucent colour band behind the texts of "super3d".
struct Band
{
    float Red = 0;
    float Green = 0;
    float Blue = 0;
    float Alpha = 0;
    float Left = 0;
    float Lower = 0;
    float Right = 0;
    float Upper = 0;
    float Z = 0;
    bool Up = false;
    float Speed = 0; // units per second
};

// The eight bands drifting up and down between -35 and 35, turning at the edges; without GL.
class Super3DBands
{
public:
    static constexpr float Edge = 35;

    // Shades of the background colour (0xRRGGBB), random heights, places, opacities and speeds.
    void Init(int BackColour);
    // Moves every band by the time since the last update (nothing at the first).
    void Update(quint32 Now);

    std::array<Band, 8> Bands{};
    quint32 LastTick = 0;
    bool HasTick = false;
};

// Mode "super3d": word and meaning stretch into view one above the other in front of the bands.
class TSuper3D : public TBaseSuper3D
{
public:
    explicit TSuper3D(Scene3DHost &Owner);

    // The key "F": the bands on or off.
    void ToggleBands() { ShowBands = !ShowBands; }

    Super3DBands Bands;
    bool ShowBands = true;

protected:
    void SetupScene() override;
    void Render() override;

private:
    void DrawBands();
};

// Mode "b3": word and meaning fly out of the depth towards the viewer and past.
class THighway3D : public TBaseSuper3D
{
public:
    explicit THighway3D(Scene3DHost &Owner);

protected:
    void SetupScene() override;
    void Render() override;
};

} // namespace qor
