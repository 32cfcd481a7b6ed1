#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>

/** A bus layout with these input and output buses, in order. */
inline juce::AudioProcessor::BusesLayout makeLayout (std::initializer_list<juce::AudioChannelSet> inputs,
                                                     std::initializer_list<juce::AudioChannelSet> outputs)
{
    juce::AudioProcessor::BusesLayout layout;

    for (const auto& set : inputs)
        layout.inputBuses.add (set);

    for (const auto& set : outputs)
        layout.outputBuses.add (set);

    return layout;
}

/** A bus layout with no input bus and these output buses, in order. */
inline juce::AudioProcessor::BusesLayout outputLayout (std::initializer_list<juce::AudioChannelSet> outputs)
{
    return makeLayout ({}, outputs);
}
