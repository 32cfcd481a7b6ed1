// The plug-in's editor as a host sees it: the module's IPlugView on a real window, with the Korvathen
// test engine installed. The view takes the engine editor's size, follows the engine's size requests
// at the editor's next one-second tick (converted from the engine's physical pixels by the screen's
// DPI), ignores requests that convert to nothing or to the size it already has, applies the last
// request again after a reopening, and survives being opened and closed many times while the engine
// keeps asking for sizes from another thread.
#include "EditorView.h"
#include "InstalledProduct.h"
#include "MessagePump.h"
#include "Vst2Interface.h"
#include "Vst3Interfaces.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Size
{
    int width;
    int height;

    bool operator== (const Size& other) const { return width == other.width && height == other.height; }
};

std::ostream& operator<< (std::ostream& stream, const Size& size)
{
    return stream << size.width << " x " << size.height;
}

Size sizeOf (const Steinberg::ViewRect& rect)
{
    return { rect.getWidth(), rect.getHeight() };
}

Size clientSizeOf (HWND window)
{
    RECT rect {};
    GetClientRect (window, &rect);
    return { rect.right - rect.left, rect.bottom - rect.top };
}

/** A size as the editor takes it (logical pixels) and as the host sees it.

    The test host, like most current DAWs and like every program under Wine 8 by default, is
    per-monitor DPI aware. A host that says nothing about scaling gets JUCE's VST3 view scaled by its
    host window's DPI / 96 and sees the smallest physical rectangle around the editor: the engine's
    editor then shows at the size the engine means. A host that sets the view's content scale to 1
    sees the editor's own logical size. At 96 DPI both are the same. */
struct ViewSize
{
    Size logical;
    Size host;
};

/** What the editor must do at one screen DPI. Sizes the engine asks for are its own physical
    pixels; the editor divides them by DPI / 96 and truncates. The Korvathen test engine's editor
    starts at 880 x 560. */
struct DpiCase
{
    int dpi;
    ViewSize initial;                  ///< at opening: the engine editor's size, converted
    Size request;                      ///< a request that takes effect ...
    ViewSize applied;                  ///< ... as this size
    Size sameSizeRequest;              ///< converts to the initial size: nothing may happen
    std::vector<Size> ignoredRequests; ///< convert to below 1 x 1: nothing may happen
    Size reopenRequest;                ///< asked for while the view is closed ...
    ViewSize reopenApplied;            ///< ... and taken at the first tick after reopening
};

const DpiCase dpiCases[] = {
    { 96, { { 880, 560 }, { 880, 560 } },
      { 800, 600 }, { { 800, 600 }, { 800, 600 } },
      { 880, 560 }, { { 0, 600 }, { 800, -600 } },
      { 720, 500 }, { { 720, 500 }, { 720, 500 } } },
    { 120, { { 704, 448 }, { 880, 560 } },
      { 801, 601 }, { { 640, 480 }, { 800, 600 } },
      { 881, 561 }, { { 1, 1 }, { -801, 601 } },
      { 1000, 500 }, { { 800, 400 }, { 1000, 500 } } },
    { 144, { { 586, 373 }, { 879, 560 } },
      { 1000, 600 }, { { 666, 400 }, { 999, 600 } },
      { 879, 560 }, { { 1, 1 }, { 1000, 0 } },
      { 900, 601 }, { { 600, 400 }, { 900, 600 } } },
};

int screenDpi()
{
    const char* text = std::getenv ("PROJECT_SCREEN_DPI");
    return text != nullptr ? std::atoi (text) : 96;
}

const DpiCase* caseForScreen()
{
    for (const auto& entry : dpiCases)
        if (entry.dpi == screenDpi())
            return &entry;
    return nullptr;
}

// The editor polls once a second from its construction; a request is due within one tick, so two
// ticks and a margin bound the wait, and one tick and a margin make sure a tick has passed.
constexpr int dueWithinMilliseconds = 2500;
constexpr int oneTickMilliseconds = 1300;

/** The engine asking for ever other window sizes from a thread of its own, as an engine's editor
    might while the user drags its corner, until destroyed. */
class SizeRequester
{
public:
    SizeRequester (const TestEngineControlApi& engine, void* effect)
        : thread ([this, &engine, effect]
                  {
                      for (int i = 0; ! stop; ++i)
                      {
                          engine.callHost (effect, Vst2::audioMasterSizeWindow, 500 + (i * 7) % 400, 300 + (i * 3) % 300, 0.0f);
                          // About a display frame apart, as during a drag. NOTE: each request also makes
                          // the engine resize its own window on the message thread; much faster than that
                          // thread can follow, its queue would never drain.
                          Sleep (15);
                      }
                  })
    {
    }

    ~SizeRequester()
    {
        stop = true;
        thread.join();
    }

    SizeRequester (const SizeRequester&) = delete;
    SizeRequester& operator= (const SizeRequester&) = delete;

private:
    std::atomic<bool> stop { false };
    std::thread thread;
};

/** Windows of the calling thread, child windows included. */
int windowCountOfThisThread()
{
    struct Counter
    {
        static BOOL CALLBACK countChild (HWND, LPARAM count)
        {
            ++*reinterpret_cast<int*> (count);
            return TRUE;
        }

        static BOOL CALLBACK countTopLevel (HWND window, LPARAM count)
        {
            ++*reinterpret_cast<int*> (count);
            EnumChildWindows (window, countChild, count);
            return TRUE;
        }
    };

    int count = 0;
    EnumThreadWindows (GetCurrentThreadId(), Counter::countTopLevel, reinterpret_cast<LPARAM> (&count));
    return count;
}

/** Windows of the test engine's editor class anywhere in this process. */
int engineEditorWindowCount()
{
    struct Counter
    {
        static bool isEngineEditor (HWND window)
        {
            wchar_t name[64] {};
            GetClassNameW (window, name, 64);
            return std::wstring (name) == L"TestEngineEditorWindow";
        }

        static BOOL CALLBACK countChild (HWND window, LPARAM count)
        {
            if (isEngineEditor (window))
                ++*reinterpret_cast<int*> (count);
            return TRUE;
        }

        static BOOL CALLBACK countTopLevel (HWND window, LPARAM count)
        {
            DWORD process = 0;
            GetWindowThreadProcessId (window, &process);
            if (process == GetCurrentProcessId())
            {
                countChild (window, count);
                EnumChildWindows (window, countChild, count);
            }
            return TRUE;
        }
    };

    int count = 0;
    EnumWindows (Counter::countTopLevel, reinterpret_cast<LPARAM> (&count));
    return count;
}
} // namespace

/** The Korvathen product installed with its test engine, the module loaded as a DAW loads it. */
class PlugView : public testing::Test
{
protected:
    /** One plug-in instance, its engine instance and, while open, its view. */
    struct Plugin
    {
        std::unique_ptr<vst3host::PluginInstance> instance;
        void* effect = nullptr;
        std::unique_ptr<vst3host::EditorView> view;
    };

    ~PlugView() override
    {
        plugins.clear();
        product.module.reset();
        EXPECT_TRUE (product.capture.boxes().empty()) << product.capture.describe();
    }

    void SetUp() override
    {
        ASSERT_TRUE (product.control->isAvailable());
        ASSERT_TRUE (product.failure.empty()) << product.failure;
    }

    const TestEngineControlApi& engine() const { return product.control->api(); }

    /** A new plug-in instance; its engine instance is the newest live one. */
    Plugin& createPlugin()
    {
        std::string error;
        auto created = product.createInstance (error);
        EXPECT_NE (created.plugin, nullptr) << error;
        plugins.push_back (std::make_unique<Plugin> (Plugin { std::move (created.plugin), created.engineEffect, nullptr }));
        return *plugins.back();
    }

    /** How the host scales the view's content. */
    enum class HostScale
    {
        windowDpi, ///< says nothing, so JUCE's view takes its host window's DPI
        none       ///< tells the view a content scale of 1 right after opening it
    };

    /** Opens the plug-in's view; false (with a failure) when it cannot. */
    static bool openView (Plugin& plugin, HostScale scale = HostScale::windowDpi)
    {
        if (plugin.instance == nullptr)
            return false;
        std::string error;
        plugin.view = vst3host::EditorView::open (plugin.instance->controller(), error);
        EXPECT_NE (plugin.view, nullptr) << error;
        if (plugin.view == nullptr)
            return false;

        if (scale == HostScale::none)
        {
            auto scaleSupport = vst3host::queryInterface<Steinberg::IPlugViewContentScaleSupport> (
                plugin.view->view(), Steinberg::IPlugViewContentScaleSupport_iid);
            EXPECT_NE (scaleSupport, nullptr);
            if (scaleSupport == nullptr)
                return false;
            EXPECT_EQ (scaleSupport->setContentScaleFactor (1.0f), Steinberg::kResultTrue);
        }
        return true;
    }

    /** The engine asks its host for a window size, as its editor would. Unless it keeps its rectangle,
        the engine first takes the size as its own rectangle and resizes its window, as real engines do. */
    void engineAsksFor (const Plugin& plugin, Size size, bool keepsRect = false) const
    {
        engine().setOption (plugin.effect, TestEngineOptionSizeRequestKeepsRect, keepsRect ? 1 : 0);
        EXPECT_EQ (engine().callHost (plugin.effect, Vst2::audioMasterSizeWindow, size.width, size.height, 0.0f), 1)
            << "the host layer answers every size request with 1";
    }

    static std::vector<Size> frameRequests (const Plugin& plugin)
    {
        std::vector<Size> sizes;
        for (const auto& rect : plugin.view->frame().requests())
            sizes.push_back (sizeOf (rect));
        return sizes;
    }

    /** The JUCE window that holds the engine's editor window. */
    HWND engineWindowOf (const Plugin& plugin) const
    {
        return static_cast<HWND> (engine().editorWindow (plugin.effect));
    }

    InstalledProduct product { "Korvathen", {}, InstalledProduct::ModuleFile::built };
    std::vector<std::unique_ptr<Plugin>> plugins;
};

TEST_F (PlugView, FollowsTheEngineSizeRequestsConvertedByTheScreenDpi)
{
    const auto* expected = caseForScreen();
    ASSERT_NE (expected, nullptr) << "no expectations for " << screenDpi() << " DPI";

    // Every case gets an instance of its own, so that one wait for a tick covers them all.
    auto& resizing = createPlugin();
    auto& resizingUnscaled = createPlugin();
    auto& silent = createPlugin();
    auto& unchanged = createPlugin();
    std::vector<Plugin*> ignoring;
    for (size_t i = 0; i < expected->ignoredRequests.size(); ++i)
        ignoring.push_back (&createPlugin());

    std::vector<Plugin*> all { &resizing, &resizingUnscaled, &silent, &unchanged };
    all.insert (all.end(), ignoring.begin(), ignoring.end());
    for (auto* plugin : all)
    {
        ASSERT_TRUE (openView (*plugin, plugin == &resizingUnscaled ? HostScale::none : HostScale::windowDpi));
        // NOTE: JUCE 7.0.5's view rescales the editor from its own rounded bounds when the content
        // scale changes after attaching, which can add a pixel; so the opening size is only
        // checked where the scale stays.
        if (plugin == &resizingUnscaled)
            continue;
        EXPECT_EQ (sizeOf (plugin->view->size()), expected->initial.host) << "the view takes the engine editor's size";
        EXPECT_EQ (clientSizeOf (plugin->view->window().handle()), expected->initial.host);
    }

    vst3host::MessagePump::run (100);
    for (auto* plugin : all)
        plugin->view->frame().clearRequests();

    // Of two requests between ticks only the last counts. The others ask without changing their own
    // rectangle, so only the editor's poll could react to them.
    for (auto* plugin : { &resizing, &resizingUnscaled })
    {
        engineAsksFor (*plugin, { 640, 400 });
        engineAsksFor (*plugin, expected->request);
    }
    engineAsksFor (unchanged, expected->sameSizeRequest, true);
    for (size_t i = 0; i < ignoring.size(); ++i)
        engineAsksFor (*ignoring[i], expected->ignoredRequests[i], true);

    const auto asked = GetTickCount64();
    EXPECT_TRUE (vst3host::MessagePump::runUntil (
        [&] { return resizing.view->frame().requestCount() > 0 && resizingUnscaled.view->frame().requestCount() > 0; },
        dueWithinMilliseconds))
        << "the host is asked for the new size within about two ticks";
    const auto waited = static_cast<int> (GetTickCount64() - asked);
    vst3host::MessagePump::run (std::max (0, oneTickMilliseconds - waited));

    for (auto* plugin : { &resizing, &resizingUnscaled })
    {
        SCOPED_TRACE (plugin == &resizing ? "host at its window's DPI" : "host at content scale 1");
        const auto& applied = plugin == &resizing ? expected->applied.host : expected->applied.logical;
        EXPECT_EQ (frameRequests (*plugin), std::vector<Size> { applied })
            << "one resize of the host's view, to the converted size of the last request";
        EXPECT_EQ (sizeOf (plugin->view->size()), applied);
        EXPECT_EQ (clientSizeOf (plugin->view->window().handle()), applied);

        const auto engineWindow = engineWindowOf (*plugin);
        ASSERT_NE (engineWindow, nullptr);
        EXPECT_EQ (clientSizeOf (engineWindow), expected->request) << "the engine sized its own window itself";
        EXPECT_TRUE (vst3host::MessagePump::runUntil ([&] { return clientSizeOf (GetParent (engineWindow)) == applied; }, 500))
            << "the JUCE window around the engine's window follows; it is " << clientSizeOf (GetParent (engineWindow));
    }

    for (auto* plugin : { &silent, &unchanged })
    {
        SCOPED_TRACE (plugin == &silent ? "no request" : "a request of the same size");
        EXPECT_EQ (frameRequests (*plugin), std::vector<Size> {}) << "no resize when the size stays";
        EXPECT_EQ (sizeOf (plugin->view->size()), expected->initial.host);
    }
    for (size_t i = 0; i < ignoring.size(); ++i)
    {
        SCOPED_TRACE (testing::Message() << "request of " << expected->ignoredRequests[i]);
        EXPECT_EQ (frameRequests (*ignoring[i]), std::vector<Size> {});
        EXPECT_EQ (sizeOf (ignoring[i]->view->size()), expected->initial.host);
    }

    // The request outlives the editor: the next one starts at the engine editor's size and takes the
    // last request at its first tick.
    silent.view.reset();
    engineAsksFor (silent, expected->reopenRequest, true);
    ASSERT_TRUE (openView (silent));
    EXPECT_EQ (sizeOf (silent.view->size()), expected->initial.host);
    vst3host::MessagePump::run (100);
    silent.view->frame().clearRequests();
    EXPECT_TRUE (vst3host::MessagePump::runUntil ([&] { return silent.view->frame().requestCount() > 0; },
                                                  dueWithinMilliseconds));
    EXPECT_EQ (frameRequests (silent), std::vector<Size> { expected->reopenApplied.host });
    EXPECT_EQ (sizeOf (silent.view->size()), expected->reopenApplied.host);
}

TEST_F (PlugView, OpensAndClosesFiftyTimesWhileTheEngineAsksForSizes)
{
    if (screenDpi() != 96)
        GTEST_SKIP() << "opening and closing do not depend on the DPI; run at 96 DPI only";

    auto& plugin = createPlugin();
    ASSERT_NE (plugin.instance, nullptr);
    const auto serial = engine().instanceSerial (plugin.effect);

    // The first opening creates JUCE's shared windows of the module, which stay; count after it.
    ASSERT_TRUE (openView (plugin));
    plugin.view.reset();
    vst3host::MessagePump::run (50);
    const auto windowsBefore = windowCountOfThisThread();
    const auto firstSequence = product.control->lastSequence();

    constexpr int openings = 50;
    {
        const SizeRequester requester (engine(), plugin.effect);

        for (int i = 0; i < openings; ++i)
        {
            SCOPED_TRACE (testing::Message() << "opening " << i + 1);
            ASSERT_TRUE (openView (plugin));
            EXPECT_GT (plugin.view->size().getWidth(), 0);
            EXPECT_EQ (engineEditorWindowCount(), 1);
            if (i == 0)
            {
                EXPECT_GT (windowCountOfThisThread(), windowsBefore);
            }

            // Twice the view stays open until a tick has applied a request, so that the poll also
            // runs among the requests and right before a closing.
            if (i == openings / 2 || i == openings - 1)
            {
                plugin.view->frame().clearRequests();
                EXPECT_TRUE (vst3host::MessagePump::runUntil ([&] { return plugin.view->frame().requestCount() > 0; },
                                                              dueWithinMilliseconds));
            }
            else
            {
                vst3host::MessagePump::run (10 + (i % 4) * 5);
            }

            plugin.view.reset();
            EXPECT_EQ (engineWindowOf (plugin), nullptr) << "closing the view closes the engine's editor";
        }
    }
    vst3host::MessagePump::run (50);

    // NOTE: JUCE's leak detector counts only in debug builds (JUCE_CHECK_MEMORY_LEAKS follows
    // JUCE_DEBUG) and reports when the module unloads; in the Release build it is compiled out. What an
    // opening leaves behind shows here instead: windows, engine editors, unpaired editor calls.
    EXPECT_EQ (engineEditorWindowCount(), 0);
    EXPECT_EQ (windowCountOfThisThread(), windowsBefore) << "every window an opening made is gone again";
    EXPECT_EQ (engine().instanceCount(), 1);

    // Each opening opened the engine's editor once and each closing closed it once, in turn.
    std::vector<int> editorCalls;
    for (const auto& entry : product.control->entriesOfKind (serial, TestEngineLogDispatcher, firstSequence))
        if (entry.opcode == Vst2::effEditOpen || entry.opcode == Vst2::effEditClose)
            editorCalls.push_back (entry.opcode);
    std::vector<int> expectedCalls;
    for (int i = 0; i < openings; ++i)
    {
        expectedCalls.push_back (Vst2::effEditOpen);
        expectedCalls.push_back (Vst2::effEditClose);
    }
    EXPECT_EQ (editorCalls, expectedCalls);
}
