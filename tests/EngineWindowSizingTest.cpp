// The size of JUCE's VST2 window around a real test engine's editor, shown on screen, at the screen
// DPI of the Wine prefix the program runs in (PROJECT_SCREEN_DPI: 96, 120 or 144). The engine gives
// physical pixels; the window must come out in logical ones. The window is made with createEditor,
// as the plug-in editor makes it, so the engine instance has no active editor.
#include "EngineControl.h"
#include "EngineLoader.h"
#include "TestEnvironment.h"
#include "Vst2Interface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr const char* plainEngine = "KorvathenX64.dll";
/** Answers "supportsViewDpiScaling", so JUCE leaves the periodic size check out. */
constexpr const char* dpiAwareEngine = "MirrowfaneX64.dll";

int screenDpi()
{
    const char* text = std::getenv ("PROJECT_SCREEN_DPI");
    return text != nullptr ? std::atoi (text) : 96;
}

/** An engine size in logical pixels at this program's DPI, worked out in integers. */
int logical (int physical)
{
    return physical * 96 / screenDpi();
}

struct Size
{
    int width;
    int height;

    bool operator== (const Size& other) const { return width == other.width && height == other.height; }
};

std::ostream& operator<< (std::ostream& out, const Size& size)
{
    return out << size.width << " x " << size.height;
}

Size logical (Size physical)
{
    return { logical (physical.width), logical (physical.height) };
}

/** An expectation for each DPI the program runs at. */
struct PerDpi
{
    Size at96;
    Size at120;
    Size at144;

    /** Null at a DPI this table has no column for. */
    const Size* forThisDpi() const
    {
        switch (screenDpi())
        {
            case 96: return &at96;
            case 120: return &at120;
            case 144: return &at144;
            default: return nullptr;
        }
    }
};

#define SKIP_UNLESS_DPI_IN(table)                                                  \
    if ((table).forThisDpi() == nullptr)                                           \
        GTEST_SKIP() << "no expectation at " << screenDpi() << " DPI"

/** Tells the window's peer listeners of a new native scale factor, as JUCE's Windows peer does when
    Windows reports a DPI change. JUCE keeps the listener list protected. */
struct PeerScaleFactorAccess : juce::ComponentPeer
{
    static void notify (juce::ComponentPeer& peer, double scale)
    {
        (peer.*(&PeerScaleFactorAccess::scaleFactorListeners)).call ([scale] (auto& listener) { listener.nativeScaleFactorChanged (scale); });
    }
};

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop until the condition holds; false when it still does not after the timeout. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pump (10);
    }

    return true;
}

class EngineWindowSizing : public testing::Test
{
protected:
    void TearDown() override
    {
        // The engine's editor closes with the window, while the instance still exists.
        window.reset();
        host.removeFromDesktop();
    }

    void load (const char* fileName)
    {
        control = std::make_unique<EngineControl> (testenv::enginePath (fileName));
        ASSERT_TRUE (control->isAvailable());
        instance = loadTestEngine (fileName);
        ASSERT_NE (instance, nullptr);
        effect = EngineControl::effectOf (*instance);
        serial = control->serialOf (*instance);
        ASSERT_NE (serial, 0);
    }

    const TestEngineControlApi& api() const { return control->api(); }

    void setOption (int option, int64_t value) const { api().setOption (effect, option, value); }

    /** The rectangle effEditGetRect answers from now on, in the engine's pixels. */
    void setRect (int width, int height) const
    {
        setOption (TestEngineOptionEditorWidth, width);
        setOption (TestEngineOptionEditorHeight, height);
    }

    void createWindow()
    {
        window.reset (instance->createEditor());
        ASSERT_NE (window, nullptr);
        ASSERT_EQ (instance->getActiveEditor(), nullptr);
    }

    /** Puts the window into a top-level component on screen; JUCE opens the engine's editor in it. */
    void show()
    {
        host.setBounds (40, 40, 1100, 900);
        host.addAndMakeVisible (*window);
        host.addToDesktop (0);
        host.setVisible (true);
        ASSERT_TRUE (window->isShowing());
        ASSERT_NE (api().editorWindow (effect), nullptr) << "the engine's editor did not open";
    }

    Size windowSize() const { return { window->getWidth(), window->getHeight() }; }

    Size engineWindowSize() const
    {
        RECT r {};
        GetWindowRect (static_cast<HWND> (api().editorWindow (effect)), &r);
        return { (int) (r.right - r.left), (int) (r.bottom - r.top) };
    }

    size_t callsAfter (int opcode, uint64_t sequence) const { return control->dispatcherCalls (serial, opcode, sequence).size(); }

    size_t sizeChecksAfter (uint64_t sequence) const { return callsAfter (Vst2::effEditGetRect, sequence); }

    /** Runs the window's timer until it has asked the engine's rectangle this many times more. */
    void pumpSizeChecks (size_t count)
    {
        const auto start = control->lastSequence();
        ASSERT_TRUE (pumpUntil ([&] { return sizeChecksAfter (start) >= count; })) << "the size check did not run";
    }

    /** The window's timer ticks (effEditIdle) between the first two size checks after sequence: 1
        when the first one resized the window and so checks again at the next tick, 10 otherwise. */
    int ticksBetweenFirstTwoChecksAfter (uint64_t sequence) const
    {
        int ticks = -1;

        for (const auto& entry : control->entriesOfKind (serial, TestEngineLogDispatcher, sequence))
        {
            if (entry.opcode == Vst2::effEditGetRect)
            {
                if (ticks >= 0)
                    return ticks;

                ticks = 0;
            }
            else if (entry.opcode == Vst2::effEditIdle && ticks >= 0)
            {
                ++ticks;
            }
        }

        return -1;
    }

    std::unique_ptr<EngineControl> control;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    void* effect = nullptr;
    int serial = 0;
    juce::Component host;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

//==============================================================================
struct ConstructionCase
{
    const char* name;
    bool hasRect;
    Size rect;
    PerDpi expected;
};

const ConstructionCase constructionCases[] {
    { "UnchangedAt96Dpi", true, { 600, 400 }, { { 600, 400 }, { 480, 320 }, { 400, 266 } } },
    { "TruncatedAt144Dpi", true, { 1000, 601 }, { { 1000, 601 }, { 800, 480 }, { 666, 400 } } },
    { "TruncatedAt120Dpi", true, { 801, 601 }, { { 801, 601 }, { 640, 480 }, { 534, 400 } } },
    { "NoRectangleIsOneByOneConverted", false, { 600, 400 }, { { 1, 1 }, { 0, 0 }, { 0, 0 } } },
};

class WindowAtConstruction : public EngineWindowSizing, public testing::WithParamInterface<ConstructionCase>
{
};

TEST_P (WindowAtConstruction, TakesTheEngineRectangleInLogicalPixels)
{
    const auto& row = GetParam();
    SKIP_UNLESS_DPI_IN (row.expected);
    ASSERT_NO_FATAL_FAILURE (load (plainEngine));
    setRect (row.rect.width, row.rect.height);
    setOption (TestEngineOptionEditorHasRect, row.hasRect ? 1 : 0);

    ASSERT_NO_FATAL_FAILURE (createWindow());

    EXPECT_EQ (windowSize(), *row.expected.forThisDpi());
}

INSTANTIATE_TEST_SUITE_P (Table, WindowAtConstruction, testing::ValuesIn (constructionCases),
                          [] (const testing::TestParamInfo<ConstructionCase>& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (EngineWindowSizing, OpeningAppliesTheMinimumBeforeTheConversion)
{
    // 32 x 32 engine pixels at the least, converted afterwards.
    const PerDpi expected { { 32, 32 }, { 25, 25 }, { 21, 21 } };
    SKIP_UNLESS_DPI_IN (expected);
    // The engine without periodic checks, so that what opening set is still there to see.
    ASSERT_NO_FATAL_FAILURE (load (dpiAwareEngine));
    setRect (20, 20);
    ASSERT_NO_FATAL_FAILURE (createWindow());

    ASSERT_NO_FATAL_FAILURE (show());

    ASSERT_EQ (engineWindowSize(), (Size { 20, 20 }));
    EXPECT_EQ (windowSize(), *expected.forThisDpi());
}

struct OpeningCase
{
    const char* name;
    Size rect;
    Size engineWindow;
    bool engineWindowResized;
};

// JUCE resizes the engine's window to its rectangle only when the two are far apart and the
// rectangle is of a plausible size; engine editors of high-DPI screens pass 2000 pixels.
const OpeningCase openingCases[] {
    { "CloseToItsRectangleKeepsItsSize", { 600, 400 }, { 300, 300 }, false },
    { "FarFromItsRectangleTakesIt", { 800, 600 }, { 200, 150 }, true },
    { "WiderThan2000TakesIt", { 2400, 1500 }, { 400, 300 }, true },
    { "AsWideAs4000KeepsItsSize", { 4000, 1500 }, { 400, 300 }, false },
};

class EngineWindowAtOpening : public EngineWindowSizing, public testing::WithParamInterface<OpeningCase>
{
};

TEST_P (EngineWindowAtOpening, DecidesTheSizeThatIsConverted)
{
    const auto& row = GetParam();
    ASSERT_NO_FATAL_FAILURE (load (dpiAwareEngine));
    setRect (row.rect.width, row.rect.height);
    setOption (TestEngineOptionEditorWindowWidth, row.engineWindow.width);
    setOption (TestEngineOptionEditorWindowHeight, row.engineWindow.height);
    ASSERT_NO_FATAL_FAILURE (createWindow());

    ASSERT_NO_FATAL_FAILURE (show());

    const auto taken = row.engineWindowResized ? row.rect : row.engineWindow;
    EXPECT_EQ (engineWindowSize(), taken);
    EXPECT_EQ (windowSize(), logical (taken));
}

INSTANTIATE_TEST_SUITE_P (Table, EngineWindowAtOpening, testing::ValuesIn (openingCases),
                          [] (const testing::TestParamInfo<OpeningCase>& info) { return std::string (info.param.name); });

//==============================================================================
struct SizeCheckStep
{
    int rectWidth;
    PerDpi expected;
    /** Per DPI: whether this step resizes the window (and so checks again at the next tick). */
    bool resizesAt96;
    bool resizesAt120;
    bool resizesAt144;

    bool resizes() const { return screenDpi() == 96 ? resizesAt96 : screenDpi() == 120 ? resizesAt120 : resizesAt144; }
};

// Height 400 throughout; each step compares with the window the step before left.
const SizeCheckStep sizeCheckSteps[] {
    { 600, { { 600, 400 }, { 480, 320 }, { 400, 266 } }, false, false, false },
    { 606, { { 606, 400 }, { 480, 320 }, { 400, 266 } }, true, false, false },
    { 612, { { 612, 400 }, { 489, 320 }, { 408, 266 } }, true, true, true },
};

TEST_F (EngineWindowSizing, SizeCheckResizesOnlyBeyondTheToleranceAndThenChecksAgainAtOnce)
{
    SKIP_UNLESS_DPI_IN (sizeCheckSteps[0].expected);
    ASSERT_NO_FATAL_FAILURE (load (plainEngine));
    setRect (600, 400);
    ASSERT_NO_FATAL_FAILURE (createWindow());
    ASSERT_NO_FATAL_FAILURE (show());
    ASSERT_NO_FATAL_FAILURE (pumpSizeChecks (2));
    ASSERT_EQ (windowSize(), *sizeCheckSteps[0].expected.forThisDpi());

    for (size_t i = 1; i < std::size (sizeCheckSteps); ++i)
    {
        const auto& step = sizeCheckSteps[i];
        SCOPED_TRACE ("rectangle " + std::to_string (step.rectWidth) + " x 400");

        const auto before = control->lastSequence();
        setRect (step.rectWidth, 400);
        ASSERT_NO_FATAL_FAILURE (pumpSizeChecks (2));

        EXPECT_EQ (windowSize(), *step.expected.forThisDpi());
        EXPECT_EQ (ticksBetweenFirstTwoChecksAfter (before), step.resizes() ? 1 : 10);
    }
}

//==============================================================================
struct RefusedResizeCase
{
    const char* name;
    bool engineRefuses;
};

const RefusedResizeCase refusedResizeCases[] {
    { "EngineRefusesItsNewSize", true },
    { "EngineTakesItsNewSize", false },
};

class RefusedResize : public EngineWindowSizing, public testing::WithParamInterface<RefusedResizeCase>
{
};

TEST_P (RefusedResize, StopsEveryLaterSizeCheck)
{
    const auto& row = GetParam();
    ASSERT_NO_FATAL_FAILURE (load (plainEngine));
    // A window far from its rectangle makes JUCE resize the engine's window at opening; refusing
    // that sets the flag.
    setRect (800, 600);
    setOption (TestEngineOptionEditorWindowWidth, 200);
    setOption (TestEngineOptionEditorWindowHeight, 150);
    setOption (TestEngineOptionEditorRefusesResize, row.engineRefuses ? 1 : 0);
    ASSERT_NO_FATAL_FAILURE (createWindow());

    ASSERT_NO_FATAL_FAILURE (show());
    ASSERT_NO_FATAL_FAILURE (pumpSizeChecks (2));
    ASSERT_EQ (engineWindowSize(), row.engineRefuses ? (Size { 200, 150 }) : (Size { 800, 600 }));
    // Either way opening goes by the rectangle.
    EXPECT_EQ (windowSize(), logical (Size { 800, 600 }));

    setRect (1000, 700);
    ASSERT_NO_FATAL_FAILURE (pumpSizeChecks (3));

    EXPECT_EQ (windowSize(), logical (row.engineRefuses ? Size { 800, 600 } : Size { 1000, 700 }));
}

INSTANTIATE_TEST_SUITE_P (Table, RefusedResize, testing::ValuesIn (refusedResizeCases),
                          [] (const testing::TestParamInfo<RefusedResizeCase>& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (EngineWindowSizing, DpiAwareEngineGetsNoPeriodicSizeCheckButAScaleChangeStillChecks)
{
    ASSERT_NO_FATAL_FAILURE (load (dpiAwareEngine));
    setRect (600, 400);
    ASSERT_NO_FATAL_FAILURE (createWindow());
    ASSERT_NO_FATAL_FAILURE (show());
    // NOTE: JUCE 7.0.5's scale notifier runs one size check when the window first gets its peer.
    pump (200);

    const auto before = control->lastSequence();
    setRect (900, 600);
    ASSERT_TRUE (pumpUntil ([&] { return callsAfter (Vst2::effEditIdle, before) >= 25; })) << "the window's timer did not run";

    EXPECT_EQ (sizeChecksAfter (before), 0u);
    EXPECT_EQ (windowSize(), logical (Size { 600, 400 }));

    ASSERT_NE (host.getPeer(), nullptr);
    PeerScaleFactorAccess::notify (*host.getPeer(), 1.0);
    ASSERT_TRUE (pumpUntil ([&] { return sizeChecksAfter (before) >= 1; })) << "a scale change did not check the size";

    EXPECT_EQ (windowSize(), logical (Size { 900, 600 }));
}

//==============================================================================
struct MissingRectangleCase
{
    const char* name;
    bool missingAtOpening;
};

const MissingRectangleCase missingRectangleCases[] {
    { "GoneAfterOpening", false },
    { "MissingFromTheStart", true },
};

class MissingRectangle : public EngineWindowSizing, public testing::WithParamInterface<MissingRectangleCase>
{
};

TEST_P (MissingRectangle, SizeCheckKeepsTheWindowSize)
{
    const auto& row = GetParam();
    ASSERT_NO_FATAL_FAILURE (load (plainEngine));
    // Also the size of the window the engine opens.
    setRect (600, 400);
    if (row.missingAtOpening)
        setOption (TestEngineOptionEditorHasRect, 0);
    ASSERT_NO_FATAL_FAILURE (createWindow());

    // Opening checks the size at once, so a missing rectangle there is already a size check.
    ASSERT_NO_FATAL_FAILURE (show());
    ASSERT_NO_FATAL_FAILURE (pumpSizeChecks (2));
    // Opening took the engine window's own size.
    ASSERT_EQ (windowSize(), logical (Size { 600, 400 }));

    setOption (TestEngineOptionEditorHasRect, 0);
    ASSERT_NO_FATAL_FAILURE (pumpSizeChecks (3));

    EXPECT_EQ (windowSize(), logical (Size { 600, 400 }));
}

INSTANTIATE_TEST_SUITE_P (Table, MissingRectangle, testing::ValuesIn (missingRectangleCases),
                          [] (const testing::TestParamInfo<MissingRectangleCase>& info) { return std::string (info.param.name); });

//==============================================================================
class NativeScaleFactor : public EngineWindowSizing, public testing::WithParamInterface<const char*>
{
};

TEST_P (NativeScaleFactor, AndTheScreenDpiBothDivide)
{
    // 1000 x 500 / 1.25 = 800 x 400 engine pixels, then converted by the screen's DPI.
    const PerDpi expected { { 800, 400 }, { 640, 320 }, { 533, 266 } };
    SKIP_UNLESS_DPI_IN (expected);
    ASSERT_NO_FATAL_FAILURE (load (GetParam()));
    setRect (1000, 500);
    ASSERT_NO_FATAL_FAILURE (createWindow());
    ASSERT_NO_FATAL_FAILURE (show());
    pump (200);
    // NOTE: Wine gives JUCE's peers no native scale factor but 1.
    ASSERT_EQ (windowSize(), logical (Size { 1000, 500 }));

    // The size check that follows a scale change.
    ASSERT_NE (host.getPeer(), nullptr);
    PeerScaleFactorAccess::notify (*host.getPeer(), 1.25);
    ASSERT_TRUE (pumpUntil ([&] { return windowSize() == *expected.forThisDpi(); }))
        << "the window is " << windowSize() << " after the scale change";

    // Opening again, with the factor the window now has; the engine opens its window at 1000 x 500.
    const auto beforeReopening = control->lastSequence();
    host.setVisible (false);
    window->setSize (10, 10);
    host.setVisible (true);
    ASSERT_EQ (callsAfter (Vst2::effEditOpen, beforeReopening), 1u);
    EXPECT_EQ (windowSize(), *expected.forThisDpi());

    // And it stays so: no size check finds a difference.
    if (GetParam() == std::string (plainEngine))
    {
        const auto before = control->lastSequence();
        ASSERT_NO_FATAL_FAILURE (pumpSizeChecks (2));
        EXPECT_EQ (windowSize(), *expected.forThisDpi());
        EXPECT_EQ (ticksBetweenFirstTwoChecksAfter (before), 10);
    }
}

INSTANTIATE_TEST_SUITE_P (Engines, NativeScaleFactor, testing::Values (plainEngine, dpiAwareEngine),
                          [] (const testing::TestParamInfo<const char*>& info)
                          { return info.param == std::string (plainEngine) ? std::string ("CheckingEngine") : std::string ("DpiAwareEngine"); });
} // namespace
