// The README's demo: loads the installed module under a product's name as a VST3 host does, renders
// a short MIDI phrase through it at 44100 Hz in 512-sample blocks, and writes a stereo WAV file.
//
// Usage: render_phrase.exe [<product> [<output.wav> [<module file>]]]
//   product      chooses the module copy, default Korvathen
//   output.wav   default <product>-phrase.wav in the current folder
//   module file  the bundle folder or the DLL; default the bundle <Common Files>\VST3\<product>.vst3,
//                where the product's installer puts it
//
// Exit codes: 0 rendered and written, 1 bad arguments or set-up, 2 the phrase is silent, 3 the file
// cannot be written.
#include "DemoPhrase.h"
#include "PluginInstance.h"
#include "Vst3Module.h"
#include "HostText.h"
#include "MessageBoxCapture.h"
#include "WavFile.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int32 blockSize = 512;
constexpr int channelCount = 2;
// The phrase's first bar: the arpeggio, its held chord and the chord's release.
constexpr double phraseSeconds = 3.0;

std::string defaultModulePath (const std::string& product)
{
    // Where the product's installer puts the module's bundle: the standard VST3 folder.
    const char* commonFiles = std::getenv ("CommonProgramFiles");
    const std::string folder = commonFiles != nullptr ? commonFiles : "C:\\Program Files\\Common Files";
    return folder + "\\VST3\\" + product + ".vst3";
}

/** Engine parameters come first, then the wrapper's "Bypass". */
int32 engineParameterCount (const vst3host::PluginInstance& instance)
{
    const auto infos = instance.parameterInfos();
    for (std::size_t i = 0; i < infos.size(); ++i)
        if ((infos[i].flags & Vst::ParameterInfo::kIsBypass) != 0 || vst3host::toUtf8 (infos[i].title, 128) == "Bypass")
            return static_cast<int32> (i);
    return static_cast<int32> (infos.size());
}

/** From the program list, else from the steps of the "Program" parameter. */
int32 programCount (const vst3host::PluginInstance& instance)
{
    const auto names = instance.programNames();
    if (!names.empty())
        return static_cast<int32> (names.size());
    const auto program = instance.findParameter ("Program");
    Vst::ParameterInfo info{};
    if (program >= 0 && instance.parameterInfo (program, info) == kResultOk)
        return info.stepCount + 1;
    return 0;
}

std::string fullPath (const std::string& path)
{
    wchar_t buffer[MAX_PATH * 4]{};
    const auto length = GetFullPathNameW (vst3host::toWide (path).c_str(), MAX_PATH * 4, buffer, nullptr);
    return length > 0 && length < MAX_PATH * 4 ? vst3host::toUtf8 (std::wstring (buffer, length)) : path;
}

void reportBoxes (const MessageBoxCapture& reporter)
{
    for (const auto& box : reporter.boxes())
        std::fprintf (stderr, "The module showed a warning box \"%s\": %s\n", box.title.c_str(), box.text.c_str());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc > 4)
    {
        std::fprintf (stderr, "usage: render_phrase [<product> [<output.wav> [<module file>]]]\n");
        return 1;
    }
    const std::string product = argc > 1 ? argv[1] : "Korvathen";
    const std::string output = fullPath (argc > 2 ? argv[2] : product + "-phrase.wav");
    const std::string modulePath = argc > 3 ? argv[3] : defaultModulePath (product);

    // The module tells a broken installation with warning boxes; nobody may be there to close them.
    MessageBoxCapture warnings;

    std::string error;
    auto module = vst3host::Vst3Module::load (modulePath, error);
    if (module == nullptr)
    {
        std::fprintf (stderr, "Cannot load the module: %s\n", error.c_str());
        return 1;
    }
    auto instance = vst3host::PluginInstance::create (*module, error);
    reportBoxes (warnings);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "Cannot create the plug-in: %s\n", error.c_str());
        return 1;
    }

    const auto parameters = engineParameterCount (*instance);
    const auto programs = programCount (*instance);

    if (instance->startProcessing (sampleRate, blockSize, Vst::kSample32, Vst::kOffline) != kResultOk)
    {
        std::fprintf (stderr, "The plug-in refused to start processing at %.0f Hz, %d samples\n", sampleRate,
                      static_cast<int> (blockSize));
        return 1;
    }

    const vst3host::DemoPhrase phrase (sampleRate, phraseSeconds);
    const auto totalSamples = phrase.lengthInSamples();
    std::vector<float> interleaved;
    interleaved.reserve (static_cast<std::size_t> (totalSamples * channelCount));
    double peak = 0.0;
    for (int64 position = 0; position < totalSamples; position += blockSize)
    {
        const auto numSamples = static_cast<int32> (std::min<int64> (blockSize, totalSamples - position));
        vst3host::EventList events;
        vst3host::DemoPhrase::addTo (events, phrase.eventsIn (position, numSamples));
        if (instance->process (numSamples, &events) != kResultOk)
        {
            std::fprintf (stderr, "process failed at sample %lld\n", static_cast<long long> (position));
            return 1;
        }
        auto& outputs = instance->outputs();
        const auto available = outputs.channelCount (0);
        for (int32 i = 0; i < numSamples; ++i)
        {
            for (int channel = 0; channel < channelCount; ++channel)
            {
                // A mono output goes to both sides of the file.
                const auto source = std::min (channel, std::max (0, static_cast<int> (available) - 1));
                const auto value = available > 0 ? outputs.sample (0, source, i) : 0.0;
                peak = std::max (peak, std::abs (value));
                interleaved.push_back (static_cast<float> (value));
            }
        }
    }
    instance->stopProcessing();
    instance.reset();
    module.reset();

    std::printf ("Product:              %s\n", product.c_str());
    std::printf ("Engine parameters:    %d\n", static_cast<int> (parameters));
    std::printf ("Programs:             %d\n", static_cast<int> (programs));
    if (peak > 0.0)
        std::printf ("Peak level:           %.1f dBFS\n", 20.0 * std::log10 (peak));
    else
        std::printf ("Peak level:           silent\n");

    if (!WavFile::writePcm16 (output, interleaved, channelCount, static_cast<int> (sampleRate)))
    {
        std::fprintf (stderr, "Cannot write %s\n", output.c_str());
        return 3;
    }
    std::printf ("WAV file:             %s (%.1f s, %d Hz, stereo, 16-bit)\n", output.c_str(), phraseSeconds,
                 static_cast<int> (sampleRate));
    std::fflush (stdout);
    if (peak <= 0.0)
    {
        std::fprintf (stderr, "The rendered phrase is silent.\n");
        return 2;
    }
    return 0;
}
