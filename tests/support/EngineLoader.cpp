/*
 * Describes and creates VST2 engine instances through JUCE. loadEngineFile chains the two steps,
 * passing the first description on, and the functions that take a bare file name resolve it with
 * testenv::enginePath first. Each step makes a VSTPluginFormat of its own, so calls share no state
 * here.
 */
#include "EngineLoader.h"

#include "TestEnvironment.h"

juce::OwnedArray<juce::PluginDescription> describeEngineFile (const std::string& path)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    juce::VSTPluginFormat format;
    format.findAllTypesForFile (descriptions, juce::String (path));
    return descriptions;
}

juce::OwnedArray<juce::PluginDescription> describeTestEngine (const std::string& fileName)
{
    return describeEngineFile (testenv::enginePath (fileName));
}

std::unique_ptr<juce::AudioPluginInstance> createEngineInstance (const juce::PluginDescription& description,
                                                                 double sampleRate, int blockSize, juce::String* error)
{
    juce::VSTPluginFormat format;
    juce::String reason;
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, reason);

    // Written on success too, so a text left from an earlier call does not stay behind.
    if (error != nullptr)
        *error = reason;

    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> loadEngineFile (const std::string& path, double sampleRate, int blockSize)
{
    const auto descriptions = describeEngineFile (path);

    // getFirst() gives null for an empty array, so the dereference below needs this check.
    if (descriptions.isEmpty())
        return nullptr;

    return createEngineInstance (*descriptions.getFirst(), sampleRate, blockSize);
}

std::unique_ptr<juce::AudioPluginInstance> loadTestEngine (const std::string& fileName, double sampleRate,
                                                           int blockSize)
{
    return loadEngineFile (testenv::enginePath (fileName), sampleRate, blockSize);
}
