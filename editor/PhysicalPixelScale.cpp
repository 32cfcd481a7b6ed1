#include "PhysicalPixelScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

double physicalPixelScale (const juce::Component& component)
{
    auto* peer = component.getPeer();

    if (peer == nullptr)
        return 0.0;

    // As JUCE sizes a native child window (juce::HWNDComponent): the component's area in its peer,
    // times the peer's native scale factor.
    return (double) juce::Component::getApproximateScaleFactorForComponent (&component) *
           (double) juce::Desktop::getInstance().getGlobalScaleFactor() * peer->getPlatformScaleFactor();
}
