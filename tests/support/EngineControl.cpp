/*
 * Keeps a test engine DLL loaded and reads its instances and call log through a table of functions
 * that the DLL exports. The constructor sets controls only if the DLL loads, exports the table and
 * reports the expected version; without it the counts and serials are 0 and the lists empty. log
 * does the copying, and the other log readers filter its result or take its last entry.
 */
#include "EngineControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <windows.h>

#include <algorithm>

EngineControl::EngineControl (const std::string& dllPath)
{
    const auto widePath = juce::String::fromUTF8 (dllPath.c_str());
    auto* handle = LoadLibraryW (widePath.toWideCharPointer());
    module = handle;

    if (handle == nullptr)
        return;

    // The hop through void* keeps -Wextra's cast-function-type quiet.
    if (auto getControls = reinterpret_cast<TestEngineControlProc> (
            reinterpret_cast<void*> (GetProcAddress (handle, TEST_ENGINE_CONTROL_EXPORT))))
    {
        const auto* table = getControls();

        // The table's functions are called only if its version is the one this code was built
        // with; otherwise controls stays null and isAvailable() is false.
        if (table != nullptr && table->version == TestEngineControlVersion)
            controls = table;
    }
}

EngineControl::~EngineControl()
{
    // Windows counts the loads of a DLL, so this gives up only the constructor's own and leaves
    // JUCE's in force.
    if (module != nullptr)
        FreeLibrary (static_cast<HMODULE> (module));
}

void* EngineControl::effectOf (juce::AudioPluginInstance& instance)
{
    // JUCE's VST2 instance hands out its AEffect through the extensions visitor; any other kind of
    // instance visits nothing and gives null.
    struct EffectFinder final : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }

        void* effect = nullptr;
    };

    EffectFinder finder;
    // The visitor is called back before getExtensions returns, so finder.effect can be read right
    // after it.
    instance.getExtensions (finder);
    return finder.effect;
}

int EngineControl::serialOf (juce::AudioPluginInstance& instance) const
{
    return controls != nullptr ? controls->instanceSerial (effectOf (instance)) : 0;
}

int EngineControl::instanceCount() const
{
    return controls != nullptr ? controls->instanceCount() : 0;
}

std::vector<TestEngineLogEntry> EngineControl::log (int serial, uint64_t afterSequence) const
{
    std::vector<TestEngineLogEntry> entries;

    if (controls == nullptr)
        return entries;

    // Entries can arrive between counting and copying; copying again with the larger count catches up.
    for (int32_t room = controls->readLog (serial, afterSequence, nullptr, 0);;)
    {
        entries.resize ((size_t)room);
        // readLog returns how many entries match, even if that is more than room. With room 5 and
        // 7 matches the loop runs again with room 7; with 3 matches, after the log was emptied in
        // between, the list shrinks to 3.
        const int32_t matched = controls->readLog (serial, afterSequence, entries.data(), room);

        if (matched <= room)
        {
            entries.resize ((size_t)matched);
            return entries;
        }

        room = matched;
    }
}

std::vector<TestEngineLogEntry> EngineControl::entriesOfKind (int serial, int kind, uint64_t afterSequence) const
{
    auto entries = log (serial, afterSequence);
    // remove_if keeps the order of the remaining entries, so the result is still oldest first.
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [kind] (const TestEngineLogEntry& entry) { return entry.kind != kind; }),
                   entries.end());
    return entries;
}

std::vector<TestEngineLogEntry> EngineControl::dispatcherCalls (int serial, int opcode, uint64_t afterSequence) const
{
    // Narrowed to dispatcher entries first, so that an entry of another kind with the same opcode
    // value is not returned.
    auto entries = entriesOfKind (serial, TestEngineLogDispatcher, afterSequence);
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [opcode] (const TestEngineLogEntry& entry) { return entry.opcode != opcode; }),
                   entries.end());
    return entries;
}

uint64_t EngineControl::lastSequence() const
{
    // Relies on log() being oldest first, which makes the last entry the newest.
    const auto entries = log();
    return entries.empty() ? 0 : entries.back().sequence;
}

void EngineControl::clearLog() const
{
    if (controls != nullptr)
        controls->clearLog();
}
