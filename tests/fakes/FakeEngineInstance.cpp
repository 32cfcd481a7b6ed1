#include "FakeEngineInstance.h"

#include <cstdio>
#include <utility>

namespace
{
// NOTE: JUCE describes a disabled channel set as "Discrete #0".
std::string setText (const juce::AudioChannelSet& set)
{
    return set.isDisabled() ? "Disabled" : set.getDescription().toStdString();
}

std::string directionText (bool isInput)
{
    return isInput ? "input" : "output";
}
} // namespace

FakeEngineInstance::FakeEngineInstance (const BusesProperties& buses) : juce::AudioPluginInstance (buses) {}

FakeEngineInstance::BusesProperties FakeEngineInstance::stereoOutput()
{
    return BusesProperties().withOutput ("Main Out", juce::AudioChannelSet::stereo(), true);
}

FakeEngineInstance::~FakeEngineInstance()
{
    record ("~FakeEngineInstance()");
}

std::vector<std::string> FakeEngineInstance::callTexts() const
{
    return textsOf (*log);
}

std::vector<std::string> FakeEngineInstance::textsOf (const CallLog& calls)
{
    std::vector<std::string> texts;

    for (const auto& call : calls)
        texts.push_back (call.text);

    return texts;
}

void FakeEngineInstance::record (std::string text) const
{
    log->push_back ({std::move (text), getSampleRate(), getBlockSize()});
}

void FakeEngineInstance::recordProcessing (Processing kind, const void* buffer,
                                           const juce::MidiBuffer& midiMessages) noexcept
{
    lastProcessing = kind;
    lastBuffer = buffer;
    lastMidi = &midiMessages;
    ++processingCount;
}

std::string FakeEngineInstance::addressText (const void* address)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%p", address);
    return text;
}

std::string FakeEngineInstance::layoutText (const BusesLayout& layout)
{
    const auto setsText = [] (const juce::Array<juce::AudioChannelSet>& sets)
    {
        std::string text;

        for (const auto& set : sets)
            text += (text.empty() ? "" : ", ") + setText (set);

        return text;
    };

    return "in[" + setsText (layout.inputBuses) + "] out[" + setsText (layout.outputBuses) + "]";
}

std::vector<std::string> FakeEngineInstance::busesText (const juce::AudioProcessor& processor, bool isInput)
{
    std::vector<std::string> texts;

    for (int index = 0; index < processor.getBusCount (isInput); ++index)
    {
        const auto& bus = *processor.getBus (isInput, index);
        texts.push_back (bus.getName().toStdString() + " | default " + setText (bus.getDefaultLayout()) +
                         " | current " + setText (bus.getCurrentLayout()) + " | " +
                         (bus.isEnabledByDefault() ? "enabled" : "disabled") + " by default");
    }

    return texts;
}

// NOTE: the engine announces gestures through JUCE's [[deprecated]] index-based gesture calls, as
// JUCE's VST2 host does for a hosted engine.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

void FakeEngineInstance::announceParameterChange (int parameterIndex, float newValue)
{
    sendParamChangeMessageToListeners (parameterIndex, newValue);
}

void FakeEngineInstance::announceGestureBegin (int parameterIndex)
{
    beginParameterChangeGesture (parameterIndex);
}

void FakeEngineInstance::announceGestureEnd (int parameterIndex)
{
    endParameterChangeGesture (parameterIndex);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

void FakeEngineInstance::announceChange (const juce::AudioProcessorListener::ChangeDetails& details)
{
    updateHostDisplay (details);
}

void FakeEngineInstance::fillInPluginDescription (juce::PluginDescription& description) const
{
    description.name = "Fake engine";
    description.pluginFormatName = "Fake";
    description.isInstrument = true;
}

const juce::String FakeEngineInstance::getName() const
{
    record ("getName()");
    return "Fake engine";
}

void FakeEngineInstance::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    record ("prepareToPlay(" + std::to_string (sampleRate) + ", " + std::to_string (maximumExpectedSamplesPerBlock) +
            ")");
    precisionWhenPrepared = getProcessingPrecision();
}

void FakeEngineInstance::releaseResources()
{
    record ("releaseResources()");
}

void FakeEngineInstance::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    recordProcessing (Processing::floatBlock, &buffer, midiMessages);
}

void FakeEngineInstance::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages)
{
    recordProcessing (Processing::doubleBlock, &buffer, midiMessages);
}

void FakeEngineInstance::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    recordProcessing (Processing::floatBlockBypassed, &buffer, midiMessages);
}

void FakeEngineInstance::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages)
{
    recordProcessing (Processing::doubleBlockBypassed, &buffer, midiMessages);
}

juce::AudioProcessorParameter* FakeEngineInstance::getBypassParameter() const
{
    return hasOwnBypass ? ownBypass.get() : nullptr;
}

bool FakeEngineInstance::canAddBus (bool isInput) const
{
    record ("canAddBus(" + directionText (isInput) + ")");
    return acceptsBusAddition (isInput);
}

bool FakeEngineInstance::canRemoveBus (bool isInput) const
{
    record ("canRemoveBus(" + directionText (isInput) + ")");
    return acceptsBusRemoval (isInput);
}

bool FakeEngineInstance::supportsDoublePrecisionProcessing() const
{
    record ("supportsDoublePrecisionProcessing()");
    return rendersDoubles;
}

double FakeEngineInstance::getTailLengthSeconds() const
{
    record ("getTailLengthSeconds()");
    return 2.5;
}

bool FakeEngineInstance::acceptsMidi() const
{
    record ("acceptsMidi()");
    return true;
}

bool FakeEngineInstance::producesMidi() const
{
    record ("producesMidi()");
    return true;
}

bool FakeEngineInstance::supportsMPE() const
{
    record ("supportsMPE()");
    return true;
}

bool FakeEngineInstance::isMidiEffect() const
{
    record ("isMidiEffect()");
    return true;
}

void FakeEngineInstance::reset()
{
    record ("reset()");
}

juce::AudioProcessorEditor* FakeEngineInstance::createEditor()
{
    record ("createEditor()");
    return nullptr;
}

bool FakeEngineInstance::hasEditor() const
{
    record ("hasEditor()");
    return true;
}

void FakeEngineInstance::refreshParameterList()
{
    record ("refreshParameterList()");
}

int FakeEngineInstance::getNumPrograms()
{
    record ("getNumPrograms()");
    return 7;
}

int FakeEngineInstance::getCurrentProgram()
{
    record ("getCurrentProgram()");
    return 3;
}

void FakeEngineInstance::setCurrentProgram (int index)
{
    record ("setCurrentProgram(" + std::to_string (index) + ")");
}

const juce::String FakeEngineInstance::getProgramName (int index)
{
    record ("getProgramName(" + std::to_string (index) + ")");
    return "Program " + juce::String (index);
}

void FakeEngineInstance::changeProgramName (int index, const juce::String& newName)
{
    record ("changeProgramName(" + std::to_string (index) + ", " + newName.toStdString() + ")");
}

void FakeEngineInstance::getStateInformation (juce::MemoryBlock& destData)
{
    record ("getStateInformation()");
    destData.append ("engine bank", 11);
}

void FakeEngineInstance::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    record ("getCurrentProgramStateInformation()");
    destData.append ("engine program", 14);
}

void FakeEngineInstance::setStateInformation (const void* data, int sizeInBytes)
{
    record ("setStateInformation(" + std::string (static_cast<const char*> (data), static_cast<size_t> (sizeInBytes)) +
            ", " + std::to_string (sizeInBytes) + ")");
}

void FakeEngineInstance::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    record ("setCurrentProgramStateInformation(" +
            std::string (static_cast<const char*> (data), static_cast<size_t> (sizeInBytes)) + ", " +
            std::to_string (sizeInBytes) + ")");
}

void FakeEngineInstance::numChannelsChanged()
{
    record ("numChannelsChanged()");
}

void FakeEngineInstance::numBusesChanged()
{
    record ("numBusesChanged()");

    if (onBusCountChanged)
        onBusCountChanged();
}

void FakeEngineInstance::processorLayoutsChanged()
{
    record ("processorLayoutsChanged()");
}

void FakeEngineInstance::addListener (juce::AudioProcessorListener* newListener)
{
    record ("addListener(" + addressText (newListener) + ")");
    AudioPluginInstance::addListener (newListener);
}

void FakeEngineInstance::removeListener (juce::AudioProcessorListener* listenerToRemove)
{
    record ("removeListener(" + addressText (listenerToRemove) + ")");
    AudioPluginInstance::removeListener (listenerToRemove);
}

void FakeEngineInstance::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    record ("setPlayHead(" + addressText (newPlayHead) + ")");
    AudioPluginInstance::setPlayHead (newPlayHead);
}

int FakeEngineInstance::getNumParameters()
{
    record ("getNumParameters()");
    return parameterCount;
}

juce::String FakeEngineInstance::getParameterName (int parameterIndex, int maximumStringLength)
{
    record ("getParameterName(" + std::to_string (parameterIndex) + ", " + std::to_string (maximumStringLength) + ")");
    return "Name " + juce::String (parameterIndex) + "/" + juce::String (maximumStringLength);
}

const juce::String FakeEngineInstance::getParameterName (int parameterIndex)
{
    record ("getParameterName(" + std::to_string (parameterIndex) + ")");
    return "Name " + juce::String (parameterIndex);
}

juce::String FakeEngineInstance::getParameterID (int index)
{
    record ("getParameterID(" + std::to_string (index) + ")");
    return "id " + juce::String (index);
}

float FakeEngineInstance::getParameter (int parameterIndex)
{
    record ("getParameter(" + std::to_string (parameterIndex) + ")");
    return 0.125f * static_cast<float> (parameterIndex + 1);
}

juce::String FakeEngineInstance::getParameterText (int parameterIndex, int maximumStringLength)
{
    record ("getParameterText(" + std::to_string (parameterIndex) + ", " + std::to_string (maximumStringLength) + ")");
    return "Text " + juce::String (parameterIndex) + "/" + juce::String (maximumStringLength);
}

const juce::String FakeEngineInstance::getParameterText (int parameterIndex)
{
    record ("getParameterText(" + std::to_string (parameterIndex) + ")");
    return "Text " + juce::String (parameterIndex);
}

int FakeEngineInstance::getParameterNumSteps (int parameterIndex)
{
    record ("getParameterNumSteps(" + std::to_string (parameterIndex) + ")");
    return 10 + parameterIndex;
}

float FakeEngineInstance::getParameterDefaultValue (int parameterIndex)
{
    record ("getParameterDefaultValue(" + std::to_string (parameterIndex) + ")");
    return 0.0625f * static_cast<float> (parameterIndex + 1);
}

juce::String FakeEngineInstance::getParameterLabel (int index) const
{
    record ("getParameterLabel(" + std::to_string (index) + ")");
    return "Label " + juce::String (index);
}

bool FakeEngineInstance::isParameterOrientationInverted (int index) const
{
    record ("isParameterOrientationInverted(" + std::to_string (index) + ")");
    return true;
}

void FakeEngineInstance::setParameter (int parameterIndex, float newValue)
{
    record ("setParameter(" + std::to_string (parameterIndex) + ", " + std::to_string (newValue) + ")");
}

bool FakeEngineInstance::isParameterAutomatable (int parameterIndex) const
{
    record ("isParameterAutomatable(" + std::to_string (parameterIndex) + ")");
    return false;
}

bool FakeEngineInstance::isMetaParameter (int parameterIndex) const
{
    record ("isMetaParameter(" + std::to_string (parameterIndex) + ")");
    return true;
}

bool FakeEngineInstance::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    record ("isBusesLayoutSupported(" + layoutText (layouts) + ")");
    return acceptsLayout (layouts);
}

bool FakeEngineInstance::canApplyBusesLayout (const BusesLayout& layouts) const
{
    record ("canApplyBusesLayout(" + layoutText (layouts) + ")");
    return acceptsLayout (layouts);
}

bool FakeEngineInstance::canApplyBusCountChange (bool isInput, bool isAddingBuses, BusProperties& outNewBusProperties)
{
    record ("canApplyBusCountChange(" + directionText (isInput) + ", " + (isAddingBuses ? "add" : "remove") + ")");

    if (isAddingBuses)
        outNewBusProperties = isInput ? newInputBus : newOutputBus;

    return true;
}
