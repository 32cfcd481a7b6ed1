#pragma once

/** The primary screen's horizontal DPI divided by 96, read anew on every call; 1.0 when the screen
    context reports no DPI. Engine editors give sizes in physical pixels; this is what turns them into
    JUCE's logical pixels. */
double screenDpiScale();

/** Converts a size in physical pixels to logical pixels: divided by scale in double precision and
    truncated toward zero, never rounded. Below 1, a size has no logical pixel to show. */
int physicalToLogicalPixels (int physicalPixels, double scale);

/** The fewest logical pixels that, at scale physical pixels each, hold physicalPixels: the quotient
    rounded up (but not for the last bit of floating-point error of an exact one). A component this
    large shows all of a native window of physicalPixels inside it, where the truncated size would cut
    its last pixel off. */
int logicalPixelsCovering (int physicalPixels, double scale);
