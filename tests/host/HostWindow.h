#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace vst3host
{
/** A visible top-level Win32 window, the parent a DAW gives a plug-in's view. Its client area is
    the view's size. Created and destroyed on the calling thread, which must pump its messages. */
class HostWindow
{
public:
    /** Creates the window with a client area of width x height; handle() is null when that fails
        (no display: error 1400 under Wine without X). */
    HostWindow (int width, int height, const wchar_t* title = L"VST3 test host");
    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    HWND handle() const { return window; }

    /** Resizes the window so that its client area is width x height. */
    void setClientSize (int width, int height);

    /** The client area's current size. */
    SIZE clientSize() const;

    /** The first child window (the plug-in's), or null. */
    HWND firstChild() const;

    /** What the client area shows now, child windows included, as 0xRRGGBB values row by row
        (width x height of clientSize()); empty when it cannot be read. */
    std::vector<std::uint32_t> clientPixels() const;

private:
    HWND window = nullptr;
};
} // namespace vst3host
