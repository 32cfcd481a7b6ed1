#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

/** Descriptions JUCE's VST2 format finds in an engine DLL (a full Windows path): one for an
    instrument, one per instrument of a shell, none for a file it refuses. */
juce::OwnedArray<juce::PluginDescription> describeEngineFile (const std::string& path);

/** describeEngineFile for a built test engine or fixture, e.g. "ShellX64.dll". */
juce::OwnedArray<juce::PluginDescription> describeTestEngine (const std::string& fileName);

/** An engine instance made from one description by JUCE's VST2 format; null when it refuses, with
    its reason in error when given. */
std::unique_ptr<juce::AudioPluginInstance> createEngineInstance (const juce::PluginDescription& description,
                                                                 double sampleRate = 44100.0, int blockSize = 512,
                                                                 juce::String* error = nullptr);

/** An instance of the engine DLL at path, made as the loader makes it: described by JUCE's VST2
    format, then created from the first description at 44100 Hz / 512 samples (unless told
    otherwise). Null when the file yields no description or no instance. */
std::unique_ptr<juce::AudioPluginInstance> loadEngineFile (const std::string& path, double sampleRate = 44100.0,
                                                           int blockSize = 512);

/** loadEngineFile for a built test engine, e.g. loadTestEngine ("PellamX64.dll"). */
std::unique_ptr<juce::AudioPluginInstance> loadTestEngine (const std::string& fileName, double sampleRate = 44100.0,
                                                           int blockSize = 512);
