// What the plug-in editor holds: the engine's own editor window and nothing beside it, whenever it is
// opened. A component over the engine's window would take its clicks and cover part of it.
#include "WrappedTestEngine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** JUCE's splash screens anywhere below component (the engine's window is a JUCE editor too). */
int splashScreensBelow (juce::Component& component)
{
    int count = 0;
    for (auto* child : component.getChildren())
        count += (dynamic_cast<juce::JUCESplashScreen*> (child) != nullptr ? 1 : 0) + splashScreensBelow (*child);
    return count;
}
} // namespace

TEST (EditorChildren, OnlyTheEngineWindowInEveryOpening)
{
    WrappedTestEngine wrapped ("KorvathenX64.dll");
    ASSERT_TRUE (wrapped.isReady());

    for (int opening = 1; opening <= 3; ++opening)
    {
        SCOPED_TRACE (testing::Message() << "opening " << opening);
        // As JUCE's VST3 view gets the editor: through createEditorIfNeeded, then shown on screen.
        std::unique_ptr<juce::AudioProcessorEditor> editor (wrapped.processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (100);

        EXPECT_EQ (splashScreensBelow (*editor), 0);
        int engineWindows = 0;
        for (auto* child : editor->getChildren())
        {
            auto* engineWindow = dynamic_cast<juce::AudioProcessorEditor*> (child);
            if (engineWindow == nullptr || &engineWindow->processor != wrapped.engine)
            {
                ADD_FAILURE() << "a child beside the engine's window, at " << child->getBounds().toString();
                continue;
            }
            ++engineWindows;
            EXPECT_TRUE (child->isVisible());
            EXPECT_EQ (child->getBounds(), editor->getLocalBounds()) << "the engine's window covers the whole editor";
        }
        EXPECT_EQ (engineWindows, 1);

        wrapped.processor->editorBeingDeleted (editor.get());
        editor.reset();
        pump (50);
    }
}
