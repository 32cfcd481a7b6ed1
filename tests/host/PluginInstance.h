#pragma once

#include "AudioBuffers.h"
#include "ComponentHandler.h"
#include "ConnectionProxy.h"
#include "EventList.h"
#include "ParameterChanges.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vst3host
{
class Vst3Module;

/** How the host connects component and controller. */
enum class ConnectionMode
{
    throughProxies, ///< each side connected to a host proxy that forwards messages, as many DAWs do
    direct,         ///< each side given the other's own IConnectionPoint
    none            ///< not connected at all
};

/** How PluginInstance::create sets an instance up. */
struct InstanceOptions
{
    ConnectionMode connection = ConnectionMode::throughProxies;
    /** After connecting, hand the component's state to the controller (setComponentState), as a DAW
        does when it creates an instance. */
    bool transferComponentState = true;
    /** Given to initialize(); null means the module's HostApplication. */
    Steinberg::FUnknown* hostContext = nullptr;
};

/** One plug-in instance made as a DAW makes it: the component created by class ID and initialised
    with the host context, its controller created from getControllerClassId (or the component itself
    when it is also the controller) and initialised, given a ComponentHandler, connected, and given
    the component's state. The destructor stops processing, disconnects, terminates the controller
    and then the component, and releases both. The Vst3Module must outlive the instance.

    Processing follows a DAW's order: setupProcessing, activateBus, setActive (true),
    setProcessing (true), process blocks; startProcessing does all of these set-up steps at once. */
class PluginInstance
{
public:
    /** An instance of the module's first class of category "Audio Module Class". On failure returns
        null and describes the failed step in error. */
    static std::unique_ptr<PluginInstance> create (const Vst3Module& module, std::string& error,
                                                   const InstanceOptions& options = {});
    /** An instance of the component class componentClassId. */
    static std::unique_ptr<PluginInstance> create (const Vst3Module& module, const Steinberg::TUID componentClassId,
                                                   std::string& error, const InstanceOptions& options = {});

    ~PluginInstance();

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    Steinberg::Vst::IComponent* component() const { return componentPart.get(); }
    Steinberg::Vst::IAudioProcessor* processor() const { return audioProcessor.get(); }
    Steinberg::Vst::IEditController* controller() const { return editController.get(); }
    /** Null when the controller does not answer the interface. */
    Steinberg::Vst::IMidiMapping* midiMapping() const { return midiMappingPart.get(); }
    Steinberg::Vst::IUnitInfo* unitInfo() const { return unitInfoPart.get(); }
    ComponentHandler& componentHandler() const { return *handler; }
    /** False when the component is its own controller. */
    bool hasSeparateController() const { return separateController; }

    /** Disconnects component and controller (the destructor does it too); idempotent. */
    void disconnect();

    // Buses
    Steinberg::int32 busCount (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction) const;
    Steinberg::tresult busInfo (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction,
                                Steinberg::int32 index, Steinberg::Vst::BusInfo& info) const;
    Steinberg::tresult activateBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction,
                                    Steinberg::int32 index, bool state);

    // Parameters (the controller's list)
    Steinberg::int32 parameterCount() const;
    Steinberg::tresult parameterInfo (Steinberg::int32 index, Steinberg::Vst::ParameterInfo& info) const;
    std::vector<Steinberg::Vst::ParameterInfo> parameterInfos() const;
    /** Index of the first parameter whose title is title (UTF-8), or -1. */
    Steinberg::int32 findParameter (const std::string& title) const;
    Steinberg::Vst::ParamValue getParamNormalized (Steinberg::Vst::ParamID id) const;
    Steinberg::tresult setParamNormalized (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
    /** The controller's text for value, UTF-8; empty when it has none. */
    std::string paramStringByValue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) const;
    /** The parameter that IMidiMapping assigns to a controller number of a channel on event bus
        busIndex: true and id set when the controller answers kResultTrue. id is passed in unchanged,
        so a caller can see whether the answer wrote it. */
    bool midiControllerParameter (Steinberg::int16 channel, Steinberg::Vst::CtrlNumber controllerNumber,
                                  Steinberg::Vst::ParamID& id, Steinberg::int32 busIndex = 0) const;

    // Programs (IUnitInfo)
    /** The names of the programs of program list listIndex (UTF-8); empty without IUnitInfo or list. */
    std::vector<std::string> programNames (Steinberg::int32 listIndex = 0) const;

    // State
    Steinberg::tresult getComponentState (std::vector<unsigned char>& state) const;
    /** As a DAW loading a project: the component's setState, then (when that worked) the controller's
        setComponentState with the same bytes. Answers the component's result; the controller's is
        not a verdict (see the .cpp). */
    Steinberg::tresult setComponentState (const std::vector<unsigned char>& state);
    Steinberg::tresult getControllerState (std::vector<unsigned char>& state) const;
    Steinberg::tresult setControllerState (const std::vector<unsigned char>& state);

    // Processing
    Steinberg::tresult setupProcessing (double sampleRate, Steinberg::int32 maxBlockSize,
                                        Steinberg::int32 sampleSize = Steinberg::Vst::kSample32,
                                        Steinberg::int32 processMode = Steinberg::Vst::kRealtime);
    /** setActive (true) also (re)allocates the host's audio buffers for the current buses. */
    Steinberg::tresult setActive (bool state);
    Steinberg::tresult setProcessing (bool state);
    /** Activates every audio bus and every event input bus, as a DAW does before setActive (true). */
    void activateAllBuses();
    /** setupProcessing, activateAllBuses, setActive (true), setProcessing (true); answers the first
        failure of setupProcessing or setActive. */
    Steinberg::tresult startProcessing (double sampleRate, Steinberg::int32 maxBlockSize,
                                        Steinberg::int32 sampleSize = Steinberg::Vst::kSample32,
                                        Steinberg::int32 processMode = Steinberg::Vst::kRealtime);
    /** setProcessing (false) and setActive (false), each only when it is on. */
    void stopProcessing();
    /** Processes one block of numSamples (at most the set-up block size) with the given events and
        parameter changes (any may be null). The output buffers are zeroed first (see
        setClearsOutputs); afterwards they hold the block. The process context's position then
        advances by numSamples. */
    Steinberg::tresult process (Steinberg::int32 numSamples, EventList* events = nullptr,
                                ParameterChanges* changes = nullptr, ParameterChanges* outputChanges = nullptr,
                                EventList* outputEvents = nullptr);

    /** The ProcessData that process() would send for such a block (no test of numSamples, the
        buffers left as they are), for a test to change before it hands it over with processData. */
    Steinberg::Vst::ProcessData blockData (Steinberg::int32 numSamples, EventList* events = nullptr,
                                           ParameterChanges* changes = nullptr,
                                           ParameterChanges* outputChanges = nullptr,
                                           EventList* outputEvents = nullptr);
    /** Hands data to the plug-in exactly as it is, as a careless host would; the process context's
        position then advances by data.numSamples when that is above 0. */
    Steinberg::tresult processData (Steinberg::Vst::ProcessData& data);

    /** The host's buffers hold at least samples samples from now on, even beyond the set-up block
        size (for blocks longer than the host announced). */
    void reserveSamples (Steinberg::int32 samples);

    /** As a host playing back automation: starts processing at 44100 Hz in 512-sample blocks, sends one
        block whose parameter changes set each ID to its value at offset 0, and stops. Answers the first
        failure. */
    Steinberg::tresult automateInOneBlock (const std::map<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>& values);

    /** Whether process() zeros the output buffers before each block (on by default); a benchmark
        turns it off so that only the plug-in's own work is timed. */
    void setClearsOutputs (bool shouldClear) { clearsOutputs = shouldClear; }

    AudioBuffers& outputs() { return outputBuffers; }
    AudioBuffers& inputs() { return inputBuffers; }
    /** Sent with every block: playing at 120 BPM in 4/4, the position of the next block. */
    Steinberg::Vst::ProcessContext& processContext() { return context; }
    const Steinberg::Vst::ProcessSetup& currentSetup() const { return setup; }
    bool isActive() const { return active; }
    bool isProcessing() const { return processing; }

private:
    PluginInstance() = default;
    bool connect (ConnectionMode mode, std::string& error);
    void prepareBuffers();
    std::vector<Steinberg::int32> channelCounts (Steinberg::Vst::BusDirection direction) const;

    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPart;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> audioProcessor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> editController;
    Steinberg::IPtr<Steinberg::Vst::IMidiMapping> midiMappingPart;
    Steinberg::IPtr<Steinberg::Vst::IUnitInfo> unitInfoPart;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controllerConnection;
    Steinberg::IPtr<ConnectionProxy> toController; // what the component is connected to
    Steinberg::IPtr<ConnectionProxy> toComponent;  // what the controller is connected to
    Steinberg::IPtr<ComponentHandler> handler;
    bool separateController = false;
    bool componentInitialised = false;
    bool controllerInitialised = false;
    bool directlyConnected = false;

    Steinberg::Vst::ProcessSetup setup{};
    Steinberg::Vst::ProcessContext context{};
    AudioBuffers inputBuffers;
    AudioBuffers outputBuffers;
    bool active = false;
    bool processing = false;
    bool clearsOutputs = true;
    Steinberg::int32 reservedSamples = 0;
};
} // namespace vst3host
