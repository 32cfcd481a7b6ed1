/*
 * Drives one plug-in through its whole life as a host would: creation, connection, state transfer,
 * processing and teardown. create builds the instance step by step and returns null at the first
 * required step that fails, leaving the destructor to undo what was done. The setup, the process
 * context and the audio buffers are shared by the processing methods: setupProcessing stores an
 * accepted setup, prepareBuffers sizes the buffers from it, and process sends a block built by
 * blockData through processData, which moves the position on. The controller may be an object of
 * its own or the component itself, and teardown depends on which.
 */
#include "PluginInstance.h"

#include "HostText.h"
#include "MemoryStream.h"
#include "Vst3Module.h"

#include <algorithm>
#include <cstring>

namespace vst3host
{
using namespace Steinberg;

namespace
{
constexpr double contextTempo = 120.0;

std::string resultText (tresult result)
{
    return "result " + std::to_string (result);
}
} // namespace

std::unique_ptr<PluginInstance> PluginInstance::create (const Vst3Module& module, std::string& error,
                                                        const InstanceOptions& options)
{
    TUID classId{};
    if (!module.findClass (kVstAudioEffectClass, classId))
    {
        error = "the factory has no class of category " + std::string (kVstAudioEffectClass);
        return nullptr;
    }
    return create (module, classId, error, options);
}

std::unique_ptr<PluginInstance> PluginInstance::create (const Vst3Module& module, const TUID componentClassId,
                                                        std::string& error, const InstanceOptions& options)
{
    // From here on an early return destroys the half-built instance; the destructor goes by its
    // flags and pointers and undoes only the steps that were reached.
    std::unique_ptr<PluginInstance> instance (new PluginInstance());
    // The cast by way of IHostApplication settles which base the FUnknown pointer comes from,
    // which keeps the conversion unambiguous should the class implement several interfaces.
    FUnknown* hostContext =
        options.hostContext != nullptr
            ? options.hostContext
            : static_cast<FUnknown*> (static_cast<Vst::IHostApplication*> (&module.hostApplication()));

    void* object = nullptr;
    auto result = module.createInstance (componentClassId, Vst::IComponent_iid, &object);
    if (result != kResultOk || object == nullptr)
    {
        error = "createInstance of the component failed: " + resultText (result);
        return nullptr;
    }
    // owned takes over the reference that createInstance returned without adding one, so releasing
    // the pointer later balances it.
    instance->componentPart = owned (static_cast<Vst::IComponent*> (object));

    result = instance->componentPart->initialize (hostContext);
    if (result != kResultOk)
    {
        error = "the component's initialize failed: " + resultText (result);
        return nullptr;
    }
    // Set only after initialize succeeded, so the destructor never calls terminate on a component
    // that refused to initialise.
    instance->componentInitialised = true;

    instance->audioProcessor = queryInterface<Vst::IAudioProcessor> (instance->componentPart, Vst::IAudioProcessor_iid);
    if (instance->audioProcessor == nullptr)
    {
        error = "the component is no IAudioProcessor";
        return nullptr;
    }

    TUID controllerClassId{};
    // kResultOk means the controller is a class of its own, which has to be created and
    // initialised separately. Any other answer leads to asking the component itself for
    // IEditController.
    if (instance->componentPart->getControllerClassId (controllerClassId) == kResultOk)
    {
        object = nullptr;
        result = module.createInstance (controllerClassId, Vst::IEditController_iid, &object);
        if (result != kResultOk || object == nullptr)
        {
            error = "createInstance of the controller " + toHex (controllerClassId) + " failed: " + resultText (result);
            return nullptr;
        }
        instance->editController = owned (static_cast<Vst::IEditController*> (object));
        instance->separateController = true;
        result = instance->editController->initialize (hostContext);
        if (result != kResultOk)
        {
            error = "the controller's initialize failed: " + resultText (result);
            return nullptr;
        }
        instance->controllerInitialised = true;
    }
    else
    {
        // One object plays both parts here. controllerInitialised stays false, so it is terminated
        // once, as the component, and separateController stays false, so no connection is
        // attempted.
        instance->editController =
            queryInterface<Vst::IEditController> (instance->componentPart, Vst::IEditController_iid);
        if (instance->editController == nullptr)
        {
            error = "the component names no controller class and is no IEditController itself";
            return nullptr;
        }
    }

    // The handler is set before connecting and before the state transfer, so a controller that
    // reports edits during those steps already has one.
    instance->handler = owned (new ComponentHandler());
    instance->editController->setComponentHandler (instance->handler);

    if (instance->separateController && !instance->connect (options.connection, error))
        return nullptr;

    if (options.transferComponentState)
    {
        // getState leaves the stream's position behind the bytes it wrote; without the rewind the
        // controller would start reading at the end. A component that fails getState is tolerated,
        // and the controller then simply gets no state.
        MemoryStream state;
        if (instance->componentPart->getState (&state) == kResultOk)
        {
            state.rewind();
            instance->editController->setComponentState (&state);
        }
    }

    // Both interfaces are optional: a null pointer here is no error, and the methods that use them
    // test for it.
    instance->midiMappingPart = queryInterface<Vst::IMidiMapping> (instance->editController, Vst::IMidiMapping_iid);
    instance->unitInfoPart = queryInterface<Vst::IUnitInfo> (instance->editController, Vst::IUnitInfo_iid);

    // The host's own starting values, kept until the plug-in accepts others in setupProcessing.
    // They give prepareBuffers a block size, and the nonzero sample rate keeps the division in
    // processData defined.
    instance->setup = {Vst::kRealtime, Vst::kSample32, 512, 44100.0};
    // The flags tell the plug-in which context fields it may read. The musical position is among
    // them, so processData works it out anew before each block.
    instance->context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid |
                              Vst::ProcessContext::kTimeSigValid | Vst::ProcessContext::kProjectTimeMusicValid |
                              Vst::ProcessContext::kContTimeValid;
    instance->context.sampleRate = instance->setup.sampleRate;
    instance->context.tempo = contextTempo;
    instance->context.timeSigNumerator = 4;
    instance->context.timeSigDenominator = 4;
    return instance;
}

bool PluginInstance::connect (ConnectionMode mode, std::string& error)
{
    // Both interfaces are fetched before the mode is looked at, but only the two connecting modes
    // insist on having them.
    componentConnection = queryInterface<Vst::IConnectionPoint> (componentPart, Vst::IConnectionPoint_iid);
    controllerConnection = queryInterface<Vst::IConnectionPoint> (editController, Vst::IConnectionPoint_iid);
    if (mode == ConnectionMode::none)
        return true;
    if (componentConnection == nullptr || controllerConnection == nullptr)
    {
        error = "component or controller is no IConnectionPoint";
        return false;
    }

    if (mode == ConnectionMode::direct)
    {
        // Set before the calls, so that disconnect detaches both sides even when only one of the
        // two connects succeeded.
        directlyConnected = true;
        // The second side is tried even if the first failed, so the error can give both answers.
        const auto first = componentConnection->connect (controllerConnection);
        const auto second = controllerConnection->connect (componentConnection);
        if (first != kResultOk || second != kResultOk)
        {
            error = "connecting failed: component " + resultText (first) + ", controller " + resultText (second);
            return false;
        }
        return true;
    }

    // Each proxy serves one direction: the component is connected to the first, whose far end is
    // the controller, and the controller to the second, whose far end is the component.
    toController = owned (new ConnectionProxy (componentConnection, controllerConnection));
    toComponent = owned (new ConnectionProxy (controllerConnection, componentConnection));
    const auto first = toController->connectSource();
    const auto second = toComponent->connectSource();
    if (first != kResultOk || second != kResultOk)
    {
        error = "connecting through proxies failed: component " + resultText (first) + ", controller " +
                resultText (second);
        return false;
    }
    return true;
}

// Clearing the flag and the proxy pointers as it goes makes a second call do nothing, which the
// destructor relies on after an explicit disconnect.
void PluginInstance::disconnect()
{
    if (directlyConnected)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
        directlyConnected = false;
    }
    if (toController != nullptr)
        toController->disconnectEnds();
    if (toComponent != nullptr)
        toComponent->disconnectEnds();
    toController = nullptr;
    toComponent = nullptr;
}

PluginInstance::~PluginInstance()
{
    // The order matters: processing stops and the connection is cut while both parts are still
    // initialised, and the controller lets go of the handler before it is terminated.
    stopProcessing();
    disconnect();
    if (editController != nullptr)
        editController->setComponentHandler (nullptr);
    // These further references into the two objects are dropped before terminate is called,
    // leaving the main pointers to be released last.
    midiMappingPart = nullptr;
    unitInfoPart = nullptr;
    componentConnection = nullptr;
    controllerConnection = nullptr;
    if (controllerInitialised)
        editController->terminate();
    editController = nullptr;
    audioProcessor = nullptr;
    // The component was initialised first and is terminated last, after the host has released the
    // controller and the processor interface.
    if (componentInitialised)
        componentPart->terminate();
    componentPart = nullptr;
}

int32 PluginInstance::busCount (Vst::MediaType type, Vst::BusDirection direction) const
{
    return componentPart->getBusCount (type, direction);
}

tresult PluginInstance::busInfo (Vst::MediaType type, Vst::BusDirection direction, int32 index,
                                 Vst::BusInfo& info) const
{
    return componentPart->getBusInfo (type, direction, index, info);
}

tresult PluginInstance::activateBus (Vst::MediaType type, Vst::BusDirection direction, int32 index, bool state)
{
    return componentPart->activateBus (type, direction, index, state);
}

int32 PluginInstance::parameterCount() const
{
    return editController->getParameterCount();
}

tresult PluginInstance::parameterInfo (int32 index, Vst::ParameterInfo& info) const
{
    return editController->getParameterInfo (index, info);
}

std::vector<Vst::ParameterInfo> PluginInstance::parameterInfos() const
{
    std::vector<Vst::ParameterInfo> result;
    const auto count = parameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info{};
        editController->getParameterInfo (i, info);
        // The answer of getParameterInfo is not tested, so the list has one entry per index and
        // positions match parameter indices. The entry was zeroed beforehand in case the call
        // fills nothing in.
        result.push_back (info);
    }
    return result;
}

int32 PluginInstance::findParameter (const std::string& title) const
{
    const auto count = parameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info{};
        // An index whose info cannot be read is skipped. The quotient of the sizes is the title's
        // capacity in characters, not bytes, and bounds the conversion.
        if (editController->getParameterInfo (i, info) == kResultOk &&
            toUtf8 (info.title, sizeof (info.title) / sizeof (info.title[0])) == title)
            return i;
    }
    return -1;
}

Vst::ParamValue PluginInstance::getParamNormalized (Vst::ParamID id) const
{
    return editController->getParamNormalized (id);
}

tresult PluginInstance::setParamNormalized (Vst::ParamID id, Vst::ParamValue value)
{
    return editController->setParamNormalized (id, value);
}

std::string PluginInstance::paramStringByValue (Vst::ParamID id, Vst::ParamValue value) const
{
    Vst::String128 text{};
    if (editController->getParamStringByValue (id, value, text) != kResultOk)
        return {};
    return toUtf8 (text, 128);
}

bool PluginInstance::midiControllerParameter (int16 channel, Vst::CtrlNumber controllerNumber, Vst::ParamID& id,
                                              int32 busIndex) const
{
    // Without IMidiMapping the answer is false and id keeps the caller's value.
    if (midiMappingPart == nullptr)
        return false;
    return midiMappingPart->getMidiControllerAssignment (busIndex, channel, controllerNumber, id) == kResultTrue;
}

std::vector<std::string> PluginInstance::programNames (int32 listIndex) const
{
    std::vector<std::string> names;
    Vst::ProgramListInfo list{};
    if (unitInfoPart == nullptr || unitInfoPart->getProgramListInfo (listIndex, list) != kResultOk)
        return names;
    for (int32 i = 0; i < list.programCount; ++i)
    {
        Vst::String128 name{};
        // A failed call still adds an entry, from the zeroed buffer, so a name's position in the
        // list remains its program index.
        unitInfoPart->getProgramName (list.id, i, name);
        names.push_back (toUtf8 (name, 128));
    }
    return names;
}

tresult PluginInstance::getComponentState (std::vector<unsigned char>& state) const
{
    MemoryStream stream;
    const auto result = componentPart->getState (&stream);
    // Copied whatever the result was, so on failure the caller's vector holds only what the
    // component wrote, not its former content.
    state = stream.data();
    return result;
}

tresult PluginInstance::setComponentState (const std::vector<unsigned char>& state)
{
    // Component and controller each read from a stream of their own, because reading moves the
    // position and the second reader would not start at the first byte.
    MemoryStream forComponent (state);
    const auto result = componentPart->setState (&forComponent);
    if (result != kResultOk)
        return result;
    // NOTE: DAWs ignore this answer: the SDK's EditController base (and so JUCE's controller) answers
    // kNotImplemented even when it has taken the state.
    MemoryStream forController (state);
    editController->setComponentState (&forController);
    return result;
}

tresult PluginInstance::getControllerState (std::vector<unsigned char>& state) const
{
    MemoryStream stream;
    const auto result = editController->getState (&stream);
    state = stream.data();
    return result;
}

tresult PluginInstance::setControllerState (const std::vector<unsigned char>& state)
{
    MemoryStream stream (state);
    return editController->setState (&stream);
}

tresult PluginInstance::setupProcessing (double sampleRate, int32 maxBlockSize, int32 sampleSize, int32 processMode)
{
    Vst::ProcessSetup requested{processMode, sampleSize, maxBlockSize, sampleRate};
    const auto result = audioProcessor->setupProcessing (requested);
    // A refused setup changes nothing on the host's side: the previous setup, sample rate and
    // buffers stay in force. prepareBuffers comes last because it reads the new setup.
    if (result == kResultOk)
    {
        setup = requested;
        context.sampleRate = sampleRate;
        prepareBuffers();
    }
    return result;
}

tresult PluginInstance::setActive (bool state)
{
    // Done before the component becomes active, since the channel counts may have changed after
    // setupProcessing sized the buffers.
    if (state)
        prepareBuffers();
    const auto result = componentPart->setActive (state);
    // The flag follows the plug-in only when it agrees, so after a failed deactivation
    // stopProcessing will try again.
    if (result == kResultOk)
        active = state;
    return result;
}

tresult PluginInstance::setProcessing (bool state)
{
    const auto result = audioProcessor->setProcessing (state);
    // Some plug-ins answer kNotImplemented here; the host goes on either way.
    processing = state;
    return result;
}

void PluginInstance::activateAllBuses()
{
    // Answers are ignored, so a bus that refuses does not hold up the others. Event outputs are
    // left as they are.
    for (const auto direction : {Vst::kInput, Vst::kOutput})
        for (int32 bus = 0; bus < busCount (Vst::kAudio, direction); ++bus)
            activateBus (Vst::kAudio, direction, bus, true);
    for (int32 bus = 0; bus < busCount (Vst::kEvent, Vst::kInput); ++bus)
        activateBus (Vst::kEvent, Vst::kInput, bus, true);
}

tresult PluginInstance::startProcessing (double sampleRate, int32 maxBlockSize, int32 sampleSize, int32 processMode)
{
    auto result = setupProcessing (sampleRate, maxBlockSize, sampleSize, processMode);
    if (result != kResultOk)
        return result;
    // Buses are activated between the setup and setActive, so the component knows its active buses
    // when it prepares itself.
    activateAllBuses();
    result = setActive (true);
    if (result != kResultOk)
        return result;
    setProcessing (true);
    return kResultOk;
}

void PluginInstance::stopProcessing()
{
    // Reverses the order of startProcessing. Each flag guards its own call, which makes this
    // harmless on an instance that was never started or is already stopped.
    if (processing)
        setProcessing (false);
    if (active)
        setActive (false);
}

tresult PluginInstance::process (int32 numSamples, EventList* events, ParameterChanges* changes,
                                 ParameterChanges* outputChanges, EventList* outputEvents)
{
    // Zero is allowed: an empty block reaches the plug-in and leaves the position alone. The limit
    // is the announced block size even after reserveSamples, so a longer block has to go through
    // blockData and processData.
    if (numSamples < 0 || numSamples > setup.maxSamplesPerBlock)
        return kInvalidArgument;
    // Covers a block sent before setupProcessing or setActive has allocated buffers of the current
    // size.
    if (outputBuffers.maxSamples() < setup.maxSamplesPerBlock)
        prepareBuffers();
    // Otherwise samples the plug-in fails to write would still show the previous block. Input
    // buffers are not touched, since they hold what the caller put there.
    if (clearsOutputs)
        outputBuffers.clear();

    auto data = blockData (numSamples, events, changes, outputChanges, outputEvents);
    return processData (data);
}

Vst::ProcessData PluginInstance::blockData (int32 numSamples, EventList* events, ParameterChanges* changes,
                                            ParameterChanges* outputChanges, EventList* outputEvents)
{
    // The result points into this instance's buffers and context rather than holding copies, so it
    // should be used before the buffers are prepared again.
    Vst::ProcessData data;
    data.processMode = setup.processMode;
    data.symbolicSampleSize = setup.symbolicSampleSize;
    data.numSamples = numSamples;
    data.numInputs = inputBuffers.busCount();
    data.inputs = inputBuffers.busBuffers();
    data.numOutputs = outputBuffers.busCount();
    data.outputs = outputBuffers.busBuffers();
    data.inputParameterChanges = changes;
    data.outputParameterChanges = outputChanges;
    data.inputEvents = events;
    data.outputEvents = outputEvents;
    data.processContext = &context;
    return data;
}

tresult PluginInstance::processData (Vst::ProcessData& data)
{
    // Samples become seconds, then quarter notes: 22050 samples at 44100 Hz and 120 BPM give 0.5 *
    // 120 / 60 = 1.0. This overwrites any musical position a caller has set; projectTimeSamples is
    // the one to change.
    context.projectTimeMusic =
        static_cast<double> (context.projectTimeSamples) / context.sampleRate * context.tempo / 60.0;
    const auto result = audioProcessor->process (data);
    // The position advances even when process reports a failure. The test keeps a negative count,
    // which a caller can put into data, from moving it backwards.
    if (data.numSamples > 0)
    {
        context.projectTimeSamples += data.numSamples;
        context.continousTimeSamples += data.numSamples;
    }
    return result;
}

void PluginInstance::reserveSamples (int32 samples)
{
    // Remembered rather than applied once, so later calls of prepareBuffers keep the larger
    // capacity.
    reservedSamples = samples;
    prepareBuffers();
}

tresult PluginInstance::automateInOneBlock (const std::map<Vst::ParamID, Vst::ParamValue>& values)
{
    // This replaces the current setup, and with it the buffers, and the replaced setup is not
    // restored afterwards.
    auto result = startProcessing (44100.0, 512);
    if (result != kResultOk)
        return result;
    ParameterChanges changes;
    // A map holds each ID once, so each queue gets exactly one point, and the queues come in
    // ascending order of ID.
    for (const auto& [id, value] : values)
        changes.addChange (id, 0, value);
    result = process (512, nullptr, &changes);
    // Runs after a failed block too; the block's result is kept and returned.
    stopProcessing();
    return result;
}

std::vector<int32> PluginInstance::channelCounts (Vst::BusDirection direction) const
{
    std::vector<int32> counts;
    const auto buses = busCount (Vst::kAudio, direction);
    for (int32 bus = 0; bus < buses; ++bus)
    {
        Vst::BusInfo info{};
        // A bus without readable info counts as 0 channels instead of being left out, so each
        // position in the list is still the bus index.
        counts.push_back (busInfo (Vst::kAudio, direction, bus, info) == kResultOk ? info.channelCount : 0);
    }
    return counts;
}

void PluginInstance::prepareBuffers()
{
    const bool doublePrecision = setup.symbolicSampleSize == Vst::kSample64;
    // The larger of the two sizes wins: with a setup of 512 and 2048 reserved samples the capacity
    // is 2048, and with nothing reserved it is 512.
    const auto capacity = std::max (setup.maxSamplesPerBlock, reservedSamples);
    inputBuffers.prepare (channelCounts (Vst::kInput), capacity, doublePrecision);
    outputBuffers.prepare (channelCounts (Vst::kOutput), capacity, doublePrecision);
}
} // namespace vst3host
