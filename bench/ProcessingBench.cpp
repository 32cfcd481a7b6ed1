// How much the module adds to the engine's own cost. Renders the same MIDI phrase through
//   (a) the built module, loaded and driven as a VST3 host does (the VST3 test host), and
//   (b) the same engine DLL hosted directly through JUCE's VSTPluginFormat,
// in one run, at several block sizes, and prints the cost per block of each and their ratio; then
// the time to create one plug-in instance through the module against one engine instance directly.
//
// Usage: processing_bench.exe [<product>]   (default Korvathen)
// Needs PROJECT_ENGINE_DIR, PROJECT_MODULE_FILE and PROJECT_WORK_DIR (bench/run-bench.sh sets them);
// installs the product into the current Wine prefix's HKCU for the time of the run.
//
// Exit codes: 0 done, 1 set-up failed, 2 a rendering was silent or the two renderings differ.
#include "DemoPhrase.h"
#include "EngineLoader.h"
#include "InstallFolder.h"
#include "InstalledPlugin.h"
#include "MessageBoxCapture.h"
#include "MessagePump.h"
#include "ModuleBundle.h"
#include "PluginInstance.h"
#include "ScopedRegistryKey.h"
#include "TestEnvironment.h"
#include "Vst3Module.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int channelCount = 2;
constexpr int blockSizes[] = {32, 64, 256, 1024};
/** Timed renderings of the phrase per path and block size, (a) and (b) taking turns. */
constexpr int runsPerBlockSize = 15;
constexpr int creations = 15;
// Both bars of the phrase.
constexpr double phraseSeconds = 6.0;

double now()
{
    static const double ticksPerSecond = []
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency (&frequency);
        return static_cast<double> (frequency.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter (&counter);
    return static_cast<double> (counter.QuadPart) / ticksPerSecond;
}

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

/** Per-block times of every timed run of one path at one block size. */
struct Timings
{
    std::vector<double> blocks;   // seconds, every block of every run
    std::vector<double> runMeans; // seconds per block, one per run
    double peak = 0.0;

    void addRun (const std::vector<double>& run)
    {
        blocks.insert (blocks.end(), run.begin(), run.end());
        double sum = 0.0;
        for (const auto t : run)
            sum += t;
        runMeans.push_back (sum / static_cast<double> (run.size()));
    }
};

/** (a): one plug-in instance of the module, processing as a VST3 host does. */
class ThroughModule
{
public:
    explicit ThroughModule (vst3host::PluginInstance& pluginInstance) : instance (pluginInstance)
    {
        // Only the plug-in's work is timed: the host leaves its output buffers as they are.
        instance.setClearsOutputs (false);
    }

    bool prepare (int32 blockSize)
    {
        instance.stopProcessing();
        if (instance.startProcessing (sampleRate, blockSize) != kResultOk)
            return false;
        events.clear();
        for (const auto& block : vst3host::DemoPhrase (sampleRate, phraseSeconds).blocks (blockSize))
            vst3host::DemoPhrase::addTo (events.emplace_back(), block);
        size = blockSize;
        return true;
    }

    std::vector<double> run (double& peak)
    {
        std::vector<double> times;
        times.reserve (events.size());
        for (auto& blockEvents : events)
        {
            const auto start = now();
            instance.process (size, &blockEvents);
            times.push_back (now() - start);
            peak = std::max (peak, instance.outputs().peak (0, size));
        }
        return times;
    }

private:
    vst3host::PluginInstance& instance;
    std::vector<vst3host::EventList> events;
    int32 size = 0;
};

/** The position a VST3 host's process context gives, for the directly hosted engine: playing at
    120 BPM in 4/4 from sample 0. */
class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples (position);
        info.setTimeInSeconds (static_cast<double> (position) / sampleRate);
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature{4, 4});
        info.setPpqPosition (static_cast<double> (position) / sampleRate * 2.0);
        info.setIsPlaying (true);
        return info;
    }

    int64 position = 0;
};

/** (b): the engine instance hosted by JUCE's VSTPluginFormat, as a JUCE host runs it. */
class DirectHosting
{
public:
    explicit DirectHosting (juce::AudioPluginInstance& engineInstance) : engine (engineInstance)
    {
        engine.setPlayHead (&playHead);
    }

    ~DirectHosting()
    {
        engine.releaseResources();
        engine.setPlayHead (nullptr);
    }

    void prepare (int32 blockSize)
    {
        engine.releaseResources();
        engine.setRateAndBufferSizeDetails (sampleRate, blockSize);
        engine.prepareToPlay (sampleRate, blockSize);
        buffer.setSize (channelCount, blockSize);
        buffer.clear();
        phraseMidi.clear();
        for (const auto& block : vst3host::DemoPhrase (sampleRate, phraseSeconds).blocks (blockSize))
        {
            phraseMidi.emplace_back();
            for (const auto& event : block)
            {
                const auto velocity = static_cast<juce::uint8> (std::lround (event.velocity * 127.0f));
                phraseMidi.back().addEvent (event.on ? juce::MidiMessage::noteOn (1, event.pitch, velocity)
                                                     : juce::MidiMessage::noteOff (1, event.pitch),
                                            event.offset);
            }
        }
        size = blockSize;
    }

    std::vector<double> run (double& peak)
    {
        // JUCE's VST2 host swaps the block's MIDI buffer for its own, so every run gets fresh copies;
        // a host hands over the block's events the same way, built before the call.
        auto midi = phraseMidi;
        std::vector<double> times;
        times.reserve (midi.size());
        for (auto& blockMidi : midi)
        {
            const auto start = now();
            engine.processBlock (buffer, blockMidi);
            times.push_back (now() - start);
            playHead.position += size;
            peak = std::max (peak, static_cast<double> (buffer.getMagnitude (0, size)));
        }
        return times;
    }

private:
    juce::AudioPluginInstance& engine;
    SteadyPlayHead playHead;
    juce::AudioBuffer<float> buffer;
    std::vector<juce::MidiBuffer> phraseMidi;
    int32 size = 0;
};

/** Milliseconds that create() took, -1 when it made nothing; what it made is destroyed untimed. */
template <typename Create> double creationMilliseconds (Create create)
{
    const auto start = now();
    auto made = create();
    const auto elapsed = (now() - start) * 1000.0;
    const bool succeeded = made != nullptr;
    made.reset();
    // Whatever the plug-in posted to its message thread is dealt with outside the timing.
    vst3host::MessagePump::dispatchPending();
    return succeeded ? elapsed : -1.0;
}

int runBench (const std::string& product)
{
    const std::string engineFile = product + "X64.dll";
    MessageBoxCapture warnings;
    InstallFolder folder (product + " bench");
    folder.addEngine (engineFile, engineFile);
    ScopedRegistryKey key (InstalledPlugin::registryKeyOf (product));
    key.setString ("Path", folder.path());
    const auto enginePath = folder.path() + engineFile;

    // Both paths load this DLL; holding it keeps either from timing the DLL's load and unload.
    const auto engineLibrary = LoadLibraryW (juce::String (enginePath).toWideCharPointer());
    if (engineLibrary == nullptr)
    {
        std::fprintf (stderr, "Cannot load %s\n", enginePath.c_str());
        return 1;
    }
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype (&FreeLibrary)> engineHold (engineLibrary,
                                                                                               &FreeLibrary);

    // Installed as users install it: a bundle and the DLL inside it, both named after the product.
    vst3host::ModuleBundle bundle (testenv::moduleFile(), testenv::workDirectory(), product);
    std::string error;
    auto module = bundle.ok() ? vst3host::Vst3Module::load (bundle.bundlePath(), error) : nullptr;
    if (module == nullptr)
    {
        std::fprintf (stderr, "Cannot load the module: %s\n", bundle.ok() ? error.c_str() : "no bundle");
        return 1;
    }
    const auto descriptions = describeEngineFile (enginePath);
    if (descriptions.isEmpty())
    {
        std::fprintf (stderr, "JUCE's VST2 format finds no engine in %s\n", enginePath.c_str());
        return 1;
    }
    const auto& description = *descriptions.getFirst();

    // Instance creation first, while nothing else of the engine is alive; the three kinds take turns
    // so that a change in the machine's load meets all of them. The loader creates the engine at
    // 44100 Hz / 512 samples; the direct instances are made alike.
    std::vector<double> moduleTimes, directTimes, scanTimes;
    bool created = true;
    for (int round = 0; round < creations && created; ++round)
    {
        moduleTimes.push_back (creationMilliseconds (
            [&]
            {
                std::string reason;
                return vst3host::PluginInstance::create (*module, reason);
            }));
        directTimes.push_back (creationMilliseconds ([&] { return createEngineInstance (description, 44100.0, 512); }));
        scanTimes.push_back (creationMilliseconds ([&] { return loadEngineFile (enginePath, 44100.0, 512); }));
        created = moduleTimes.back() >= 0.0 && directTimes.back() >= 0.0 && scanTimes.back() >= 0.0;
    }
    const auto moduleCreation = median (moduleTimes), directCreation = median (directTimes),
               scanAndCreation = median (scanTimes);

    auto instance = vst3host::PluginInstance::create (*module, error);
    auto engine = createEngineInstance (description, 44100.0, 512);
    if (instance == nullptr || engine == nullptr || !created)
    {
        std::fprintf (stderr, "Cannot create the plug-in or the engine instance: %s\n", error.c_str());
        return 1;
    }
    if (!warnings.boxes().empty())
    {
        std::fprintf (stderr, "The module showed warning boxes:\n%s\n", warnings.describe().c_str());
        return 1;
    }

    std::printf ("Processing: %s engine, %.0f Hz, stereo, 32-bit samples, a %.0f s MIDI phrase per run\n",
                 product.c_str(), sampleRate, phraseSeconds);
    std::printf ("(a) through the module, loaded as a VST3 host does; (b) the engine hosted directly by JUCE's "
                 "VSTPluginFormat.\n");
    std::printf ("Cost per block: median over every block of %d timed runs per path (after one untimed run), "
                 "and the mean per block (median over the runs).\n\n",
                 runsPerBlockSize);
    std::printf ("| block size | blocks timed | (a) median, us | (b) median, us | ratio (a)/(b) | (a) mean, us | "
                 "(b) mean, us | ratio (a)/(b) |\n");
    std::printf ("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::fflush (stdout);

    ThroughModule viaModule (*instance);
    DirectHosting direct (*engine);
    bool sounded = true, same = true;
    for (const auto blockSize : blockSizes)
    {
        if (!viaModule.prepare (blockSize))
        {
            std::fprintf (stderr, "The plug-in refused to process at %.0f Hz, %d samples\n", sampleRate, blockSize);
            return 1;
        }
        direct.prepare (blockSize);

        Timings a, b;
        viaModule.run (a.peak);
        direct.run (b.peak);
        for (int run = 0; run < runsPerBlockSize; ++run)
        {
            a.addRun (viaModule.run (a.peak));
            b.addRun (direct.run (b.peak));
            vst3host::MessagePump::dispatchPending();
        }
        // The same engine playing the same phrase: both paths must have rendered the same sound.
        sounded = sounded && a.peak > 0.0 && b.peak > 0.0;
        same = same && std::abs (a.peak - b.peak) <= 1.0e-6 * std::max (a.peak, b.peak);

        const auto aMedian = median (a.blocks) * 1.0e6, bMedian = median (b.blocks) * 1.0e6;
        const auto aMean = median (a.runMeans) * 1.0e6, bMean = median (b.runMeans) * 1.0e6;
        std::printf ("| %d | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |\n", blockSize,
                     static_cast<int> (a.blocks.size()), aMedian, bMedian, aMedian / bMedian, aMean, bMean,
                     aMean / bMean);
        std::fflush (stdout);
    }
    instance->stopProcessing();

    std::printf ("\nInstance creation (median of %d rounds, the three kinds in turn, the engine DLL held loaded "
                 "throughout):\n\n",
                 creations);
    std::printf ("| what | ms |\n|---|---:|\n");
    std::printf ("| (a) plug-in instance through the module: component and controller, connected, state handed "
                 "over (the loader scans the engine and creates its instance inside) | %.2f |\n",
                 moduleCreation);
    std::printf ("| (b) engine instance from a known description | %.2f |\n", directCreation);
    std::printf ("| (b) engine scan and instance, as the module's loader does | %.2f |\n", scanAndCreation);
    std::printf ("\nratio (a)/(b): %.2f against the instance alone, %.2f against scan and instance\n",
                 moduleCreation / directCreation, moduleCreation / scanAndCreation);

    if (!sounded || !same)
    {
        std::fprintf (stderr, sounded ? "The two paths rendered the phrase differently.\n"
                                      : "A rendering of the phrase was silent.\n");
        return 2;
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc > 2)
    {
        std::fprintf (stderr, "usage: processing_bench [<product>]\n");
        return 1;
    }
    const std::string product = argc > 1 ? argv[1] : "Korvathen";
    juce::ScopedJuceInitialiser_GUI juce;
    try
    {
        return runBench (product);
    }
    catch (const std::exception& failure)
    {
        // The fixtures report a missing environment variable or a failed copy this way.
        std::fprintf (stderr, "Set-up failed: %s\n", failure.what());
        return 1;
    }
}
