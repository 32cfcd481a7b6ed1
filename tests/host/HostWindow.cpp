#include "HostWindow.h"

namespace vst3host
{
namespace
{
constexpr const wchar_t* windowClassName = L"Vst3TestHostWindow";
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD windowExStyle = 0;

const wchar_t* registeredWindowClass()
{
    // Registered once per process, on first use; a static local makes that thread-safe.
    static const ATOM atom = []
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW (nullptr);
        windowClass.hCursor = LoadCursorW (nullptr, reinterpret_cast<LPCWSTR> (IDC_ARROW));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH> (COLOR_WINDOW + 1);
        windowClass.lpszClassName = windowClassName;
        return RegisterClassExW (&windowClass);
    }();
    return atom != 0 ? windowClassName : nullptr;
}

SIZE outerSize (int width, int height)
{
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx (&rect, windowStyle, FALSE, windowExStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}
} // namespace

HostWindow::HostWindow (int width, int height, const wchar_t* title)
{
    const auto* className = registeredWindowClass();
    if (className == nullptr)
        return;
    const auto size = outerSize (width, height);
    window = CreateWindowExW (windowExStyle, className, title, windowStyle, 40, 40, size.cx, size.cy, nullptr, nullptr,
                              GetModuleHandleW (nullptr), nullptr);
    if (window != nullptr)
        ShowWindow (window, SW_SHOWNORMAL);
}

HostWindow::~HostWindow()
{
    if (window != nullptr)
        DestroyWindow (window);
}

void HostWindow::setClientSize (int width, int height)
{
    if (window == nullptr)
        return;
    const auto size = outerSize (width, height);
    SetWindowPos (window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE HostWindow::clientSize() const
{
    RECT rect{};
    if (window != nullptr)
        GetClientRect (window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

HWND HostWindow::firstChild() const
{
    return window != nullptr ? GetWindow (window, GW_CHILD) : nullptr;
}

std::vector<std::uint32_t> HostWindow::clientPixels() const
{
    const auto size = clientSize();
    if (window == nullptr || size.cx <= 0 || size.cy <= 0)
        return {};

    std::vector<std::uint32_t> pixels;
    HDC windowDc = GetDC (window);
    HDC memoryDc = CreateCompatibleDC (windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap (windowDc, size.cx, size.cy);
    HGDIOBJ previous = SelectObject (memoryDc, bitmap);
    if (BitBlt (memoryDc, 0, 0, size.cx, size.cy, windowDc, 0, 0, SRCCOPY))
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof (info.bmiHeader);
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        pixels.resize (static_cast<size_t> (size.cx) * static_cast<size_t> (size.cy));
        SelectObject (memoryDc, previous);
        if (GetDIBits (memoryDc, bitmap, 0, static_cast<UINT> (size.cy), pixels.data(), &info, DIB_RGB_COLORS) !=
            size.cy)
            pixels.clear();
        for (auto& pixel : pixels)
            pixel &= 0xffffffu;
    }
    else
    {
        SelectObject (memoryDc, previous);
    }
    DeleteObject (bitmap);
    DeleteDC (memoryDc);
    ReleaseDC (window, windowDc);
    return pixels;
}
} // namespace vst3host
