#pragma once

/** A processor that says whether it took a state. JUCE's AudioProcessor::setStateInformation answers
    nothing, so the patched VST3 wrapper (vst3client/0004-state-checked-before-it-is-applied.patch) asks
    a processor of this kind instead and answers the host's IComponent::setState with kResultFalse when
    it refuses; any other processor's state counts as taken. */
class CheckedStateRestore
{
public:
    virtual ~CheckedStateRestore() = default;

    /** Restores a state as setStateInformation does; answers false, having changed nothing, when the
        data does not parse. */
    virtual bool restoreState (const void* data, int sizeInBytes) = 0;
};
