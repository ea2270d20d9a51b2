/*
 * Keeps the bounds in force in two file-local variables that layout reads through the accessors
 * and a scope object replaces for its lifetime.
 */
#include "engine/geometrybounds.h"

namespace qor::geometry {
namespace {

int g_bufferHeight = MaxBufferHeight;
int g_imageSide = MaxImageSide;

} // namespace

int bufferHeightBound()
{
    return g_bufferHeight;
}

int imageSideBound()
{
    return g_imageSide;
}

ScopedBounds::ScopedBounds(int bufferHeight, int imageSide)
    : m_bufferHeight(g_bufferHeight), m_imageSide(g_imageSide)
{
    // The initialisers above have already saved the previous bounds, so nested scopes must end in
    // reverse order.
    g_bufferHeight = bufferHeight;
    g_imageSide = imageSide;
}

ScopedBounds::~ScopedBounds()
{
    g_bufferHeight = m_bufferHeight;
    g_imageSide = m_imageSide;
}

} // namespace qor::geometry
