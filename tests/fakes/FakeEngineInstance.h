#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

/** A stand-in for the engine instance that a WrapperProcessor owns. It answers every operation the
    processor forwards with a fixed value that differs from JUCE's own default (so an operation that is
    not forwarded shows), records each call with its arguments, and refuses bus changes or layouts when a
    test says so. Processing calls are recorded without allocating, so the audio path can be measured. */
class FakeEngineInstance : public juce::AudioPluginInstance
{
public:
    // JUCE keeps these protected; tests describe the fake's buses with them.
    using BusesProperties = juce::AudioPluginInstance::BusesProperties;
    using BusProperties = juce::AudioPluginInstance::BusProperties;

    /** One call the fake received, with the sample rate and block size it held at that moment. */
    struct Call
    {
        std::string text;
        double sampleRate;
        int blockSize;
    };

    /** Shared, so it can still be read after the processor has destroyed the fake. */
    using CallLog = std::vector<Call>;

    enum class Processing
    {
        none,
        floatBlock,
        doubleBlock,
        floatBlockBypassed,
        doubleBlockBypassed
    };

    /** The buses as the engine creates them. */
    explicit FakeEngineInstance (const BusesProperties& buses);

    /** The buses of a plain instrument engine: one enabled stereo output, "Main Out". */
    static BusesProperties stereoOutput();
    ~FakeEngineInstance() override;

    /** The texts of the recorded calls, in order. */
    std::vector<std::string> callTexts() const;
    static std::vector<std::string> textsOf (const CallLog& calls);

    /** Parameter count the fake reports. */
    int parameterCount = 5;

    /** Answers supportsDoublePrecisionProcessing. */
    bool rendersDoubles = true;

    /** The fake's own processing precision when it was last prepared. */
    ProcessingPrecision precisionWhenPrepared = singlePrecision;

    /** True: the fake has a bypass parameter of its own, as an engine that answers "bypass" has in
        JUCE's VST2 host. */
    bool hasOwnBypass = false;

    /** Answers canAddBus and canRemoveBus; JUCE's addBus and removeBus on the fake ask them first. */
    std::function<bool (bool isInput)> acceptsBusAddition = [] (bool) { return true; };
    std::function<bool (bool isInput)> acceptsBusRemoval = [] (bool) { return true; };

    /** Answers isBusesLayoutSupported and canApplyBusesLayout (so also setBusesLayout on the fake). */
    std::function<bool (const BusesLayout&)> acceptsLayout = [] (const BusesLayout&) { return true; };

    /** What a bus added to the fake is made of, per direction. */
    BusProperties newInputBus{"Added input", juce::AudioChannelSet::stereo(), true};
    BusProperties newOutputBus{"Added output", juce::AudioChannelSet::stereo(), true};

    /** Runs after the fake's bus count changed, as an engine that reacts to its new buses would. */
    std::function<void()> onBusCountChanged;

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();

    /** The last processing call, its buffer and MIDI objects, and how many processing calls came. */
    Processing lastProcessing = Processing::none;
    const void* lastBuffer = nullptr;
    const juce::MidiBuffer* lastMidi = nullptr;
    int processingCount = 0;

    /** Notifications as the engine makes them when it automates a parameter or changes. */
    void announceParameterChange (int parameterIndex, float newValue);
    void announceGestureBegin (int parameterIndex);
    void announceGestureEnd (int parameterIndex);
    void announceChange (const juce::AudioProcessorListener::ChangeDetails& details);

    /** Text of a pointer, as the fake records pointer arguments. */
    static std::string addressText (const void* address);

    /** Text of a layout, as the fake records layout arguments, e.g. "in[] out[Stereo, Disabled]". */
    static std::string layoutText (const BusesLayout& layout);

    /** One text per bus of a processor in one direction, in index order:
        "name | default Stereo | current Mono | enabled by default". */
    static std::vector<std::string> busesText (const juce::AudioProcessor& processor, bool isInput);

    void fillInPluginDescription (juce::PluginDescription& description) const override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;

    /** Not recorded: it is asked on the audio path, where the fake must not allocate. */
    juce::AudioProcessorParameter* getBypassParameter() const override;

    bool canAddBus (bool isInput) const override;
    bool canRemoveBus (bool isInput) const override;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    void reset() override;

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

    void numChannelsChanged() override;
    void numBusesChanged() override;
    void processorLayoutsChanged() override;

    void addListener (juce::AudioProcessorListener* newListener) override;
    void removeListener (juce::AudioProcessorListener* listenerToRemove) override;
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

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

protected:
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    bool canApplyBusesLayout (const BusesLayout& layouts) const override;
    bool canApplyBusCountChange (bool isInput, bool isAddingBuses, BusProperties& outNewBusProperties) override;

private:
    std::unique_ptr<juce::AudioParameterBool> ownBypass =
        std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypass", 1 }, "Bypass", false);

    void record (std::string text) const;
    void recordProcessing (Processing kind, const void* buffer, const juce::MidiBuffer& midiMessages) noexcept;
};
