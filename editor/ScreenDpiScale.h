#pragma once

/** The primary screen's horizontal DPI divided by 96, read anew on every call; 1.0 when the screen
    context reports no DPI. Engine editors give sizes in physical pixels; this is what turns them into
    JUCE's logical pixels. */
double screenDpiScale();

/** Converts a size in physical pixels to logical pixels: divided by scale in double precision and
    truncated toward zero, never rounded. */
int physicalToLogicalPixels (int physicalPixels, double scale);
