#include "ScreenDpiScale.h"

#include <windows.h>

#include <limits>

double screenDpiScale()
{
    HDC screen = GetDC (nullptr);
    const int dpi = GetDeviceCaps (screen, LOGPIXELSX);
    ReleaseDC (nullptr, screen);

    const double scale = dpi / 96.0;
    return scale == 0.0 ? 1.0 : scale;
}

int physicalToLogicalPixels (int physicalPixels, double scale)
{
    const double logical = physicalPixels / scale;

    // An engine may ask for any 32-bit size; below 96 DPI the quotient can leave the int range, where
    // the conversion would be undefined.
    constexpr double largest = std::numeric_limits<int>::max();
    constexpr double smallest = std::numeric_limits<int>::min();

    if (logical >= largest)
        return std::numeric_limits<int>::max();

    if (logical <= smallest)
        return std::numeric_limits<int>::min();

    return static_cast<int> (logical);
}
