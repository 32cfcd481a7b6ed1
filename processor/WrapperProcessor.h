#pragma once

#include "CheckedStateRestore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class MyPluginAudioProcessorEditor;

/** The plug-in's audio processor: it owns the product's engine instance and hands the host's calls
    through to it. Parameters, programs, state, listeners and the play head all live in the engine
    instance, so parameter and program index i mean the same thing here, on the engine instance and in
    the engine. The processor keeps only its own buses, which it builds from the engine's and which the
    engine follows at every layout change and every prepareToPlay. */
class WrapperProcessor : public juce::AudioProcessor, public juce::AudioProcessorListener, public CheckedStateRestore
{
public:
    /** Takes sole ownership of the engine instance, which must not be null, copies its buses as they
        were created and starts listening to it. */
    explicit WrapperProcessor (std::unique_ptr<juce::AudioPluginInstance> engineInstance);

    /** Releases the engine instance's resources, then destroys it. */
    ~WrapperProcessor() override;

    const juce::String getName() const override;

    /** Releases the engine, gives it the rate, block size, processing precision (double only when the
        engine has it), bus counts and bus layout of this processor, then prepares it. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    /** Runs the engine on the host's own buffers, in place. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;

    /** A bypassed block: the engine still gets the block and its MIDI, so its notes end or go on as
        the host's say, but the host hears silence. An engine with a bypass of its own is bypassed
        through it; any other plays the block and its output is cleared. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;

    bool canAddBus (bool isInput) const override;
    bool canRemoveBus (bool isInput) const override;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    void reset() override;

    /** Creates the editor that embeds the engine's own editor; asked for only when hasEditor() is true. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    void refreshParameterList() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    /** As setStateInformation, answering whether the engine took the data: for a VST2 engine, whether
        JUCE's VST2 host could load it (a bank it refuses changes nothing); any other engine's state
        counts as taken. JUCE's VST3 wrapper restores the host's states through this. */
    bool restoreState (const void* data, int sizeInBytes) override;

    void numChannelsChanged() override;
    void numBusesChanged() override;
    void processorLayoutsChanged() override;

    /** Attaches the listener to the engine instance, so it hears the engine's notifications directly. */
    void addListener (juce::AudioProcessorListener* newListener) override;
    void removeListener (juce::AudioProcessorListener* listenerToRemove) override;
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    /** False unless the bus counts equal the engine's; then the engine decides. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Applies the layout to the engine first; this processor takes it only when the engine did. */
    bool canApplyBusesLayout (const BusesLayout& layouts) const override;

    /** Adds or removes the bus on the engine first; a new bus copies the engine's new bus. */
    bool canApplyBusCountChange (bool isInput, bool isAddingBuses, BusProperties& outNewBusProperties) override;

    // The index-based parameter calls are how JUCE's VST3 wrapper reaches the engine's parameters: the
    // processor registers no parameter objects, so the wrapper builds its legacy parameters over these.
    int getNumParameters() override;
    juce::String getParameterName (int parameterIndex, int maximumStringLength) override;
    const juce::String getParameterName (int parameterIndex) override;
    juce::String getParameterID (int index) override;
    float getParameter (int parameterIndex) override;
    juce::String getParameterText (int parameterIndex, int maximumStringLength) override;
    const juce::String getParameterText (int parameterIndex) override;
    int getParameterNumSteps (int parameterIndex) override;
    float getParameterDefaultValue (int parameterIndex) override;
    juce::String getParameterLabel (int index) const override;
    bool isParameterOrientationInverted (int index) const override;
    void setParameter (int parameterIndex, float newValue) override;
    bool isParameterAutomatable (int parameterIndex) const override;
    bool isMetaParameter (int parameterIndex) const override;

    // Notifications from the engine instance, re-announced on this processor. Every listener given to
    // this processor sits on the engine instance instead, so these reach nobody twice.
    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor* processor,
                                const juce::AudioProcessorListener::ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* processor, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* processor, int parameterIndex) override;

private:
    // The editor embeds the engine's own editor and polls the size the engine asked for, both of which
    // it gets from the engine instance.
    friend class MyPluginAudioProcessorEditor;

    template <typename Sample>
    void playBypassedBlock (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midiMessages);

    std::unique_ptr<juce::AudioPluginInstance> hostedInstance;
};
