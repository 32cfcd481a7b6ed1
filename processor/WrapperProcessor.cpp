#include "WrapperProcessor.h"

#include "MyPluginAudioProcessorEditor.h"

#include <utility>

WrapperProcessor::WrapperProcessor (std::unique_ptr<juce::AudioPluginInstance> engineInstance)
    : AudioProcessor (
          [&engine = *engineInstance]
          {
              // Default layouts and enabled-by-default flags, not the current ones: the processor's buses
              // start as the engine's were created, whatever the engine has been switched to since.
              BusesProperties buses;

              for (const bool isInput : {true, false})
              {
                  const int busCount = engine.getBusCount (isInput);

                  for (int index = 0; index < busCount; ++index)
                      if (const auto* bus = engine.getBus (isInput, index))
                          buses.addBus (isInput, bus->getName(), bus->getDefaultLayout(), bus->isEnabledByDefault());
              }

              return buses;
          }()),
      hostedInstance (std::move (engineInstance))
{
    // Never removed: the registration ends with the engine instance, which this processor destroys.
    hostedInstance->addListener (this);
}

WrapperProcessor::~WrapperProcessor()
{
    // Also when never prepared: the engine is always released before it is deleted.
    hostedInstance->releaseResources();
    hostedInstance.reset();
}

const juce::String WrapperProcessor::getName() const
{
    return hostedInstance->getName();
}

void WrapperProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The engine is always prepared from a released state, also when JUCE prepares twice in a row.
    hostedInstance->releaseResources();
    hostedInstance->setRateAndBufferSizeDetails (sampleRate, maximumExpectedSamplesPerBlock);

    // The engine instance tells the engine its precision when it is prepared, so it must know the one
    // the host will call with; an engine that cannot render doubles is never told of them.
    hostedInstance->setProcessingPrecision (
        isUsingDoublePrecision() && hostedInstance->supportsDoublePrecisionProcessing() ? doublePrecision
                                                                                        : singlePrecision);

    // A refused bus change or layout leaves the engine as it was; it is prepared all the same.
    for (const bool isInput : {true, false})
    {
        const int ownCount = getBusCount (isInput);
        const int engineCount = hostedInstance->getBusCount (isInput);

        for (int count = engineCount; count < ownCount; ++count)
            hostedInstance->addBus (isInput);

        for (int count = ownCount; count < engineCount; ++count)
            hostedInstance->removeBus (isInput);
    }

    // Layouts that reached only this processor (the preferred channel configuration at construction,
    // a bus activation by the host) reach the engine here.
    hostedInstance->setBusesLayout (getBusesLayout());

    hostedInstance->prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
}

void WrapperProcessor::releaseResources()
{
    hostedInstance->releaseResources();
}

void WrapperProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    hostedInstance->processBlock (buffer, midiMessages);
}

void WrapperProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages)
{
    hostedInstance->processBlock (buffer, midiMessages);
}

void WrapperProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    playBypassedBlock (buffer, midiMessages);
}

void WrapperProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages)
{
    playBypassedBlock (buffer, midiMessages);
}

template <typename Sample>
void WrapperProcessor::playBypassedBlock (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midiMessages)
{
    // An engine with a bypass of its own is bypassed by the engine instance and keeps playing.
    if (hostedInstance->getBypassParameter() != nullptr)
    {
        hostedInstance->processBlockBypassed (buffer, midiMessages);
        return;
    }

    // NOTE: for an engine without one, JUCE's VST2 host would clear the block and drop its MIDI, so
    // the engine would never hear a note-off sent while bypassed and the note would hang once the
    // bypass ends. Such an engine plays every bypassed block as usual; only the host hears silence.
    hostedInstance->processBlock (buffer, midiMessages);
    buffer.clear();
}

bool WrapperProcessor::canAddBus (bool isInput) const
{
    return hostedInstance->canAddBus (isInput);
}
bool WrapperProcessor::canRemoveBus (bool isInput) const
{
    return hostedInstance->canRemoveBus (isInput);
}

bool WrapperProcessor::supportsDoublePrecisionProcessing() const
{
    return hostedInstance->supportsDoublePrecisionProcessing();
}

double WrapperProcessor::getTailLengthSeconds() const
{
    return hostedInstance->getTailLengthSeconds();
}
bool WrapperProcessor::acceptsMidi() const
{
    return hostedInstance->acceptsMidi();
}
bool WrapperProcessor::producesMidi() const
{
    return hostedInstance->producesMidi();
}
bool WrapperProcessor::supportsMPE() const
{
    return hostedInstance->supportsMPE();
}
bool WrapperProcessor::isMidiEffect() const
{
    return hostedInstance->isMidiEffect();
}
void WrapperProcessor::reset()
{
    hostedInstance->reset();
}

juce::AudioProcessorEditor* WrapperProcessor::createEditor()
{
    return new MyPluginAudioProcessorEditor (*this);
}

bool WrapperProcessor::hasEditor() const
{
    return hostedInstance->hasEditor();
}
void WrapperProcessor::refreshParameterList()
{
    hostedInstance->refreshParameterList();
}

int WrapperProcessor::getNumPrograms()
{
    return hostedInstance->getNumPrograms();
}
int WrapperProcessor::getCurrentProgram()
{
    return hostedInstance->getCurrentProgram();
}
void WrapperProcessor::setCurrentProgram (int index)
{
    hostedInstance->setCurrentProgram (index);
}
const juce::String WrapperProcessor::getProgramName (int index)
{
    return hostedInstance->getProgramName (index);
}

void WrapperProcessor::changeProgramName (int index, const juce::String& newName)
{
    hostedInstance->changeProgramName (index, newName);
}

void WrapperProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    hostedInstance->getStateInformation (destData);
}

void WrapperProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    hostedInstance->getCurrentProgramStateInformation (destData);
}

void WrapperProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    hostedInstance->setStateInformation (data, sizeInBytes);
}

void WrapperProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    hostedInstance->setCurrentProgramStateInformation (data, sizeInBytes);
}

bool WrapperProcessor::restoreState (const void* data, int sizeInBytes)
{
    struct Vst2Check : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient&) override { isVst2 = true; }
        bool isVst2 = false;
    } engine;
    hostedInstance->getExtensions (engine);

    // NOTE: a VST2 engine instance's setStateInformation is JUCE's bank loader with its answer dropped;
    // VSTPluginFormat::loadFromFXBFile is the same loader with the answer kept.
    if (engine.isVst2)
        return sizeInBytes >= 0 &&
               juce::VSTPluginFormat::loadFromFXBFile (hostedInstance.get(), data, (size_t) sizeInBytes);

    hostedInstance->setStateInformation (data, sizeInBytes);
    return true;
}

void WrapperProcessor::numChannelsChanged()
{
    hostedInstance->numChannelsChanged();
}
void WrapperProcessor::numBusesChanged()
{
    hostedInstance->numBusesChanged();
}
void WrapperProcessor::processorLayoutsChanged()
{
    hostedInstance->processorLayoutsChanged();
}

void WrapperProcessor::addListener (juce::AudioProcessorListener* newListener)
{
    hostedInstance->addListener (newListener);
}

void WrapperProcessor::removeListener (juce::AudioProcessorListener* listenerToRemove)
{
    hostedInstance->removeListener (listenerToRemove);
}

void WrapperProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    hostedInstance->setPlayHead (newPlayHead);
}

bool WrapperProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.size() != hostedInstance->getBusCount (true) ||
        layouts.outputBuses.size() != hostedInstance->getBusCount (false))
        return false;

    // NOTE: JUCE keeps isBusesLayoutSupported protected, so another processor's answer is only
    // reachable through checkBusesLayoutSupported, which repeats the count test above and then asks it.
    return hostedInstance->checkBusesLayoutSupported (layouts);
}

bool WrapperProcessor::canApplyBusesLayout (const BusesLayout& layouts) const
{
    // JUCE applies the layout to this processor only after this returns true, so the engine takes
    // every layout first and a refused one changes neither.
    return hostedInstance->setBusesLayout (layouts);
}

bool WrapperProcessor::canApplyBusCountChange (bool isInput, bool isAddingBuses, BusProperties& outNewBusProperties)
{
    if (!isAddingBuses)
        return hostedInstance->removeBus (isInput);

    const int newBusIndex = hostedInstance->getBusCount (isInput);

    if (!hostedInstance->addBus (isInput))
        return false;

    if (const auto* newBus = hostedInstance->getBus (isInput, newBusIndex))
    {
        outNewBusProperties.busName = newBus->getName();
        outNewBusProperties.defaultLayout = newBus->getDefaultLayout();
        outNewBusProperties.isActivatedByDefault = newBus->isEnabledByDefault();
        return true;
    }

    return false;
}

// NOTE: the index-based parameter calls are [[deprecated]] in JUCE 7.0.5, but they are the only way to
// reach another processor's parameters by index, and JUCE's VST3 wrapper builds the host's parameters
// over exactly these calls. The warning is silenced for these forwards only.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
JUCE_BEGIN_IGNORE_WARNINGS_MSVC (4996)

int WrapperProcessor::getNumParameters()
{
    return hostedInstance->getNumParameters();
}

juce::String WrapperProcessor::getParameterName (int parameterIndex, int maximumStringLength)
{
    return hostedInstance->getParameterName (parameterIndex, maximumStringLength);
}

const juce::String WrapperProcessor::getParameterName (int parameterIndex)
{
    return hostedInstance->getParameterName (parameterIndex);
}

juce::String WrapperProcessor::getParameterID (int index)
{
    return hostedInstance->getParameterID (index);
}
float WrapperProcessor::getParameter (int parameterIndex)
{
    return hostedInstance->getParameter (parameterIndex);
}

juce::String WrapperProcessor::getParameterText (int parameterIndex, int maximumStringLength)
{
    return hostedInstance->getParameterText (parameterIndex, maximumStringLength);
}

const juce::String WrapperProcessor::getParameterText (int parameterIndex)
{
    return hostedInstance->getParameterText (parameterIndex);
}

int WrapperProcessor::getParameterNumSteps (int parameterIndex)
{
    return hostedInstance->getParameterNumSteps (parameterIndex);
}

float WrapperProcessor::getParameterDefaultValue (int parameterIndex)
{
    return hostedInstance->getParameterDefaultValue (parameterIndex);
}

juce::String WrapperProcessor::getParameterLabel (int index) const
{
    return hostedInstance->getParameterLabel (index);
}

bool WrapperProcessor::isParameterOrientationInverted (int index) const
{
    return hostedInstance->isParameterOrientationInverted (index);
}

void WrapperProcessor::setParameter (int parameterIndex, float newValue)
{
    hostedInstance->setParameter (parameterIndex, newValue);
}

bool WrapperProcessor::isParameterAutomatable (int parameterIndex) const
{
    return hostedInstance->isParameterAutomatable (parameterIndex);
}

bool WrapperProcessor::isMetaParameter (int parameterIndex) const
{
    return hostedInstance->isMetaParameter (parameterIndex);
}

// The re-announcements go to this processor's own listener list, which stays empty because
// addListener is forwarded; an index outside the engine's parameter count is dropped by JUCE.
void WrapperProcessor::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    sendParamChangeMessageToListeners (parameterIndex, newValue);
}

void WrapperProcessor::audioProcessorChanged (juce::AudioProcessor*,
                                              const juce::AudioProcessorListener::ChangeDetails& details)
{
    updateHostDisplay (details);
}

void WrapperProcessor::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    beginParameterChangeGesture (parameterIndex);
}

void WrapperProcessor::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    endParameterChangeGesture (parameterIndex);
}

JUCE_END_IGNORE_WARNINGS_MSVC
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
