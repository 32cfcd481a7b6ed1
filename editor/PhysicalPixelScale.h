#pragma once

namespace juce
{
class Component;
}

/** Physical pixels per logical pixel of component as JUCE puts it on screen now: the transforms
    between it and its top-level component (a plug-in view's content scale, for one), the desktop
    scale and the native scale factor of its window peer. 0 while it is on no peer. */
double physicalPixelScale (const juce::Component& component);
