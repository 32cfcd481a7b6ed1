// The size of JUCE's VST2 window around a real test engine's editor, shown on screen, at the screen
// DPI of the Wine prefix the program runs in (PROJECT_SCREEN_DPI: 96, 120 or 144). The engine gives
// physical pixels; the window must come out in logical ones, as many as it takes to hold the engine's
// whole editor. The window is made with createEditor, as the plug-in editor makes it, so the engine
// instance has no active editor.
//
// JUCE's Windows peers scale by their monitor's DPI (their native scale factor) only in a standalone
// application; elsewhere their scale is 1 and a plug-in's view does the scaling. This program counts as
// a standalone application, so that JUCE's peers here have the screen's DPI as their scale and report
// a monitor's new DPI (WM_DPICHANGED) to their scale listeners, just as in a per-monitor aware JUCE host.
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
juce::JUCEApplicationBase* noApplicationObject()
{
    return nullptr;
}

// Before main, so before JUCE first asks how DPI-aware it is.
const bool countsAsStandaloneApplication = (juce::JUCEApplicationBase::createInstance = &noApplicationObject, true);

constexpr const char* plainEngine = "KorvathenX64.dll";
/** Answers "supportsViewDpiScaling", so JUCE leaves the periodic size check out. */
constexpr const char* dpiAwareEngine = "MirrowfaneX64.dll";

int screenDpi()
{
    const char* text = std::getenv ("PROJECT_SCREEN_DPI");
    return text != nullptr ? std::atoi (text) : 96;
}

/** The logical pixels that hold an engine size at a DPI, worked out in integers. */
int logicalAt (int dpi, int physical)
{
    return (physical * 96 + dpi - 1) / dpi;
}

/** An engine size in logical pixels at this program's DPI. */
int logical (int physical)
{
    return logicalAt (screenDpi(), physical);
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

Size logicalAt (int dpi, Size physical)
{
    return { logicalAt (dpi, physical.width), logicalAt (dpi, physical.height) };
}

Size clientSizeOf (HWND window)
{
    RECT r {};
    GetClientRect (window, &r);
    return { (int) (r.right - r.left), (int) (r.bottom - r.top) };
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
    { "UnchangedAt96Dpi", true, { 600, 400 }, { { 600, 400 }, { 480, 320 }, { 400, 267 } } },
    { "RoundedUpAt144Dpi", true, { 1000, 601 }, { { 1000, 601 }, { 800, 481 }, { 667, 401 } } },
    { "RoundedUpAt120Dpi", true, { 801, 601 }, { { 801, 601 }, { 641, 481 }, { 534, 401 } } },
    { "NoRectangleIsOneByOne", false, { 600, 400 }, { { 1, 1 }, { 1, 1 }, { 1, 1 } } },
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
    const PerDpi expected { { 32, 32 }, { 26, 26 }, { 22, 22 } };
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
    { 600, { { 600, 400 }, { 480, 320 }, { 400, 267 } }, false, false, false },
    { 606, { { 606, 400 }, { 480, 320 }, { 400, 267 } }, true, false, false },
    { 612, { { 612, 400 }, { 490, 320 }, { 408, 267 } }, true, true, true },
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
struct MonitorCase
{
    const char* name;
    const char* engine;
    int monitorDpi;
};

// clang-format off
const MonitorCase monitorCases[] {
    { "CheckingEngineAt96",   plainEngine,    96  },
    { "CheckingEngineAt120",  plainEngine,    120 },
    { "CheckingEngineAt144",  plainEngine,    144 },
    { "DpiAwareEngineAt96",   dpiAwareEngine, 96  },
    { "DpiAwareEngineAt120",  dpiAwareEngine, 120 },
    { "DpiAwareEngineAt144",  dpiAwareEngine, 144 },
};
// clang-format on

class MonitorScale : public EngineWindowSizing, public testing::WithParamInterface<MonitorCase>
{
protected:
    /** Tells the window's peer that its monitor now has another DPI, as Windows does when a window moves
        to a monitor of another scale: JUCE takes the new scale and tells the peer's scale listeners. */
    void moveToMonitorWithDpi (int dpi) const
    {
        auto* peer = host.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto handle = static_cast<HWND> (peer->getNativeHandle());
        RECT bounds {};
        GetWindowRect (handle, &bounds);
        SendMessageW (handle, WM_DPICHANGED, MAKEWPARAM (dpi, dpi), reinterpret_cast<LPARAM> (&bounds));
        ASSERT_DOUBLE_EQ (peer->getPlatformScaleFactor(), dpi / 96.0) << "the peer did not take the new DPI";
    }

    /** The window's size in logical pixels at a native scale of dpi / 96, and the window JUCE gives the
        engine's editor window: all of it, and not more than a pixel beside. */
    void expectWholeEngineEditor (int dpi, Size engineSize)
    {
        EXPECT_TRUE (pumpUntil ([&] { return windowSize() == logicalAt (dpi, engineSize); }, 2000))
            << "the window is " << windowSize() << ", not " << logicalAt (dpi, engineSize);
        ASSERT_EQ (engineWindowSize(), engineSize);
        const auto around = clientSizeOf (GetParent (static_cast<HWND> (api().editorWindow (effect))));
        EXPECT_TRUE (around.width >= engineSize.width && around.height >= engineSize.height)
            << "the window JUCE holds the engine's editor in is " << around << ": it cuts the editor off";
        EXPECT_TRUE (around.width <= engineSize.width + 1 && around.height <= engineSize.height + 1)
            << "the window JUCE holds the engine's editor in is " << around;
    }
};

TEST_P (MonitorScale, TheWindowHoldsTheWholeEngineEditor)
{
    const auto& row = GetParam();
    // Sizes that no DPI under test divides evenly.
    const Size engineSize { 1001, 601 };
    ASSERT_NO_FATAL_FAILURE (load (row.engine));
    setRect (engineSize.width, engineSize.height);
    ASSERT_NO_FATAL_FAILURE (createWindow());
    ASSERT_NO_FATAL_FAILURE (show());
    {
        SCOPED_TRACE ("opened on the screen's monitor");
        expectWholeEngineEditor (screenDpi(), engineSize);
    }

    ASSERT_NO_FATAL_FAILURE (moveToMonitorWithDpi (row.monitorDpi));
    {
        SCOPED_TRACE ("moved to another monitor");
        expectWholeEngineEditor (row.monitorDpi, engineSize);
    }

    // Opening again, with the scale the peer now has; the engine opens its window at its rectangle.
    const auto beforeReopening = control->lastSequence();
    host.setVisible (false);
    window->setSize (10, 10);
    host.setVisible (true);
    ASSERT_EQ (callsAfter (Vst2::effEditOpen, beforeReopening), 1u);
    {
        SCOPED_TRACE ("opened again");
        expectWholeEngineEditor (row.monitorDpi, engineSize);
    }

    // An engine that is not told of the scale is checked for its size: it follows the engine's own
    // resizing, and then finds nothing more to change.
    if (row.engine == std::string (plainEngine))
    {
        const Size resized { 1201, 701 };
        ASSERT_EQ (api().callHost (effect, Vst2::audioMasterSizeWindow, resized.width, resized.height, 0.0f), 1);
        SCOPED_TRACE ("after the engine resized its editor");
        expectWholeEngineEditor (row.monitorDpi, resized);

        const auto before = control->lastSequence();
        ASSERT_NO_FATAL_FAILURE (pumpSizeChecks (2));
        EXPECT_EQ (windowSize(), logicalAt (row.monitorDpi, resized));
        EXPECT_EQ (ticksBetweenFirstTwoChecksAfter (before), 10);
    }
}

INSTANTIATE_TEST_SUITE_P (Table, MonitorScale, testing::ValuesIn (monitorCases),
                          [] (const testing::TestParamInfo<MonitorCase>& info)
                          { return std::string (info.param.name); });
} // namespace
