#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What the module plays when no engine instance could be made: a host still needs a processor it can
    configure, run and close. It has one stereo output bus, no parameters, no programs and no editor,
    and outputs silence. It keeps the engine state it is given, so that saving a project opened without
    the engine loses nothing of it. */
class EnginelessProcessor : public juce::AudioProcessor
{
public:
    /** name is what getName answers: the product the module stands for. */
    explicit EnginelessProcessor (const juce::String& name);

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    /** Clears the buffer. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    /** Always nullptr: hasEditor is false. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    /** Exactly the bytes last given to setStateInformation; empty before any were given. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Keeps a copy of the data, in place of what was kept before. */
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    juce::String name;
    juce::MemoryBlock engineState;
};
