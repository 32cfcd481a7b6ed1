// The plug-in's editor as a host sees it: the module's IPlugView on a real window, with a test engine
// installed. The view takes the engine editor's size, follows the engine's size requests at the
// editor's next one-second tick (the host's window gets the engine's physical size, the editor the
// logical pixels that hold it), ignores requests that come to nothing or to the size it already has,
// applies the last request again after a reopening, and survives being opened and closed many times
// while the engine keeps asking for sizes from another thread. For an engine that JUCE's VST2 window
// never checks for its size, the poll alone resizes the window around the engine's editor.
#include "EditorView.h"
#include "InstalledPlugView.h"
#include "MessagePump.h"
#include "Vst2Interface.h"
#include "Vst3Interfaces.h"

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

/** What the editor must do at one screen DPI. Sizes the engine asks for are its own physical pixels,
    and the host's window gets exactly them, whether the host says nothing about scaling (JUCE's VST3
    view then scales the editor by its host window's DPI / 96; the test host, like most current DAWs
    and like every program under Wine 8, is per-monitor DPI aware) or sets the view's content scale to
    1: the editor takes as many logical pixels as hold them at its scale. Requests that come to less
    than one logical pixel are ignored. */
struct DpiCase
{
    int dpi;
    Size request;                      ///< a request that takes effect
    std::vector<Size> ignoredRequests; ///< below 1 x 1 logical pixels: nothing may happen
    Size reopenRequest;                ///< asked for while the view is closed, taken at the first tick after reopening
};

/** The Korvathen test engine's editor size at opening. */
constexpr Size initialSize { 880, 560 };

const DpiCase dpiCases[] = {
    { 96, { 800, 600 }, { { 0, 600 }, { 800, -600 } }, { 720, 500 } },
    { 120, { 801, 601 }, { { 1, 1 }, { -801, 601 } }, { 1000, 500 } },
    { 144, { 1000, 600 }, { { 1, 1 }, { 1000, 0 } }, { 900, 601 } },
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

/** The module's view on a host window, with a test engine installed. */
class ViewOfInstalledEngine : public InstalledPlugView<>
{
protected:
    explicit ViewOfInstalledEngine (const char* engineFile) : InstalledPlugView (engineFile) {}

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

        if (scale == HostScale::none && !plugin.view->setContentScale (1.0f))
        {
            ADD_FAILURE() << "the view takes no content scale";
            return false;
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
};

/** With its own test engine, whose window JUCE's VST2 window also checks for its size. */
class PlugView : public ViewOfInstalledEngine
{
protected:
    PlugView() : ViewOfInstalledEngine ("KorvathenX64.dll") {}
};

TEST_F (PlugView, FollowsTheEngineSizeRequests)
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
        EXPECT_EQ (sizeOf (plugin->view->size()), initialSize) << "the view takes the engine editor's size";
        EXPECT_EQ (clientSizeOf (plugin->view->window().handle()), initialSize);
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
    engineAsksFor (unchanged, initialSize, true);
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
        const auto& applied = expected->request;
        EXPECT_EQ (frameRequests (*plugin), std::vector<Size> { applied })
            << "one resize of the host's view, to the converted size of the last request";
        EXPECT_EQ (sizeOf (plugin->view->size()), applied);
        EXPECT_EQ (clientSizeOf (plugin->view->window().handle()), applied);

        const auto engineWindow = engineWindowOf (*plugin);
        ASSERT_NE (engineWindow, nullptr);
        EXPECT_EQ (clientSizeOf (engineWindow), expected->request) << "the engine sized its own window itself";
        // The logical pixels that hold the engine's window can come to a pixel more.
        EXPECT_TRUE (vst3host::MessagePump::runUntil (
            [&]
            {
                const auto around = clientSizeOf (GetParent (engineWindow));
                return around.width >= applied.width && around.width <= applied.width + 1 &&
                       around.height >= applied.height && around.height <= applied.height + 1;
            },
            500))
            << "the JUCE window around the engine's window follows; it is " << clientSizeOf (GetParent (engineWindow));
    }

    for (auto* plugin : { &silent, &unchanged })
    {
        SCOPED_TRACE (plugin == &silent ? "no request" : "a request of the same size");
        EXPECT_EQ (frameRequests (*plugin), std::vector<Size> {}) << "no resize when the size stays";
        EXPECT_EQ (sizeOf (plugin->view->size()), initialSize);
    }
    for (size_t i = 0; i < ignoring.size(); ++i)
    {
        SCOPED_TRACE (testing::Message() << "request of " << expected->ignoredRequests[i]);
        EXPECT_EQ (frameRequests (*ignoring[i]), std::vector<Size> {});
        EXPECT_EQ (sizeOf (ignoring[i]->view->size()), initialSize);
    }

    // The request outlives the editor: the next one starts at the engine editor's size and takes the
    // last request at its first tick.
    silent.view.reset();
    engineAsksFor (silent, expected->reopenRequest, true);
    ASSERT_TRUE (openView (silent));
    EXPECT_EQ (sizeOf (silent.view->size()), initialSize);
    vst3host::MessagePump::run (100);
    silent.view->frame().clearRequests();
    EXPECT_TRUE (vst3host::MessagePump::runUntil ([&] { return silent.view->frame().requestCount() > 0; },
                                                  dueWithinMilliseconds));
    EXPECT_EQ (frameRequests (silent), std::vector<Size> { expected->reopenRequest });
    EXPECT_EQ (sizeOf (silent.view->size()), expected->reopenRequest);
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

/** With the Mirrowfane test engine, which answers "supportsViewDpiScaling", so JUCE's VST2 window never
    checks the engine window's size itself and only the editor's poll sizes it. */
class DpiAwareEnginePlugView : public ViewOfInstalledEngine
{
protected:
    DpiAwareEnginePlugView() : ViewOfInstalledEngine ("MirrowfaneX64.dll") {}

    /** Waits for the editor's poll to give the host's frame a new size. */
    static bool frameResizedWithinTwoTicks (const Plugin& plugin)
    {
        return vst3host::MessagePump::runUntil ([&] { return plugin.view->frame().requestCount() > 0; },
                                                dueWithinMilliseconds);
    }
};

TEST_F (DpiAwareEnginePlugView, SizeRequestResizesTheWindowAroundTheEngineEditor)
{
    auto& plugin = createPlugin();
    ASSERT_TRUE (openView (plugin));
    vst3host::MessagePump::run (100);
    plugin.view->frame().clearRequests();

    const Size request { 700, 500 };
    engineAsksFor (plugin, request);
    ASSERT_TRUE (frameResizedWithinTwoTicks (plugin));

    const auto engineWindow = engineWindowOf (plugin);
    ASSERT_NE (engineWindow, nullptr);
    ASSERT_EQ (clientSizeOf (engineWindow), request) << "the engine sized its own window itself";
    // Nothing else resizes JUCE's window for this engine: were the poll to leave it out, it would keep
    // its opening size and cut the engine's editor off.
    EXPECT_TRUE (vst3host::MessagePump::runUntil (
        [&]
        {
            const auto around = clientSizeOf (GetParent (engineWindow));
            return around.width >= request.width && around.height >= request.height;
        },
        500))
        << "the JUCE window around the engine's window is " << clientSizeOf (GetParent (engineWindow));
}

TEST_F (DpiAwareEnginePlugView, RequestOfTheSizeLastAppliedChangesNothing)
{
    auto& plugin = createPlugin();
    ASSERT_TRUE (openView (plugin));
    vst3host::MessagePump::run (100);
    const Size request { 700, 500 };
    engineAsksFor (plugin, request);
    plugin.view->frame().clearRequests();
    ASSERT_TRUE (frameResizedWithinTwoTicks (plugin));
    vst3host::MessagePump::run (100);

    // The host gives the view a size of its own; JUCE's view passes it on to the editor, whose
    // children keep theirs.
    const auto engineWindow = engineWindowOf (plugin);
    ASSERT_NE (engineWindow, nullptr);
    const auto windowAround = clientSizeOf (GetParent (engineWindow));
    const Size hostSize { 650, 450 };
    plugin.view->window().setClientSize (hostSize.width, hostSize.height);
    Steinberg::ViewRect hostRect (0, 0, hostSize.width, hostSize.height);
    ASSERT_EQ (plugin.view->view()->onSize (&hostRect), Steinberg::kResultTrue);
    vst3host::MessagePump::run (100);
    const auto sizeAfterTheHostsResize = sizeOf (plugin.view->size());
    ASSERT_FALSE (sizeAfterTheHostsResize == request);
    plugin.view->frame().clearRequests();

    // The engine asks again for the size it has; the poll has nothing to apply.
    engineAsksFor (plugin, request);
    const auto asked = GetTickCount64();
    vst3host::MessagePump::run (dueWithinMilliseconds);
    ASSERT_GE (GetTickCount64() - asked, static_cast<ULONGLONG> (dueWithinMilliseconds));

    EXPECT_EQ (frameRequests (plugin), std::vector<Size> {}) << "the editor was resized again";
    EXPECT_EQ (sizeOf (plugin.view->size()), sizeAfterTheHostsResize);
    EXPECT_EQ (clientSizeOf (GetParent (engineWindow)), windowAround) << "the engine's window was resized again";
}
