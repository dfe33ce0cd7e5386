/*
 * Makes an OpenGL ES 2 context on an EGL pbuffer and reads its pixels back. create() opens a
 * display, picks a configuration and then makes the surface and context, which are the only parts
 * that recreate() replaces. All handles live in one Egl struct whose empty values mark what does
 * not exist, so clean-up works after a failure at any step. GL calls go to the context that is
 * current on the calling thread, so a caller with several contexts has to switch with
 * makeCurrent().
 */
#include "Hosts/Headless/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <fmt/format.h>

namespace ke::headless
{

// Defined here so that the header needs no EGL includes. The empty defaults matter:
// destroySurfaceAndContext() tests them to see what there is to destroy.
struct OffscreenContext::Egl
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace
{

void fail(std::string* error, std::string what)
{
    // eglGetError() reports on the thread's latest EGL call and resets the error, so fail() has to
    // come directly after the call that failed.
    if (error)
        *error = fmt::format("{} (EGL error 0x{:x})", what, eglGetError());
}

EGLDisplay openDisplay()
{
    // The surfaceless platform draws on the CPU or a render node alone, with no X server.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Asking without a display gives the client extensions; an EGL that does not support the
    // question returns null, hence the first test.
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
        {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            // A display that was obtained may still fail to initialise; the default display is
            // tried then.
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
                return display;
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
        return display;
    return EGL_NO_DISPLAY;
}

} // namespace

OffscreenContext::OffscreenContext(Key, int width, int height)
    : width_(width), height_(height), egl_(std::make_unique<Egl>())
{
}

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height, std::string* error)
{
    // The object exists before any EGL call, so on each early return below its destructor cleans
    // up what has been made so far.
    auto made = std::make_unique<OffscreenContext>(Key{}, width, height);
    Egl& egl = *made->egl_;
    egl.display = openDisplay();
    if (egl.display == EGL_NO_DISPLAY)
    {
        fail(error, "no EGL display");
        return nullptr;
    }
    // The bound API belongs to the thread and decides what kind of context eglCreateContext()
    // makes, so it is bound first.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        fail(error, "EGL has no OpenGL ES");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLint count = 0;
    // The call can succeed and still match nothing, so the count is checked as well. The colour
    // sizes asked for are minimums, not exact values.
    if (!eglChooseConfig(egl.display, attributes, &egl.config, 1, &count) || count < 1)
    {
        fail(error, "no EGL configuration with an RGBA pbuffer for OpenGL ES 2");
        return nullptr;
    }
    if (!made->makeSurfaceAndContext(error))
        return nullptr;
    return made;
}

OffscreenContext::~OffscreenContext()
{
    // The display stays initialised for the next context: terminating it unloads the driver, which leaves what
    // it allocated behind, and a test program makes many contexts.
    destroySurfaceAndContext();
    eglReleaseThread();
}

// Needs the display and configuration already in place. On failure it leaves what it made in
// `egl_`, for destroySurfaceAndContext() to remove.
bool OffscreenContext::makeSurfaceAndContext(std::string* error)
{
    Egl& egl = *egl_;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    egl.surface = eglCreatePbufferSurface(egl.display, egl.config, surfaceAttributes);
    if (egl.surface == EGL_NO_SURFACE)
    {
        fail(error, fmt::format("cannot make a {}x{} pbuffer", width_, height_));
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    egl.context = eglCreateContext(egl.display, egl.config, EGL_NO_CONTEXT, contextAttributes);
    if (egl.context == EGL_NO_CONTEXT)
    {
        fail(error, "cannot make an OpenGL ES 2 context");
        return false;
    }
    if (!makeCurrent())
    {
        fail(error, "cannot make the off-screen context current");
        return false;
    }
    return true;
}

void OffscreenContext::destroySurfaceAndContext()
{
    Egl& egl = *egl_;
    if (egl.display == EGL_NO_DISPLAY)
        return;
    // Released first, because EGL puts off destroying a context or surface for as long as it is
    // current.
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (egl.context != EGL_NO_CONTEXT)
        eglDestroyContext(egl.display, egl.context);
    if (egl.surface != EGL_NO_SURFACE)
        eglDestroySurface(egl.display, egl.surface);
    // Emptied so that a later call, such as the destructor's after a failed recreate(), does not
    // destroy the same handles twice.
    egl.context = EGL_NO_CONTEXT;
    egl.surface = EGL_NO_SURFACE;
}

bool OffscreenContext::makeCurrent()
{
    return eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context) == EGL_TRUE;
}

bool OffscreenContext::recreate(std::string* error)
{
    // The old context goes before the new one is tried, so after a failure there is neither. The
    // display and configuration are kept.
    destroySurfaceAndContext();
    return makeSurfaceAndContext(error);
}

// Reads whichever context is current; it does not switch to this one.
std::vector<uint8_t> OffscreenContext::readPixels() const
{
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> bottomFirst(row * static_cast<size_t>(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    std::vector<uint8_t> topFirst(bottomFirst.size());
    // GL delivers the bottom row first, so the rows are copied in reverse. With a height of 3,
    // output row 0 comes from row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(topFirst.data() + static_cast<size_t>(y) * row,
                    bottomFirst.data() + static_cast<size_t>(height_ - 1 - y) * row, row);
    return topFirst;
}

} // namespace ke::headless
