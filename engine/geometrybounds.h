#pragma once

// How large a page may make its back buffer and one picture (a link area's images, a blank, a drag
// block, a sentence part or a scaled picture). Far above any page a learner sees, so only a
// damaged or hostile page meets them: it is cut off there instead of
// allocating hundreds of megabytes. The fuzzer lowers them while it runs, so that pages of extreme
// geometry go through the same clamping paths in milliseconds.
namespace qor::geometry {

inline constexpr int MaxBufferHeight = 16384;
inline constexpr int MaxImageSide = 4096;

// The bounds in force: the ones above unless lowered.
int bufferHeightBound();
int imageSideBound();

// Lowers both bounds while it lives.
class ScopedBounds
{
public:
    ScopedBounds(int bufferHeight, int imageSide);
    ~ScopedBounds();
    ScopedBounds(const ScopedBounds &) = delete;
    ScopedBounds &operator=(const ScopedBounds &) = delete;

private:
    int m_bufferHeight;
    int m_imageSide;
};

} // namespace qor::geometry
