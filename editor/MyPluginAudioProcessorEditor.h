#pragma once

#include "OtherLookAndFeel.h"
#include "PhysicalSizeSource.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class WrapperProcessor;

/** The plug-in's editor: shows the engine's own editor as its only child and, once a second, takes on the
    window size the engine last asked its host for. The engine gives sizes in physical pixels; the editor
    takes as many logical pixels as hold them at the scale it is shown at, and tells JUCE's VST3 view the
    engine's size itself, so that the host's window gets exactly that size. Created by
    WrapperProcessor::createEditor on the message thread. Under the standalone wrapper it also styles the
    application's single top-level window and undoes that when it goes. */
class MyPluginAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer, public PhysicalSizeSource
{
public:
    /** Starts the size poll, asks the engine instance for its editor and takes that editor's size. */
    explicit MyPluginAudioProcessorEditor (WrapperProcessor& owner);

    /** Deletes the engine's editor (which closes the engine's editor window) before the timer stops. */
    ~MyPluginAudioProcessorEditor() override;

    /** Draws nothing: the engine's editor covers the whole area. */
    void paint (juce::Graphics& g) override;

    /** Does nothing: all sizing is done by the size poll. */
    void resized() override;

    /** The size poll: applies the engine's last requested size when it comes to at least 1 x 1 logical
        pixels and differs from the size last applied. */
    void timerCallback() override;

    /** The engine's size in physical pixels while the editor has the size it took for it. */
    bool getPhysicalSize (int& width, int& height) const override;

private:
    /** Physical pixels per logical pixel of this editor: as shown on screen (JUCE's VST3 view scales it
        by the host's content scale or its window's DPI), or before that the screen's DPI. */
    double physicalScale() const;

    /** Gives this editor and then, looked up again for every call, each child of the processor's active
        editor the size width x height. */
    void applySize (juce::int32 width, juce::int32 height);

    /** The engine's editor component, owned; null when the engine instance gives none. */
    std::unique_ptr<juce::AudioProcessorEditor> hostedEditor;
    WrapperProcessor& wrapperProcessor;
    /** The size, in logical pixels, last applied to this editor. */
    juce::int32 lastWidth = 0;
    juce::int32 lastHeight = 0;
    juce::OtherLookAndFeel otherLookAndFeel;
    /** The engine's size in physical pixels that lastWidth x lastHeight hold; none while it is unknown
        (an engine editor that tells none, before the engine's first request). */
    std::optional<juce::Point<int>> lastPhysicalSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyPluginAudioProcessorEditor)
};
