#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace qor::test {

// Whether this machine makes a GL context at all; the suite skips its tests where it does not.
inline bool glAvailable()
{
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    return context.create() && context.makeCurrent(&surface);
}

} // namespace qor::test
