/*
 * Presents one configured test engine to a host as a VST2 effect. The constructor fills the
 * AEffect with static callbacks and puts the instance in its object field, from which each
 * callback finds its way back. A dispatcher call is logged, held if a test armed its opcode, and
 * then answered by dispatch() from the bank, catalog, synth and editor; audio calls take the same
 * path through process(). callHost() goes the other way, from engine to host. Options and the hold
 * functions let a test change answers or stop a host's call midway.
 */
#include "EngineInstance.h"

#include "EngineLog.h"
#include "InstanceRegistry.h"
#include "TestEngineControl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
// The longest a held call stays blocked, so a test that never releases it cannot hang the host's
// thread for good.
constexpr auto holdLimit = std::chrono::seconds (10);
constexpr int32_t vstVersion = 2400;
constexpr size_t textAnswerBytes = 64;

// COLORREF keeps red in the lowest byte, the reverse of the configuration's order: 0x112233
// becomes 0x00332211.
COLORREF toColorRef (uint32_t rgb)
{
    return RGB ((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

void setStereo (VstSpeakerArrangement& arrangement)
{
    arrangement.type = kSpeakerArrStereo;
    arrangement.numChannels = 2;
    arrangement.speakers[0].type = kSpeakerL;
    arrangement.speakers[1].type = kSpeakerR;
    std::snprintf (arrangement.speakers[0].name, sizeof (arrangement.speakers[0].name), "L");
    std::snprintf (arrangement.speakers[1].name, sizeof (arrangement.speakers[1].name), "R");
}

// The braces zero the whole entry, so fields a caller does not set read as 0 in the log.
TestEngineLogEntry entryOf (int32_t kind, int32_t serial)
{
    TestEngineLogEntry entry {};
    entry.kind = kind;
    entry.instance = serial;
    return entry;
}
} // namespace

EngineInstance::EngineInstance (const EngineConfig& config, audioMasterCallback hostToUse, int32_t serial,
                                const Options& initialOptions, const EngineConfig* shellInstrumentsToUse,
                                int numShellInstrumentsToUse)
    : engineConfig (config),
      host (hostToUse),
      serialNumber (serial),
      shellInstruments (shellInstrumentsToUse),
      numShellInstruments (numShellInstrumentsToUse),
      catalog (config),
      bank (config, catalog),
      editor (config.effectName, toColorRef (config.editorColour),
              [this] (UINT message, WPARAM wParam, LPARAM lParam)
              {
                  // Runs on the window's thread and logs the raw message, so coordinates and
                  // buttons stay packed in lParam and wParam as Windows sent them.
                  auto entry = entryOf (TestEngineLogEditorMouse, serialNumber);
                  entry.opcode = (int32_t) message;
                  entry.value = (int64_t) wParam;
                  entry.extra = (int64_t) lParam;
                  EngineLog::instance().add (entry);
              })
{
    // Copied slot by slot, since option() reads the slots with load() and atomics cannot be
    // assigned as a whole array.
    for (size_t i = 0; i < options.size(); ++i)
        options[i] = initialOptions[i];

    aeffect.magic = kEffectMagic;
    aeffect.dispatcher = &dispatcherProc;
    aeffect.process = &processProc;
    aeffect.setParameter = &setParameterProc;
    aeffect.getParameter = &getParameterProc;
    aeffect.numPrograms = bank.numPrograms();
    aeffect.numParams = bank.numParams();
    aeffect.numInputs = 0;
    aeffect.numOutputs = 2;
    // The flags must agree with the function pointers set below, because hosts choose their
    // processing call by flag. A shell is not marked as a synth, as it only lists instruments.
    aeffect.flags = (config.hasEditor ? effFlagsHasEditor : 0) | (config.programChunks ? effFlagsProgramChunks : 0)
                    | (config.canReplacing ? effFlagsCanReplacing : 0)
                    | (config.canDoubleReplacing ? effFlagsCanDoubleReplacing : 0)
                    | (config.noSoundInStop ? effFlagsNoSoundInStop : 0)
                    | (shellInstruments == nullptr ? effFlagsIsSynth : 0);
    aeffect.initialDelay = config.latencySamples;
    // The callbacks receive nothing but the AEffect, so this pointer is their way to the instance,
    // which must therefore stay at one address for as long as the host holds the effect.
    aeffect.object = this;
    aeffect.uniqueID = config.uniqueId;
    aeffect.version = config.vendorVersion;
    // Null when the configuration lacks the call, matching the cleared flag.
    aeffect.processReplacing = config.canReplacing ? &processReplacingProc : nullptr;
    aeffect.processDoubleReplacing = config.canDoubleReplacing ? &processDoubleReplacingProc : nullptr;

    inputArrangement.type = kSpeakerArrEmpty;
    setStereo (outputArrangement);
}

// Destroying the editor member closes its window, which covers a host that never sent
// effEditClose.
EngineInstance::~EngineInstance() = default;

EngineInstance* EngineInstance::fromEffect (AEffect* effect)
{
    return effect != nullptr ? static_cast<EngineInstance*> (effect->object) : nullptr;
}

//==============================================================================
VstIntPtr VSTCALLBACK EngineInstance::dispatcherProc (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt)
{
    auto* self = fromEffect (effect);

    if (self == nullptr)
        return 0;

    auto& log = EngineLog::instance();
    auto entry = entryOf (TestEngineLogDispatcher, self->serialNumber);
    entry.opcode = opcode;
    entry.index = index;
    entry.value = (int64_t) value;
    entry.opt = opt;

    // Only these two opcodes are known here to bring text in. For others ptr may be null, a
    // structure or a buffer the host wants filled, and reading it as a string could run past its
    // end.
    if ((opcode == effCanDo || opcode == effSetProgramName) && ptr != nullptr)
        EngineLog::copyText (entry, static_cast<const char*> (ptr));

    // For effSetChunk the value is the number of bytes in the chunk.
    if (opcode == effSetChunk)
        entry.size = (int32_t) value;

    // Logged before the hold, so a test can already see the entry of a call that is still blocked
    // and not yet finished.
    const uint64_t sequence = log.add (entry);
    self->holdIfArmed (opcode);

    // Handled here and not in dispatch(), because the ordinary path goes on using the instance's
    // state around the call, while here the instance may be gone after remove(). The window is
    // closed and both log steps are done first.
    if (opcode == effClose)
    {
        self->editor.close();
        const int32_t serial = self->serialNumber;
        log.finish (sequence, 1);
        log.add (entryOf (TestEngineLogClosed, serial));
        // The registry holds the instance; once it lets go (and no test thread still uses it),
        // the instance is gone. Nothing below may touch self.
        InstanceRegistry::instance().remove (self);
        return 1;
    }

    // The sequence number goes along so that answerText() can add the returned text to this call's
    // entry.
    const VstIntPtr result = self->dispatch (opcode, index, value, ptr, opt, sequence);
    log.finish (sequence, (int64_t) result);
    return result;
}

VstIntPtr EngineInstance::dispatch (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt,
                                    uint64_t sequence)
{
    // Zeroed, so a lookup that writes nothing still yields an empty string.
    char text[textAnswerBytes] {};

    switch (opcode)
    {
        case effOpen:
            return 0;

        case effSetProgram:
            bank.setCurrent ((int) value);
            return 0;

        case effGetProgram:
            return bank.current();

        case effSetProgramName:
            if (ptr != nullptr)
            {
                // Cuts the host's string, whatever its length, to nameBytes - 1 characters and a
                // terminator before the bank sees it.
                char name[ProgramBank::nameBytes];
                std::snprintf (name, sizeof (name), "%s", static_cast<const char*> (ptr));
                bank.setCurrentName (name);
            }
            return 0;

        case effGetProgramName:
            bank.name (bank.current(), text);
            // The text is written before the program count is looked at, so an engine without
            // programs still fills the host's buffer but answers 0.
            return answerText (ptr, text, ProgramBank::nameBytes, sequence) != 0 && bank.numPrograms() > 0 ? 1 : 0;

        case effGetProgramNameIndexed:
            // An index the bank refuses answers 0 and leaves the host's buffer untouched.
            if (! bank.name (index, text))
                return 0;
            return answerText (ptr, text, ProgramBank::nameBytes, sequence);

        case effGetParamLabel:
            catalog.label (index, text);
            return answerText (ptr, text, kVstMaxParamStrLen, sequence);

        case effGetParamDisplay:
            catalog.display (index, bank.value (index), text);
            return answerText (ptr, text, kVstMaxParamStrLen, sequence);

        case effGetParamName:
            catalog.name (index, text);
            return answerText (ptr, text, ParameterCatalog::nameBytes, sequence);

        case effCanBeAutomated:
            return catalog.canBeAutomated (index) ? 1 : 0;

        case effSetSampleRate:
            synth.setSampleRate (opt);
            return 0;

        case effSetBlockSize:
            return 0;

        case effMainsChanged:
            // Runs for switching on and for switching off alike, as value is not looked at.
            synth.reset();
            return 0;

        case effEditGetRect:
        {
            // With the option at 0 the engine acts as if it could not tell its size: it answers 0
            // and does not write the pointer.
            if (! engineConfig.hasEditor || ptr == nullptr || option (TestEngineOptionEditorHasRect) == 0)
                return 0;

            // The host receives a pointer and not a copy, so the rectangle has to be a member that
            // outlives the call.
            rect.top = 0;
            rect.left = 0;
            rect.right = (VstInt16) editorSize (TestEngineOptionEditorWidth, engineConfig.editorWidth);
            rect.bottom = (VstInt16) editorSize (TestEngineOptionEditorHeight, engineConfig.editorHeight);
            *static_cast<ERect**> (ptr) = &rect;
            return 1;
        }

        case effEditOpen:
        {
            if (! engineConfig.hasEditor)
                return 0;

            // These options can make the real window differ from the size effEditGetRect reports.
            // With a reported width of 400 and a window width option of 500, the window opens 500
            // wide; at 0 or below it opens 400 wide.
            const int64_t windowWidth = option (TestEngineOptionEditorWindowWidth);
            const int64_t windowHeight = option (TestEngineOptionEditorWindowHeight);
            const int width = windowWidth > 0 ? (int) windowWidth : editorSize (TestEngineOptionEditorWidth, engineConfig.editorWidth);
            const int height = windowHeight > 0 ? (int) windowHeight : editorSize (TestEngineOptionEditorHeight, engineConfig.editorHeight);

            // Set before open(), because the window is created visible and can be painted or
            // resized at once. Changing either option later takes effect at the next effEditOpen.
            editor.setRefusesResize (option (TestEngineOptionEditorRefusesResize) != 0);
            editor.setPaintsText (option (TestEngineOptionEditorPlainFill) == 0);
            return editor.open (static_cast<HWND> (ptr), width, height) ? 1 : 0;
        }

        case effEditClose:
            editor.close();
            return engineConfig.hasEditor ? 1 : 0;

        case effIdentify:
            // The characters pack to 0x4E764566, 'N' being 0x4E in the highest byte.
            return fourCharCode ("NvEf");

        case effGetChunk:
        {
            if (! engineConfig.programChunks || ptr == nullptr)
                return 0;

            // Kept in a member because the host reads the data after this call returns. The
            // pointer holds until the next effGetChunk replaces the chunk or the instance goes
            // away. A nonzero index asks for the current program alone, 0 for the whole bank.
            chunk = bank.saveChunk (index != 0);
            *static_cast<void**> (ptr) = chunk.data();
            return (VstIntPtr) chunk.size();
        }

        case effSetChunk:
            // A size of 0 or less is refused before the cast to size_t, which would turn -1 into a
            // huge length.
            if (! engineConfig.programChunks || value <= 0)
                return 0;
            return bank.loadChunk (index != 0, ptr, (size_t) value) ? 1 : 0;

        case effProcessEvents:
            return processEvents (static_cast<const VstEvents*> (ptr));

        case effGetOutputProperties:
        {
            if (ptr == nullptr || index < 0 || index >= aeffect.numOutputs)
                return 0;

            auto& pin = *static_cast<VstPinProperties*> (ptr);
            std::memset (&pin, 0, sizeof (pin));
            std::snprintf (pin.label, sizeof (pin.label), "Main Out %d", index + 1);
            std::snprintf (pin.shortLabel, sizeof (pin.shortLabel), "Out%d", index + 1);
            // Only the first pin of a pair carries the stereo flag: index 0 has it, index 1 does
            // not. The labels count from 1, so index 0 is "Main Out 1".
            pin.flags = kVstPinIsActive | kVstPinUseSpeaker | (index % 2 == 0 ? kVstPinIsStereo : 0);
            pin.arrangementType = kSpeakerArrStereo;
            return 1;
        }

        case effGetInputProperties:
            return 0;

        case effGetPlugCategory:
            return shellInstruments != nullptr ? kPlugCategShell : kPlugCategSynth;

        case effSetSpeakerArrangement:
        {
            // The input arrangement arrives in value and the output in ptr. Only channel counts
            // are compared: no input or one with 0 channels, together with 2 output channels, is
            // accepted; a mono output is refused.
            const auto* in = reinterpret_cast<const VstSpeakerArrangement*> (value);
            const auto* out = static_cast<const VstSpeakerArrangement*> (ptr);
            const bool inputFits = in == nullptr || in->numChannels == 0;
            return (inputFits && out != nullptr && out->numChannels == 2) ? 1 : 0;
        }

        case effGetSpeakerArrangement:
            // Both pointers are needed, since the host gets the addresses of the two member
            // arrangements, which stay valid as long as the instance.
            if (value == 0 || ptr == nullptr)
                return 0;
            *reinterpret_cast<VstSpeakerArrangement**> (value) = &inputArrangement;
            *static_cast<VstSpeakerArrangement**> (ptr) = &outputArrangement;
            return 1;

        case effSetBypass:
            // The flag is stored whatever the configuration says; only the answer depends on it.
            // process() reads it at its next block.
            bypassed = value != 0;
            return engineConfig.bypass == CanDo::yes ? 1 : 0;

        case effGetEffectName:
            return answerText (ptr, engineConfig.effectName, kVstMaxEffectNameLen, sequence);

        case effGetVendorString:
            return answerText (ptr, engineConfig.vendorString, kVstMaxVendorStrLen, sequence);

        case effGetProductString:
            return answerText (ptr, engineConfig.productString, kVstMaxProductStrLen, sequence);

        case effGetVendorVersion:
            return engineConfig.vendorVersion;

        case effCanDo:
            return ptr != nullptr ? canDo (static_cast<const char*> (ptr)) : 0;

        case effGetTailSize:
            return engineConfig.tailSamples;

        case effGetVstVersion:
            return vstVersion;

        case effShellGetNextPlugin:
        {
            // Each call hands out one instrument and moves on. With two instruments the first two
            // calls return their IDs and the third returns 0, which ends the host's listing.
            if (shellInstruments == nullptr || nextShellInstrument >= numShellInstruments)
                return 0;

            const auto& next = shellInstruments[nextShellInstrument++];
            answerText (ptr, next.effectName, kVstMaxProductStrLen, sequence);
            return next.uniqueId;
        }

        case effSetProcessPrecision:
            // 32-bit processing is accepted by every configuration, 64-bit only by one with
            // canDoubleReplacing.
            return engineConfig.canDoubleReplacing || value == kVstProcessPrecision32 ? 1 : 0;

        default:
            return 0;
    }
}

VstIntPtr EngineInstance::answerText (void* ptr, const char* text, size_t bytes, uint64_t sequence)
{
    if (ptr == nullptr)
        return 0;

    // Cuts to bytes - 1 characters plus the terminator: with 8 bytes "Resonance" becomes
    // "Resonan". The log then takes the text from the host's buffer, so it shows what the host
    // really got.
    std::snprintf (static_cast<char*> (ptr), bytes, "%s", text);
    EngineLog::instance().setText (sequence, static_cast<const char*> (ptr));
    return 1;
}

VstIntPtr EngineInstance::canDo (const char* text) const
{
    // Names are matched exactly, case included. The MIDI questions exist in two wordings, which
    // share one setting so that their answers cannot disagree. A name not in the table answers 0,
    // the same as CanDo::unknown.
    const struct
    {
        const char* name;
        CanDo answer;
    } answers[] {
        { "receiveVstMidiEvent", engineConfig.receiveMidi },
        { "receiveVstEvents", engineConfig.receiveMidi },
        { "sendVstMidiEvent", engineConfig.sendMidi },
        { "sendVstEvents", engineConfig.sendMidi },
        { "MPE", engineConfig.mpe },
        { "supportsViewDpiScaling", engineConfig.viewDpiScaling },
        { "bypass", engineConfig.bypass },
    };

    for (const auto& answer : answers)
        if (std::strcmp (answer.name, text) == 0)
            return (VstIntPtr) answer.answer;

    return 0;
}

int EngineInstance::editorSize (int optionIndex, int configured) const
{
    const int64_t set = option (optionIndex);
    // The unset marker is separate from 0, so an option set to 0 gives a size of 0 and not the
    // configured one.
    return set == unsetOption ? configured : (int) set;
}

//==============================================================================
VstIntPtr EngineInstance::processEvents (const VstEvents* events)
{
    if (events == nullptr || events->numEvents <= 0)
        return 0;

    auto& log = EngineLog::instance();

    for (VstInt32 i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* event = events->events[i];

        if (event == nullptr)
            continue;

        // Each event gets an entry of its own. One that is neither MIDI nor SysEx is logged with
        // its type and frame offset only.
        auto entry = entryOf (TestEngineLogMidiEvent, serialNumber);
        entry.opcode = event->type;
        entry.index = event->deltaFrames;

        if (event->type == kVstMidiType)
        {
            // The events share a common header, so the type must be checked before the pointer is
            // cast to the fuller structure.
            const auto* midi = reinterpret_cast<const VstMidiEvent*> (event);
            const uint8_t bytes[3] { (uint8_t) midi->midiData[0], (uint8_t) midi->midiData[1], (uint8_t) midi->midiData[2] };
            std::memcpy (entry.data, bytes, sizeof (bytes));
            entry.size = 3;
            // The offset travels with the message, so the note can start inside a block and not
            // just at its beginning.
            synth.queueMidi (event->deltaFrames, bytes);
        }
        else if (event->type == kVstSysExType)
        {
            const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (event);
            // Keeps the full length the host announced, even when only the leading bytes fit into
            // data below. A size larger than data therefore marks a shortened copy.
            entry.size = sysex->dumpBytes;

            if (sysex->sysexDump != nullptr && sysex->dumpBytes > 0)
                std::memcpy (entry.data, sysex->sysexDump,
                             (size_t) (sysex->dumpBytes < (VstInt32) sizeof (entry.data) ? sysex->dumpBytes : (VstInt32) sizeof (entry.data)));
        }

        log.add (entry);
    }

    return 1;
}

// Shared by the three audio callbacks; kind only selects the log entry's type, while replace
// decides between overwriting the host's buffers and adding to them. Null outputs or a frame count
// of 0 or less render nothing, yet the call is still logged and finished with a peak of 0.
template <typename Sample>
void EngineInstance::process (int kind, Sample** outputs, VstInt32 sampleFrames, bool replace)
{
    auto& log = EngineLog::instance();
    auto entry = entryOf (kind, serialNumber);
    entry.index = sampleFrames;
    const uint64_t sequence = log.add (entry);

    // Audio calls have no opcode, so one reserved value stands for all three kinds when a test
    // arms a hold.
    holdIfArmed (TestEngineHoldProcess);

    double peak = 0.0;

    if (outputs != nullptr && sampleFrames > 0)
    {
        if (bypassed)
        {
            // A soft bypass: the voices go on following their notes unheard, so that a note released
            // while bypassed has ended when the bypass does and a held one still sounds.
            Sample* const unheard[2] { nullptr, nullptr };
            synth.render (unheard, sampleFrames, replace);

            // A replacing host expects the buffer to be overwritten, and what it held before would
            // otherwise be heard. When accumulating, leaving the buffer alone already adds
            // silence.
            if (replace)
                for (int channel = 0; channel < aeffect.numOutputs; ++channel)
                    if (outputs[channel] != nullptr)
                        std::fill (outputs[channel], outputs[channel] + sampleFrames, (Sample) 0);
        }
        else
        {
            peak = synth.render (outputs, sampleFrames, replace);
        }
    }

    // Peak and finished mark are written in one update, so the peak belongs to an entry that is
    // seen as finished. A bypassed block reports 0, as the result of the unheard render is
    // dropped.
    log.update (sequence, [peak] (TestEngineLogEntry& done)
    {
        done.opt = peak;
        done.finished = 1;
    });
}

// The input buffers are ignored here and in the two replacing versions, since the effect declares
// no inputs.
void VSTCALLBACK EngineInstance::processProc (AEffect* effect, float**, float** outputs, VstInt32 sampleFrames)
{
    if (auto* self = fromEffect (effect))
        self->process (TestEngineLogProcessAccumulating, outputs, sampleFrames, false);
}

void VSTCALLBACK EngineInstance::processReplacingProc (AEffect* effect, float**, float** outputs, VstInt32 sampleFrames)
{
    if (auto* self = fromEffect (effect))
        self->process (TestEngineLogProcessReplacing, outputs, sampleFrames, true);
}

void VSTCALLBACK EngineInstance::processDoubleReplacingProc (AEffect* effect, double**, double** outputs, VstInt32 sampleFrames)
{
    if (auto* self = fromEffect (effect))
        self->process (TestEngineLogProcessDoubleReplacing, outputs, sampleFrames, true);
}

void VSTCALLBACK EngineInstance::setParameterProc (AEffect* effect, VstInt32 index, float value)
{
    auto* self = fromEffect (effect);

    if (self == nullptr)
        return;

    // Logged before the value is stored, with the index exactly as the host sent it.
    auto entry = entryOf (TestEngineLogSetParameter, self->serialNumber);
    entry.index = index;
    entry.opt = value;
    EngineLog::instance().add (entry);

    self->bank.setValue (index, value);
}

float VSTCALLBACK EngineInstance::getParameterProc (AEffect* effect, VstInt32 index)
{
    // Reads leave no log entry, unlike writes, so a host that polls its parameters does not fill
    // the log.
    auto* self = fromEffect (effect);
    return self != nullptr ? self->bank.value (index) : 0.0f;
}

//==============================================================================
int64_t EngineInstance::callHost (int32_t opcode, int32_t index, int64_t value, float opt, bool asEngineWould)
{
    // Brings the engine's own state up to date before the host hears of it, since the host may ask
    // for the parameter or the editor's size from inside the callback. Without asEngineWould only
    // the bare call goes out.
    if (asEngineWould)
    {
        if (opcode == audioMasterAutomate)
            bank.setValue (index, opt);

        if (opcode == audioMasterSizeWindow && option (TestEngineOptionSizeRequestKeepsRect) == 0)
        {
            // Stored as options so that the next effEditGetRect reports the requested size. For a
            // request of 600 by 400, index is 600 and value is 400, and the window is resized
            // before the host is asked.
            setOption (TestEngineOptionEditorWidth, index);
            setOption (TestEngineOptionEditorHeight, value);
            editor.requestSize (index, (int) value);
        }
    }

    auto& log = EngineLog::instance();
    auto entry = entryOf (TestEngineLogHostCall, serialNumber);
    entry.opcode = opcode;
    entry.index = index;
    entry.value = value;
    entry.opt = opt;
    const uint64_t sequence = log.add (entry);

    // The host may call back into the dispatcher before it returns. Those calls are logged after
    // this entry, whose result is filled in last. With no host callback the result is 0.
    const int64_t result = host != nullptr ? (int64_t) host (&aeffect, opcode, index, (VstIntPtr) value, nullptr, opt) : 0;
    log.finish (sequence, result);
    return result;
}

void EngineInstance::setOption (int optionIndex, int64_t value)
{
    // An index outside the slots is ignored here and reads as 0 in option().
    if (optionIndex >= 0 && optionIndex < engineOptionSlots)
        options[(size_t) optionIndex] = value;
}

int64_t EngineInstance::option (int optionIndex) const
{
    if (optionIndex < 0 || optionIndex >= engineOptionSlots)
        return 0;

    return options[(size_t) optionIndex].load();
}

//==============================================================================
void EngineInstance::holdNextCall (int32_t opcode)
{
    const std::lock_guard<std::mutex> guard (holdLock);
    // Only one opcode can be armed at a time; arming another replaces it.
    armedOpcode = opcode;
    released = false;
}

bool EngineInstance::waitUntilHeld (int32_t timeoutMs)
{
    std::unique_lock<std::mutex> guard (holdLock);
    // A negative timeout counts as 0, which makes this a plain check of whether a call is held
    // right now. False means none was held when the time ran out.
    return holdChanged.wait_for (guard, std::chrono::milliseconds (timeoutMs < 0 ? 0 : timeoutMs), [this] { return held; });
}

void EngineInstance::releaseHeld()
{
    const std::lock_guard<std::mutex> guard (holdLock);
    // Also disarms, so a call that was armed but has not arrived yet will pass without stopping.
    armedOpcode = noHold;
    released = true;
    holdChanged.notify_all();
}

void EngineInstance::holdIfArmed (int32_t opcode)
{
    std::unique_lock<std::mutex> guard (holdLock);

    // One call is held at a time. A matching call from another thread meanwhile passes through and
    // leaves any new arming in place.
    if (armedOpcode == noHold || armedOpcode != opcode || held)
        return;

    // Disarmed before waiting, so the hold applies to a single call and the next one with the same
    // opcode runs freely.
    armedOpcode = noHold;
    // A releaseHeld() made while nothing was held leaves released true; without this reset the
    // wait below would end at once.
    released = false;
    held = true;
    holdChanged.notify_all();

    // The wait gives up holdLock while it sleeps, which is what lets releaseHeld() get in from
    // another thread. After a release or the time limit the call simply carries on.
    holdChanged.wait_for (guard, holdLimit, [this] { return released; });

    held = false;
    released = false;
    holdChanged.notify_all();
}
