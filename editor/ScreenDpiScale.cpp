#include "ScreenDpiScale.h"

#include <windows.h>

#include <cmath>
#include <limits>

double screenDpiScale()
{
    HDC screen = GetDC (nullptr);
    const int dpi = GetDeviceCaps (screen, LOGPIXELSX);
    ReleaseDC (nullptr, screen);

    const double scale = dpi / 96.0;
    return scale == 0.0 ? 1.0 : scale;
}

namespace
{
// An engine may ask for any 32-bit size; below 96 DPI the quotient can leave the int range, where
// the conversion would be undefined.
int toIntSaturated (double value)
{
    constexpr double largest = std::numeric_limits<int>::max();
    constexpr double smallest = std::numeric_limits<int>::min();

    if (value >= largest)
        return std::numeric_limits<int>::max();

    if (value <= smallest)
        return std::numeric_limits<int>::min();

    return static_cast<int> (value);
}
} // namespace

int physicalToLogicalPixels (int physicalPixels, double scale)
{
    return toIntSaturated (physicalPixels / scale);
}

int logicalPixelsCovering (int physicalPixels, double scale)
{
    // A scale such as 1.1 has no exact binary value, so an exact quotient can come out a hair above
    // its integer; that hair must not add a pixel. (Quotients of 32-bit sizes err far less than this.)
    constexpr double quotientError = 1.0e-6;
    return toIntSaturated (std::ceil (physicalPixels / scale - quotientError));
}
