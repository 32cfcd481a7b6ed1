#include "CodePageText.h"
#include "EnginelessProcessor.h"
#include "InstallPath.h"
#include "LoaderMessages.h"
#include "ModulePath.h"
#include "ProductTable.h"
#include "ShowError.h"
#include "WrapperProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace
{
constexpr double engineSampleRate = 44100.0;
constexpr int engineBlockSize = 512;

void copyText (char* destination, std::size_t destinationSize, const char* source)
{
    std::strncpy (destination, source, destinationSize - 1);
    destination[destinationSize - 1] = '\0';
}
} // namespace

// JUCE's VST3 wrapper calls this once for every plug-in instance the host creates and owns what it
// returns. Every failure is shown in a warning box titled with the product name, and loading goes on
// with what it has; the result is never null.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    char productName[productNameSize] = {};

    const juce::String modulePath =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    // UTF-8, so that a box titled with the name shows it as Windows shows the file.
    productNameFromModulePath (modulePath.toRawUTF8(), productName, sizeof (productName));

    int productCode = productCodeForName (productName);

    if (productCode == 0)
    {
        showError (productName, invalidFileNameMessage);
        copyText (productName, sizeof (productName), fallbackProductName);
        productCode = fallbackProductCode;
    }

    // installPath becomes enginePath in place: the install folder, then the engine's file name.
    char installPath[installPathSize] = {};
    bool found = false;

    if (const auto* engine = engineEntryForCode (productCode))
    {
        found = readInstallPath (engine->registryKey, installPath, sizeof (installPath));

        // A folder with no room left for the file name counts as not found rather than being cut,
        // which would name another file.
        if (found && std::strlen (installPath) + std::strlen (engine->engineFileName) >= sizeof (installPath))
        {
            found = false;
            installPath[0] = '\0';
        }

        // Also after a failed read, so that the bare file name is what gets tested and scanned.
        std::strncat (installPath, engine->engineFileName, sizeof (installPath) - 1 - std::strlen (installPath));
    }

    if (!found)
        showError (productName, missingPathMessage);

    if (std::FILE* engineFile = std::fopen (installPath, "rb"))
        std::fclose (engineFile);
    else
        showError (productName, missingFileMessage);

    // Declared in the order they are built, so that they are released in the opposite one.
    // Decoded as fopen decoded it, so that the scan opens the very file that was tested: the folder
    // came from the registry in the user's ANSI code page.
    const juce::String enginePath = textFromAnsiCodePage (installPath);
    juce::OwnedArray<juce::PluginDescription> descriptions;
    juce::KnownPluginList pluginList;
    juce::AudioPluginFormatManager formatManager;
    formatManager.addFormat (new juce::VSTPluginFormat());
    formatManager.addFormat (new juce::VST3PluginFormat());

    for (int formatIndex = 0; formatIndex < formatManager.getNumFormats(); ++formatIndex)
        pluginList.scanAndAddFile (enginePath, true, descriptions, *formatManager.getFormat (formatIndex));

    juce::String instantiationError;
    std::unique_ptr<juce::AudioPluginInstance> engineInstance;

    // NOTE: JUCE 7.0.5 keeps findFormatForDescription private; createPluginInstance is that look-up
    // followed by createInstanceFromDescription, and gives null when either fails. The engine's own
    // reason for a failure is never shown.
    if (!descriptions.isEmpty())
        engineInstance = formatManager.createPluginInstance (*descriptions.getFirst(), engineSampleRate,
                                                             engineBlockSize, instantiationError);

    if (engineInstance == nullptr)
    {
        showError (productName, instanceFailedMessage);

        // NOTE: JUCE 7.0.5's VST3 wrapper asserts on a null result and uses it at once, so the host gets
        // a silent processor in place of a missing engine.
        return new EnginelessProcessor (textFromUtf8 (productName));
    }

    return new WrapperProcessor (std::move (engineInstance));
}
