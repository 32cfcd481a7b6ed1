// The engine's whole editor, and nothing else, in the host's window: the module's view opened by hosts
// that treat its size in different ways, with and without a content scale of their own, at the screen
// DPI of the Wine prefix the program runs in (PROJECT_SCREEN_DPI: 96, 120 or 144). The engine's editor
// window has a size in physical pixels; every window between it and the host's window must hold all of
// it, and the host's window must get exactly that size, at the first opening and after each size the
// engine asks for.
#include "EditorView.h"
#include "InstalledPlugView.h"
#include "MessagePump.h"
#include "Vst2Interface.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Size
{
    int width;
    int height;

    bool operator== (const Size& other) const { return width == other.width && height == other.height; }
    bool covers (const Size& other) const { return width >= other.width && height >= other.height; }
};

std::ostream& operator<< (std::ostream& stream, const Size& size)
{
    return stream << size.width << " x " << size.height;
}

Size clientSizeOf (HWND window)
{
    RECT rect {};
    GetClientRect (window, &rect);
    return { rect.right - rect.left, rect.bottom - rect.top };
}

int screenDpi()
{
    const char* text = std::getenv ("PROJECT_SCREEN_DPI");
    return text != nullptr ? std::atoi (text) : 96;
}

/** A test engine installed as the product's engine, and its editor: its size in its own (physical)
    pixels and its colour. */
struct EngineCase
{
    const char* name;
    const char* engineFile;
    Size editorSize;
    std::uint32_t colour;
};

const EngineCase engineCases[] {
    // JUCE's VST2 window checks this engine's size itself, every few timer ticks.
    { "CheckedEngine", "KorvathenX64.dll", { 880, 560 }, 0x2b3a55 },
    // This one answers "supportsViewDpiScaling", so JUCE leaves its size to the plug-in editor.
    { "DpiAwareEngine", "MirrowfaneX64.dll", { 600, 400 }, 0x2b5553 },
};

/** What the engine asks for after the opening: sizes that no DPI under test divides evenly, the
    second one pixel smaller each way (at 120 DPI both come to the same size in logical pixels). */
const Size requests[] { { 1000, 600 }, { 999, 599 } };

/** How a host treats the view's size. */
enum class Host
{
    /** Creates its window at the view's first getSize, asks getSize again once the view is attached
        and resizes its window when it differs; resizes its window to every resizeView and confirms
        with onSize. */
    following,
    /** Creates its window at the view's first getSize and never asks again; does nothing on a
        resizeView whose size getSize already reports (the VST3 SDK's sample host). */
    getSizeOnly
};

/** When the host gives the view a content scale of its own. */
enum class ScaleTime
{
    never,
    beforeAttaching,
    afterAttaching,
    /** Once the view has been open for a while, as when the host's window moves to another monitor. */
    whileOpen
};

struct HostCase
{
    const char* name;
    Host host;
    ScaleTime scaleTime;
    float contentScale;
};

// clang-format off
const HostCase hostCases[] {
    { "FollowingHostWithoutContentScale",        Host::following,   ScaleTime::never,           0.0f  },
    { "FollowingHostAtContentScale1",            Host::following,   ScaleTime::afterAttaching,  1.0f  },
    { "FollowingHostAtContentScale125",          Host::following,   ScaleTime::afterAttaching,  1.25f },
    { "FollowingHostAtContentScale15",           Host::following,   ScaleTime::afterAttaching,  1.5f  },
    { "FollowingHostScaledBeforeAttaching",      Host::following,   ScaleTime::beforeAttaching, 1.25f },
    { "FollowingHostRescaledTo1WhileOpen",       Host::following,   ScaleTime::whileOpen,       1.0f  },
    { "FollowingHostRescaledTo15WhileOpen",      Host::following,   ScaleTime::whileOpen,       1.5f  },
    { "GetSizeOnlyHostWithoutContentScale",      Host::getSizeOnly, ScaleTime::never,           0.0f  },
    { "GetSizeOnlyHostAtContentScale1",          Host::getSizeOnly, ScaleTime::afterAttaching,  1.0f  },
    { "GetSizeOnlyHostAtContentScale125",        Host::getSizeOnly, ScaleTime::afterAttaching,  1.25f },
    { "GetSizeOnlyHostAtContentScale15",         Host::getSizeOnly, ScaleTime::afterAttaching,  1.5f  },
    { "GetSizeOnlyHostScaledBeforeAttaching",    Host::getSizeOnly, ScaleTime::beforeAttaching, 1.25f },
    { "GetSizeOnlyHostRescaledTo1WhileOpen",     Host::getSizeOnly, ScaleTime::whileOpen,       1.0f  },
    { "GetSizeOnlyHostRescaledTo15WhileOpen",    Host::getSizeOnly, ScaleTime::whileOpen,       1.5f  },
};
// clang-format on

// The editor polls once a second; a request is due within one tick, so two ticks and a margin bound
// the wait.
constexpr int dueWithinMilliseconds = 2500;
// Long enough for several of the engine window's own size checks (every 10 timer ticks of about
// 20 ms) and for JUCE's view to look at its host window's scale (every 500 ms).
constexpr int settleMilliseconds = 1200;
// At most this many size checks (effEditGetRect) in settleMilliseconds: about one every 200 ms is the
// window's own pace, one at every 20 ms tick would be a check that never finds the size right.
constexpr size_t mostSizeChecksWhileSettled = 12;
} // namespace

class EditorVisibility : public InstalledPlugView<testing::TestWithParam<EngineCase>>
{
protected:
    EditorVisibility() : InstalledPlugView (GetParam().engineFile) {}

    /** A plug-in instance whose engine paints nothing but its colour, with its view opened as the row's
        host opens it. */
    void openAsHostDoes (const HostCase& row)
    {
        auto& plugin = createPlugin();
        rows.push_back (&row);
        if (plugin.instance == nullptr)
            return;
        engine().setOption (plugin.effect, TestEngineOptionEditorPlainFill, 1);

        std::string error;
        vst3host::EditorView::Options options;
        options.followsSizeAfterAttaching = row.host == Host::following;
        options.frameHandling = row.host == Host::following ? vst3host::PlugFrame::Handling::resizeAndConfirm
                                                            : vst3host::PlugFrame::Handling::skipWhatGetSizeReports;
        if (row.scaleTime == ScaleTime::beforeAttaching)
            options.contentScaleBeforeAttaching = row.contentScale;
        plugin.view = vst3host::EditorView::open (plugin.instance->controller(), error, options);
        EXPECT_NE (plugin.view, nullptr) << error;
        if (plugin.view != nullptr && row.scaleTime == ScaleTime::afterAttaching)
        {
            EXPECT_TRUE (plugin.view->setContentScale (row.contentScale));
        }
    }

    /** Every finding about the view of row i, whose engine editor window should be expected in size. */
    void expectWholeEngineEditorOnly (size_t i, Size expected) const
    {
        SCOPED_TRACE (rows[i]->name);
        const auto& plugin = *plugins[i];
        ASSERT_NE (plugin.view, nullptr);
        const auto engineWindow = engineWindowOf (plugin);
        ASSERT_NE (engineWindow, nullptr) << "the engine's editor is not open";
        const auto engineSize = clientSizeOf (engineWindow);
        ASSERT_EQ (engineSize, expected) << "the engine's own editor window";

        const auto hostWindow = plugin.view->window().handle();
        int level = 0;
        for (HWND window = GetParent (engineWindow); window != nullptr && window != hostWindow;
             window = GetParent (window))
            EXPECT_TRUE (clientSizeOf (window).covers (engineSize))
                << "window " << ++level << " above the engine's is " << clientSizeOf (window)
                << ": it cuts the editor off";

        EXPECT_EQ (clientSizeOf (hostWindow), engineSize) << "the host's window gets the engine's size";
        const auto reported = plugin.view->size();
        EXPECT_EQ ((Size { reported.getWidth(), reported.getHeight() }), engineSize) << "what getSize tells the host";
        // The view cannot be resized: a host that asks what it may resize it to is told its size.
        Steinberg::ViewRect asked (0, 0, engineSize.width + 100, engineSize.height + 100);
        EXPECT_EQ (plugin.view->view()->checkSizeConstraint (&asked), Steinberg::kResultTrue);
        EXPECT_EQ ((Size { asked.getWidth(), asked.getHeight() }), engineSize)
            << "what checkSizeConstraint tells the host";
        expectOnlyEngineColour (plugin);
    }

    static void expectOnlyEngineColour (const Plugin& plugin)
    {
        const auto size = plugin.view->window().clientSize();
        const auto pixels = plugin.view->window().clientPixels();
        ASSERT_FALSE (pixels.empty()) << "the host window's pixels cannot be read";
        size_t others = 0;
        int firstX = -1, firstY = -1;
        std::uint32_t firstColour = 0;
        for (int y = 0; y < size.cy; ++y)
        {
            for (int x = 0; x < size.cx; ++x)
            {
                const auto colour =
                    pixels[static_cast<size_t> (y) * static_cast<size_t> (size.cx) + static_cast<size_t> (x)];
                if (colour != GetParam().colour && others++ == 0)
                {
                    firstX = x;
                    firstY = y;
                    firstColour = colour;
                }
            }
        }
        std::ostringstream first;
        first << std::hex << std::setfill ('0') << std::setw (6) << firstColour;
        EXPECT_EQ (others, 0u) << "pixels in the host's window that the engine did not paint, the first at (" << firstX
                               << ", " << firstY << "): " << first.str();
    }

    /** Runs the message loop for settleMilliseconds and expects no resize of any view and no more than
        the window's own pace of size checks. */
    void expectSettled() const
    {
        std::vector<size_t> requestsBefore;
        for (const auto& plugin : plugins)
            requestsBefore.push_back (plugin->view != nullptr ? plugin->view->frame().requestCount() : 0);
        const auto sequence = product.control->lastSequence();

        vst3host::MessagePump::run (settleMilliseconds);

        for (size_t i = 0; i < plugins.size(); ++i)
        {
            const auto& plugin = *plugins[i];
            if (plugin.view == nullptr)
                continue;
            SCOPED_TRACE (rows[i]->name);
            EXPECT_EQ (plugin.view->frame().requestCount(), requestsBefore[i]) << "the view keeps asking for sizes";
            EXPECT_LE (product.control->dispatcherCalls (plugin.serial, Vst2::effEditGetRect, sequence).size(),
                       mostSizeChecksWhileSettled)
                << "the engine window's size check keeps finding the size wrong";
        }
    }

    /** The row each of plugins was opened for. */
    std::vector<const HostCase*> rows;
};

TEST_P (EditorVisibility, EveryHostShowsTheWholeEngineEditorAndNothingElse)
{
    if (screenDpi() != 96 && screenDpi() != 120 && screenDpi() != 144)
        GTEST_SKIP() << "no cases at " << screenDpi() << " DPI";

    // Every row gets a plug-in instance of its own, so that one wait for a tick covers them all.
    for (const auto& row : hostCases)
        openAsHostDoes (row);
    vst3host::MessagePump::run (600);
    for (size_t i = 0; i < plugins.size(); ++i)
    {
        if (plugins[i]->view != nullptr && rows[i]->scaleTime == ScaleTime::whileOpen)
        {
            EXPECT_TRUE (plugins[i]->view->setContentScale (rows[i]->contentScale));
        }
    }
    vst3host::MessagePump::run (300);

    {
        SCOPED_TRACE ("first opening");
        for (size_t i = 0; i < plugins.size(); ++i)
            expectWholeEngineEditorOnly (i, GetParam().editorSize);
        expectSettled();
    }

    for (const auto& request : requests)
    {
        SCOPED_TRACE (testing::Message() << "after the engine asked for " << request);
        for (const auto& plugin : plugins)
        {
            if (plugin->effect != nullptr)
            {
                EXPECT_EQ (engine().callHost (plugin->effect, Vst2::audioMasterSizeWindow, request.width,
                                              request.height, 0.0f),
                           1);
            }
        }

        vst3host::MessagePump::runUntil (
            [&]
            {
                for (const auto& plugin : plugins)
                {
                    if (plugin->view != nullptr && !(clientSizeOf (plugin->view->window().handle()) == request))
                        return false;
                }
                return true;
            },
            dueWithinMilliseconds);
        vst3host::MessagePump::run (300);

        for (size_t i = 0; i < plugins.size(); ++i)
            expectWholeEngineEditorOnly (i, request);
        expectSettled();
    }
}

INSTANTIATE_TEST_SUITE_P (Engines, EditorVisibility, testing::ValuesIn (engineCases),
                          [] (const testing::TestParamInfo<EngineCase>& info)
                          { return std::string (info.param.name); });
