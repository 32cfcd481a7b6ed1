#pragma once

#include "OtherLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class WrapperProcessor;

/** The plug-in's editor: shows the engine's own editor as its only child and, once a second, takes on the
    window size the engine last asked its host for, converted from physical to logical pixels. Created by
    WrapperProcessor::createEditor on the message thread. Under the standalone wrapper it also styles the
    application's single top-level window and undoes that when it goes. */
class MyPluginAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    /** Starts the size poll, asks the engine instance for its editor and takes that editor's size. */
    explicit MyPluginAudioProcessorEditor (WrapperProcessor& owner);

    /** Deletes the engine's editor (which closes the engine's editor window) before the timer stops. */
    ~MyPluginAudioProcessorEditor() override;

    /** Draws nothing: the engine's editor covers the whole area. */
    void paint (juce::Graphics& g) override;

    /** Does nothing: only the size poll changes the size. */
    void resized() override;

    /** The size poll: applies the engine's last requested size when it converts to at least 1 x 1 and differs
        from the size last applied. */
    void timerCallback() override;

private:
    /** The engine's editor component, owned; null when the engine instance gives none. */
    std::unique_ptr<juce::AudioProcessorEditor> hostedEditor;
    WrapperProcessor& wrapperProcessor;
    /** The size, in logical pixels, last applied to this editor. */
    juce::int32 lastWidth = 0;
    juce::int32 lastHeight = 0;
    juce::OtherLookAndFeel otherLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyPluginAudioProcessorEditor)
};
