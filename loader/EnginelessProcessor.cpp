#include "EnginelessProcessor.h"

EnginelessProcessor::EnginelessProcessor (const juce::String& processorName)
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      name (processorName)
{
}

const juce::String EnginelessProcessor::getName() const
{
    return name;
}

void EnginelessProcessor::prepareToPlay (double, int) {}
void EnginelessProcessor::releaseResources() {}

void EnginelessProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}
void EnginelessProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

double EnginelessProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

// The module is registered as an instrument with a MIDI input, whether or not an engine plays behind it.
bool EnginelessProcessor::acceptsMidi() const
{
    return true;
}
bool EnginelessProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* EnginelessProcessor::createEditor()
{
    return nullptr;
}
bool EnginelessProcessor::hasEditor() const
{
    return false;
}

int EnginelessProcessor::getNumPrograms()
{
    return 0;
}
int EnginelessProcessor::getCurrentProgram()
{
    return 0;
}
void EnginelessProcessor::setCurrentProgram (int) {}
const juce::String EnginelessProcessor::getProgramName (int)
{
    return {};
}
void EnginelessProcessor::changeProgramName (int, const juce::String&) {}

// The state is the missing engine's. Handing it back unchanged means a project saved while the engine
// cannot load still holds it, and the engine gets it once the installation is repaired.
void EnginelessProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData = engineState;
}
void EnginelessProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data != nullptr && sizeInBytes > 0)
        engineState.replaceAll (data, static_cast<std::size_t> (sizeInBytes));
    else
        engineState.reset();
}
