#include "ScreenDpiScale.h"

#include <windows.h>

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
    return static_cast<int> (physicalPixels / scale);
}
