#include "MyPluginAudioProcessorEditor.h"

#include "RequestedEditorSize.h"
#include "PhysicalPixelScale.h"
#include "ScreenDpiScale.h"
#include "WrapperProcessor.h"

namespace
{
bool isStandalone()
{
    // The process-wide wrapper type, not the processor's own wrapperType member.
    return juce::PluginHostType::jucePlugInClientCurrentWrapperType == juce::AudioProcessor::wrapperType_Standalone;
}
} // namespace

MyPluginAudioProcessorEditor::MyPluginAudioProcessorEditor (WrapperProcessor& owner)
    : juce::AudioProcessorEditor (owner), wrapperProcessor (owner)
{
    startTimer (1000);

    if (isStandalone() && juce::TopLevelWindow::getNumTopLevelWindows() == 1)
    {
        if (auto* window = juce::TopLevelWindow::getTopLevelWindow (0))
        {
            window->setDropShadowEnabled (true);
            window->setColour (juce::DocumentWindow::textColourId, juce::Colour (0xff808080));
            window->setName ({});
            window->setLookAndFeel (&otherLookAndFeel);
        }
    }

    // Straight from the engine instance, never through createEditorIfNeeded: the instance must never hold an
    // active editor, or its host layer would resize that editor itself instead of only recording the request
    // that the poll applies here.
    if (auto* instance = wrapperProcessor.hostedInstance.get())
        hostedEditor.reset (instance->createEditor());

    if (hostedEditor != nullptr)
    {
        // The engine's window knows the engine's size in physical pixels that its own size holds.
        int physicalWidth = 0, physicalHeight = 0;
        if (auto* source = dynamic_cast<PhysicalSizeSource*> (hostedEditor.get());
            source != nullptr && source->getPhysicalSize (physicalWidth, physicalHeight))
            lastPhysicalSize = juce::Point<int> { physicalWidth, physicalHeight };

        lastWidth = hostedEditor->getWidth();
        lastHeight = hostedEditor->getHeight();
        setSize (lastWidth, lastHeight);
        addAndMakeVisible (hostedEditor.get());
    }
}

MyPluginAudioProcessorEditor::~MyPluginAudioProcessorEditor()
{
    if (isStandalone())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        if (juce::TopLevelWindow::getNumTopLevelWindows() > 0)
            if (auto* window = juce::TopLevelWindow::getTopLevelWindow (0))
                window->setLookAndFeel (nullptr);
    }

    // Explicitly here, so the engine's editor window is closed while otherLookAndFeel and the timer still exist.
    hostedEditor.reset();
}

void MyPluginAudioProcessorEditor::paint (juce::Graphics&)
{
}

void MyPluginAudioProcessorEditor::resized()
{
}

void MyPluginAudioProcessorEditor::timerCallback()
{
    auto* instance = wrapperProcessor.hostedInstance.get();

    // The host layer answers these from the size the engine last asked for, without calling the engine.
    const auto requestedWidth = static_cast<juce::int32> (
        juce::VSTPluginFormat::dispatcher (instance, requestedEditorWidthOpcode, 0, 0, nullptr, 0.0f));
    const auto requestedHeight = static_cast<juce::int32> (
        juce::VSTPluginFormat::dispatcher (instance, requestedEditorHeightOpcode, 0, 0, nullptr, 0.0f));

    const auto scale = physicalScale();

    if (physicalToLogicalPixels (requestedWidth, scale) < 1 || physicalToLogicalPixels (requestedHeight, scale) < 1)
        return;

    const auto width = logicalPixelsCovering (requestedWidth, scale);
    const auto height = logicalPixelsCovering (requestedHeight, scale);
    const juce::Point<int> requested { requestedWidth, requestedHeight };
    const bool sameLogicalSize = width == lastWidth && height == lastHeight;

    // Two physical sizes can share a logical one; the host's window must still get the new one.
    if (sameLogicalSize && lastPhysicalSize == requested)
        return;

    lastWidth = width;
    lastHeight = height;
    lastPhysicalSize = requested;

    applySize (width, height);

    // JUCE's VST3 view asks the host for a new size only when the editor's bounds change.
    if (sameLogicalSize)
        if (auto* parent = getParentComponent())
            parent->childBoundsChanged (this);

    repaint();
}

bool MyPluginAudioProcessorEditor::getPhysicalSize (int& width, int& height) const
{
    if (!lastPhysicalSize.has_value() || getWidth() != lastWidth || getHeight() != lastHeight)
        return false;

    width = lastPhysicalSize->x;
    height = lastPhysicalSize->y;
    return true;
}

double MyPluginAudioProcessorEditor::physicalScale() const
{
    const auto onScreen = physicalPixelScale (*this);
    return onScreen > 0.0 ? onScreen : screenDpiScale();
}

void MyPluginAudioProcessorEditor::applySize (juce::int32 width, juce::int32 height)
{
    // JUCE's VST3 view asks the host to resize the view from inside setBounds.
    setBounds (0, 0, width, height);
    setSize (width, height);

    // Looked up again for every call, so a child list that changes while the children resize is followed.
    const auto childAt = [this] (int index) -> juce::Component* {
        if (auto* activeEditor = wrapperProcessor.getActiveEditor())
            return activeEditor->getChildComponent (index);

        return nullptr;
    };

    for (int i = 0;; ++i)
    {
        auto* activeEditor = wrapperProcessor.getActiveEditor();

        if (activeEditor == nullptr || i >= activeEditor->getNumChildComponents())
            break;

        if (auto* child = childAt (i))
            child->setSize (width, height);

        if (auto* child = childAt (i))
            child->setBounds (0, 0, width, height);

        if (auto* child = childAt (i))
            child->parentSizeChanged();
    }
}
