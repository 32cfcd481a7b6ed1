// Mouse-wheel messages and the module's Windows hooks, as a host's UI thread meets them with the
// module's IPlugView open on a real window (the Korvathen test engine installed).
//
// JUCE's VST3 view installs a WH_MOUSE and a WH_GETMESSAGE thread hook when the module's first view is
// created and removes them when the last one goes. Thread hooks run most recent first, so a test hook
// installed before the first view is called after JUCE's (it stands for "the next hook"), and one
// installed after the view is called before JUCE's; from inside that one, CallNextHookEx hands any
// code, message and event description to JUCE's mouse hook.
//
// Routing: Wine 8 delivers WM_MOUSEWHEEL from real input (SendInput) to the window under the cursor,
// whichever window has the keyboard focus (tried: focus on the host window, JUCE's window or the
// engine's window, cursor over the engine's window: the engine's window gets it; cursor over no window
// of the process: none of them does). That is also what Windows 10 does with its default "scroll
// inactive windows" setting; older Windows sent it to the focus window. The tests put the cursor over
// the engine's window and the focus on it too, so that either routing has the engine's window as the
// target, and feed the wheel as real input, so that the hooks see it as they see a user's wheel.
#include "EditorView.h"
#include "InstalledPlugView.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
/** A message as this thread's message loop took it off the queue, after every WH_GETMESSAGE hook. */
struct Retrieved
{
    HWND window;
    UINT message;
    WPARAM wParam;
};

/** Runs this thread's message loop as a host's UI thread does, recording the messages of interest,
    until done answers true or the time is up; returns done's last answer. */
bool pumpRecording (std::vector<Retrieved>& retrieved, const std::function<bool()>& done, int timeoutMilliseconds)
{
    const auto start = GetTickCount64();
    for (;;)
    {
        MSG message {};
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            if (message.message == WM_MOUSEWHEEL || message.message == WM_MOUSEHWHEEL || message.message == WM_KEYDOWN
                || message.message == WM_KEYUP || message.message == WM_USER)
                retrieved.push_back ({ message.hwnd, message.message, message.wParam });
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }
        if (done())
            return true;
        if (GetTickCount64() - start >= static_cast<ULONGLONG> (timeoutMilliseconds))
            return done();
        MsgWaitForMultipleObjects (0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void pumpFor (int milliseconds)
{
    std::vector<Retrieved> ignored;
    pumpRecording (ignored, [] { return false; }, milliseconds);
}

POINT centreOf (HWND window)
{
    RECT rect {};
    GetWindowRect (window, &rect);
    return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
}

/** Real mouse input, as a user's hand would make it: the system moves the cursor and queues the
    messages for the window under it. Starts a pixel away, so that there is always a move. */
void moveMouseTo (POINT point)
{
    SetCursorPos (point.x + 1, point.y);
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (point.x * 65535) / (GetSystemMetrics (SM_CXSCREEN) - 1);
    input.mi.dy = (point.y * 65535) / (GetSystemMetrics (SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput (1, &input, sizeof (input));
}

void turnWheel (int delta)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = static_cast<DWORD> (delta);
    SendInput (1, &input, sizeof (input));
}

void pressKey (WORD key)
{
    INPUT inputs[2] {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = key;
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput (2, inputs, sizeof (INPUT));
}

/** Under Wine, ntdll exports wine_get_version. */
bool runsUnderWine()
{
    const auto ntdll = GetModuleHandleW (L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress (ntdll, "wine_get_version") != nullptr;
}

/** What a test's own thread hooks saw, and what they answer. */
namespace testHooks
{
/** One call that reached a hook procedure. */
struct Call
{
    int code;
    WPARAM wParam;
    LPARAM lParam;
};

/** The innermost mouse hook, standing for "the next hook" behind JUCE's: records every call, and
    answers probeResult for the event description probe points to (everything else goes on). */
std::vector<Call> innerMouseCalls;
const MOUSEHOOKSTRUCTEX* probe = nullptr;
LRESULT probeResult = 0;

/** Run by the outer mouse hook at its next call, from inside it. */
std::function<void()> outerTask;

LRESULT CALLBACK innerMouse (int code, WPARAM wParam, LPARAM lParam)
{
    innerMouseCalls.push_back ({ code, wParam, lParam });
    if (probe != nullptr && lParam == reinterpret_cast<LPARAM> (probe))
        return probeResult;
    return CallNextHookEx (nullptr, code, wParam, lParam);
}

/** The innermost WH_GETMESSAGE hook: hands everything on; it shows in Wine's hook trace. */
LRESULT CALLBACK innerMessage (int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx (nullptr, code, wParam, lParam);
}

LRESULT CALLBACK outerMouse (int code, WPARAM wParam, LPARAM lParam)
{
    if (auto task = std::exchange (outerTask, nullptr))
        task();
    return CallNextHookEx (nullptr, code, wParam, lParam);
}

/** A thread hook of this thread for one test. */
class Scoped
{
public:
    Scoped (int type, HOOKPROC procedure) : hook (SetWindowsHookExW (type, procedure, nullptr, GetCurrentThreadId())) {}
    ~Scoped()
    {
        if (hook != nullptr)
            UnhookWindowsHookEx (hook);
    }
    Scoped (const Scoped&) = delete;
    Scoped& operator= (const Scoped&) = delete;

    bool ok() const { return hook != nullptr; }

private:
    HHOOK hook;
};

void reset()
{
    innerMouseCalls.clear();
    probe = nullptr;
    probeResult = 0;
    outerTask = nullptr;
}
} // namespace testHooks
} // namespace

/** The Korvathen product installed with its test engine, the module loaded as a DAW loads it, and
    test hooks of this thread installed before any view of the module exists. */
class MouseWheel : public InstalledPlugView<>
{
protected:
    MouseWheel() : InstalledPlugView ({}) { testHooks::reset(); }

    ~MouseWheel() override
    {
        // The views (and with them the module's own hooks) go before the test hooks.
        plugins.clear();
        testHooks::reset();
    }

    void SetUp() override
    {
        InstalledPlugView::SetUp();
        ASSERT_TRUE (innerMouseHook.ok());
        ASSERT_TRUE (innerMessageHook.ok());
    }

    /** A plug-in instance with its view open; view stays null (with a failure) when that fails. */
    Plugin& openPlugin()
    {
        auto& plugin = createPlugin();
        if (plugin.instance != nullptr)
        {
            std::string error;
            plugin.view = vst3host::EditorView::open (plugin.instance->controller(), error);
            EXPECT_NE (plugin.view, nullptr) << error;
        }
        return plugin;
    }

    /** The engine editor window's wheel messages, as its window procedure received them. */
    std::vector<TestEngineLogEntry> wheelMessagesOfEngine (uint64_t afterSequence) const
    {
        auto entries = product.control->entriesOfKind (0, TestEngineLogEditorMouse, afterSequence);
        entries.erase (std::remove_if (entries.begin(), entries.end(),
                                       [] (const TestEngineLogEntry& entry) { return entry.opcode != WM_MOUSEWHEEL; }),
                       entries.end());
        return entries;
    }

    // After the message-box capture's hooks (the product's, made first), so that these are called
    // before them; the module's own hooks come only with its first view.
    testHooks::Scoped innerMouseHook { WH_MOUSE, testHooks::innerMouse };
    testHooks::Scoped innerMessageHook { WH_GETMESSAGE, testHooks::innerMessage };
};

TEST_F (MouseWheel, HookHandsEveryEventOnUnchangedAndAnswersWhatTheNextHookAnswers)
{
    auto& plugin = openPlugin();
    ASSERT_NE (plugin.view, nullptr);
    const auto engineWindow = engineWindowOf (plugin);
    ASSERT_NE (engineWindow, nullptr);
    const testHooks::Scoped outerMouseHook (WH_MOUSE, testHooks::outerMouse);
    ASSERT_TRUE (outerMouseHook.ok());

    // A wheel event over the engine's editor, which JUCE's original hook re-posted to the JUCE window
    // under the cursor and swallowed.
    MOUSEHOOKSTRUCTEX event {};
    event.pt = centreOf (engineWindow);
    event.hwnd = engineWindow;
    event.wHitTestCode = HTCLIENT;
    event.mouseData = static_cast<DWORD> (WHEEL_DELTA) << 16;
    const auto original = event;

    // NOTE: Wine 8 carries a hook's result back through 32 bits, so the results stay within them.
    struct Probe
    {
        int code;
        WPARAM message;
        LRESULT nextResult;
    };
    const Probe probes[] = {
        { HC_ACTION, WM_MOUSEWHEEL, 0 },
        { HC_ACTION, WM_MOUSEWHEEL, 1 },
        { HC_NOREMOVE, WM_MOUSEWHEEL, 0x7fffffff },
        { HC_ACTION, WM_MOUSEHWHEEL, 42 },
        { HC_ACTION, WM_MOUSEMOVE, 1 },
        { HC_ACTION, WM_LBUTTONDOWN, -1 },
        { -1, WM_MOUSEWHEEL, 7 },
        { -5, WM_RBUTTONUP, 0 },
    };

    std::vector<LRESULT> results;
    std::vector<std::vector<testHooks::Call>> arrived;
    testHooks::probe = &event;
    testHooks::outerTask = [&]
    {
        for (const auto& probe : probes)
        {
            testHooks::innerMouseCalls.clear();
            testHooks::probeResult = probe.nextResult;
            results.push_back (CallNextHookEx (nullptr, probe.code, probe.message, reinterpret_cast<LPARAM> (&event)));
            arrived.push_back (testHooks::innerMouseCalls);
        }
    };

    // Any mouse message of this thread runs the outer hook, which then probes from inside the chain.
    std::vector<Retrieved> retrieved;
    SetForegroundWindow (plugin.view->window().handle());
    pumpFor (50);
    moveMouseTo (centreOf (plugin.view->window().handle()));
    ASSERT_TRUE (pumpRecording (retrieved, [&] { return results.size() == std::size (probes); }, 2000))
        << "no mouse message reached this thread's hooks";
    pumpRecording (retrieved, [] { return false; }, 100);

    for (size_t i = 0; i < std::size (probes); ++i)
    {
        const auto& probe = probes[i];
        SCOPED_TRACE (testing::Message() << "code " << probe.code << ", message 0x" << std::hex << probe.message);
        EXPECT_EQ (results[i], probe.nextResult) << "the hook answers exactly what the next hook answered";
        ASSERT_EQ (arrived[i].size(), 1u) << "the event reaches the next hook once";
        EXPECT_EQ (arrived[i][0].code, probe.code);
        EXPECT_EQ (arrived[i][0].wParam, probe.message);
        EXPECT_EQ (arrived[i][0].lParam, reinterpret_cast<LPARAM> (&event)) << "the same description, not a copy";
    }
    EXPECT_EQ (std::memcmp (&event, &original, sizeof (event)), 0) << "the description is left as it was";
    for (const auto& message : retrieved)
        EXPECT_NE (message.message, static_cast<UINT> (WM_MOUSEWHEEL)) << "a wheel message was posted to " << message.window;
}

TEST_F (MouseWheel, WheelOverTheEngineEditorReachesTheEngineWindowOnly)
{
    auto& plugin = openPlugin();
    ASSERT_NE (plugin.view, nullptr);
    const auto engineWindow = engineWindowOf (plugin);
    ASSERT_NE (engineWindow, nullptr);

    SetForegroundWindow (plugin.view->window().handle());
    SetFocus (engineWindow);
    moveMouseTo (centreOf (engineWindow));
    pumpFor (100);
    const auto before = product.control->lastSequence();

    std::vector<Retrieved> retrieved;
    turnWheel (WHEEL_DELTA);
    turnWheel (-2 * WHEEL_DELTA);
    EXPECT_TRUE (pumpRecording (retrieved, [&] { return wheelMessagesOfEngine (before).size() >= 2; }, 2000));
    pumpRecording (retrieved, [] { return false; }, 100);

    const auto received = wheelMessagesOfEngine (before);
    ASSERT_EQ (received.size(), 2u) << "the engine's window gets each wheel message once";
    EXPECT_EQ (GET_WHEEL_DELTA_WPARAM (static_cast<WPARAM> (received[0].value)), WHEEL_DELTA);
    EXPECT_EQ (GET_WHEEL_DELTA_WPARAM (static_cast<WPARAM> (received[1].value)), -2 * WHEEL_DELTA);

    // A wheel message the engine leaves alone goes on to its parent through DefWindowProc, as on
    // Windows; that is sent, not queued, so what the loop takes off the queue is exactly what the
    // system delivered and what a hook may have posted.
    size_t wheelMessages = 0;
    for (const auto& message : retrieved)
    {
        if (message.message != WM_MOUSEWHEEL)
            continue;
        ++wheelMessages;
        EXPECT_EQ (message.window, engineWindow) << "a wheel message for another window";
    }
    EXPECT_EQ (wheelMessages, 2u);

    // Both wheel messages passed the whole hook chain down to the innermost hook.
    size_t hookedWheels = 0;
    for (const auto& call : testHooks::innerMouseCalls)
        if (call.code == HC_ACTION && call.wParam == WM_MOUSEWHEEL)
            ++hookedWheels;
    EXPECT_EQ (hookedWheels, 2u);
}

// NOTE: JUCE's keyboard hook offers a key to JUCE only while a JUCE component has the keyboard focus,
// and no component of this editor takes it (nothing in the view, the editor or JUCE's engine window
// wants keyboard focus), so here the hook hands every key on; a key for a focused JUCE component
// cannot be arranged from outside the module. What is left to see is that key messages for JUCE's
// window and for the engine's window reach them unchanged while both hooks are installed.
TEST_F (MouseWheel, KeyMessagesStillReachTheWindowWithTheFocus)
{
    auto& plugin = openPlugin();
    ASSERT_NE (plugin.view, nullptr);
    const auto engineWindow = engineWindowOf (plugin);
    ASSERT_NE (engineWindow, nullptr);
    const auto juceWindow = plugin.view->window().firstChild();
    ASSERT_NE (juceWindow, nullptr);
    SetForegroundWindow (plugin.view->window().handle());

    for (const auto target : { juceWindow, engineWindow })
    {
        SCOPED_TRACE (target == juceWindow ? "JUCE's window" : "the engine's window");
        SetFocus (target);
        pumpFor (50);
        ASSERT_EQ (GetFocus(), target);

        std::vector<Retrieved> retrieved;
        const auto hasKeyUp = [&]
        {
            return std::any_of (retrieved.begin(), retrieved.end(), [] (const Retrieved& m) { return m.message == WM_KEYUP; });
        };
        pressKey ('K');
        EXPECT_TRUE (pumpRecording (retrieved, hasKeyUp, 2000));

        // JUCE's window posts the keys it does not use on to the host's window, so only the messages
        // for the target itself are counted here.
        std::vector<UINT> messages;
        for (const auto& message : retrieved)
        {
            EXPECT_NE (message.message, static_cast<UINT> (WM_USER)) << "a key blanked by a hook, for " << message.window;
            if (message.window != target)
                continue;
            messages.push_back (message.message);
            EXPECT_EQ (message.wParam, static_cast<WPARAM> ('K'));
        }
        EXPECT_EQ (messages, (std::vector<UINT> { WM_KEYDOWN, WM_KEYUP })) << "not blanked to WM_USER, not lost";
    }
}

namespace
{
/** Markers the traced child writes among Wine's hook trace. */
constexpr const char* markerPrefix = "@@ ";

/** Writes a marker line into Wine's debug output, in order with its trace lines. */
void writeMarker (const std::string& text)
{
    using DebugOutput = int (__cdecl*) (const char*);
    static const auto output = reinterpret_cast<DebugOutput> (
        reinterpret_cast<void*> (GetProcAddress (GetModuleHandleW (L"ntdll.dll"), "__wine_dbg_output")));
    if (output != nullptr)
        output ((markerPrefix + text + "\n").c_str());
}

/** Real input for this thread's hooks: two cursor moves over window, and a posted message. */
void stimulate (HWND window)
{
    const auto centre = centreOf (window);
    moveMouseTo ({ centre.x - 10, centre.y });
    moveMouseTo ({ centre.x + 10, centre.y });
    PostMessageW (window, WM_NULL, 0, 0);
    pumpFor (200);
}
} // namespace

// Run only as the child of MouseHooks.AreInstalledOnceAndStayWhileAnyViewIsOpen, under Wine's hook trace.
TEST_F (MouseWheel, DISABLED_TracedHookLifetime)
{
    // A window of this thread that outlives both views, for the input that shows the hooks at work.
    const vst3host::HostWindow stimulusWindow (300, 200, L"stimulus");
    ASSERT_NE (stimulusWindow.handle(), nullptr);
    const auto* base = reinterpret_cast<const char*> (product.module->handle());
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*> (
        base + reinterpret_cast<const IMAGE_DOS_HEADER*> (base)->e_lfanew);
    char range[64];
    std::snprintf (range, sizeof (range), "module %llx %llx", static_cast<unsigned long long> (reinterpret_cast<uintptr_t> (base)),
                   static_cast<unsigned long long> (reinterpret_cast<uintptr_t> (base) + headers->OptionalHeader.SizeOfImage));
    writeMarker (range);

    writeMarker ("open first");
    auto& first = openPlugin();
    ASSERT_NE (first.view, nullptr);
    writeMarker ("open second");
    auto& second = openPlugin();
    ASSERT_NE (second.view, nullptr);

    // What HookHandsEveryEventOnUnchangedAndAnswersWhatTheNextHookAnswers relies on: from a hook
    // installed after the views, the next hook is JUCE's.
    const testHooks::Scoped outerMouseHook (WH_MOUSE, testHooks::outerMouse);
    MOUSEHOOKSTRUCTEX event {};
    bool probed = false;
    testHooks::outerTask = [&]
    {
        writeMarker ("probe");
        CallNextHookEx (nullptr, -7, WM_MOUSEWHEEL, reinterpret_cast<LPARAM> (&event));
        writeMarker ("probed");
        probed = true;
    };
    SetForegroundWindow (second.view->window().handle());
    pumpFor (50);
    moveMouseTo (centreOf (stimulusWindow.handle()));
    std::vector<Retrieved> ignored;
    ASSERT_TRUE (pumpRecording (ignored, [&] { return probed; }, 2000));

    writeMarker ("both open");
    stimulate (stimulusWindow.handle());
    first.view.reset();
    writeMarker ("first closed");
    stimulate (stimulusWindow.handle());
    second.view.reset();
    writeMarker ("both closed");
    stimulate (stimulusWindow.handle());
    writeMarker ("end");
}

namespace
{
/** Wine's hook trace of one child run, cut into the sections between the child's markers. */
class HookTrace
{
public:
    explicit HookTrace (const std::string& path)
    {
        std::ifstream file (path);
        std::string line;
        std::string section = "start";
        while (std::getline (file, line))
        {
            const auto marker = line.find (markerPrefix);
            if (marker != std::string::npos)
            {
                section = line.substr (marker + std::strlen (markerPrefix));
                order.push_back (section);
                continue;
            }
            sections[section].push_back (lower (line));
        }
    }

    /** Section names in order: the marker texts. */
    std::vector<std::string> order;

    /** The trace lines after the marker text, lower case. */
    std::vector<std::string> lines (const std::string& section) const
    {
        const auto found = sections.find (section);
        return found != sections.end() ? found->second : std::vector<std::string> {};
    }

    static std::string lower (std::string text)
    {
        std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
        return text;
    }

private:
    std::map<std::string, std::vector<std::string>> sections;
};

/** "calling hook <proc> <type> code <code> ..." lines of hook procedures of the given module file name
    (lower case), or of the test program's own hooks when moduleName is empty. */
std::vector<std::string> hookCalls (const std::vector<std::string>& lines, const std::string& type, const std::string& moduleName)
{
    std::vector<std::string> calls;
    for (const auto& line : lines)
    {
        if (line.find ("calling hook") == std::string::npos || line.find (" " + type + " ") == std::string::npos)
            continue;
        const bool ours = line.find ("module l\"\"") != std::string::npos;
        if (moduleName.empty() ? ours : (! ours && line.find (moduleName) != std::string::npos))
            calls.push_back (line);
    }
    return calls;
}

/** Line numbers of "NtUserSetWindowsHookEx <type> 0x<proc> ..." lines whose procedure lies in
    [begin, end): the installations of hooks of that module. */
std::vector<size_t> installations (const std::vector<std::string>& lines, const std::string& type, unsigned long long begin,
                                   unsigned long long end)
{
    std::vector<size_t> found;
    const auto key = "ntusersetwindowshookex " + type + " 0x";
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto at = lines[i].find (key);
        if (at == std::string::npos)
            continue;
        const auto procedure = std::stoull (lines[i].substr (at + key.size()), nullptr, 16);
        if (procedure >= begin && procedure < end)
            found.push_back (i);
    }
    return found;
}

/** The Unix path of a Windows path, through Wine's kernel32; empty when there is none. */
std::string unixPathOf (const std::wstring& windowsPath)
{
    using ToUnix = char* (__cdecl*) (const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix> (
        reinterpret_cast<void*> (GetProcAddress (GetModuleHandleW (L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr)
        return {};
    char* converted = toUnix (windowsPath.c_str());
    if (converted == nullptr)
        return {};
    std::string path (converted);
    HeapFree (GetProcessHeap(), 0, converted);
    return path;
}

std::wstring widen (const std::string& text)
{
    return std::wstring (text.begin(), text.end());
}

/** The traced child's output: Wine's trace (with the child's markers) and its test output. */
struct TracedRun
{
    int exitCode = -1;
    std::string problem;
};

/** Runs this program's DISABLED_TracedHookLifetime again in a new Wine process with the trace of the
    hook channel on. NOTE: Wine writes its trace to the Unix standard error, which a Windows parent
    cannot redirect for a Windows child, but Wine starts Unix programs too: a shell starts the child
    with its standard error in tracePath and leaves the exit code in tracePath + ".done". */
TracedRun runTracedChild (const std::string& tracePath)
{
    TracedRun run;
    wchar_t program[MAX_PATH] {};
    GetModuleFileNameW (nullptr, program, MAX_PATH);
    wchar_t loader[MAX_PATH] {};
    GetEnvironmentVariableW (L"WINELOADER", loader, MAX_PATH);
    const auto programPath = unixPathOf (program);
    const auto traceFile = unixPathOf (widen (tracePath));
    const std::string loaderPath (loader, loader + wcslen (loader));
    for (const auto* path : { &programPath, &traceFile, &loaderPath })
    {
        if (path->empty() || path->find_first_of ("'\"") != std::string::npos)
        {
            run.problem = "no usable Unix path for the traced run: '" + *path + "'";
            return run;
        }
    }

    DeleteFileA ((tracePath + ".done").c_str());
    const auto script = "WINEDEBUG=-all,trace+hook '" + loaderPath + "' '" + programPath
                        + "' --gtest_also_run_disabled_tests --gtest_filter=MouseWheel.DISABLED_TracedHookLifetime"
                          " >'" + traceFile + ".out' 2>'" + traceFile + "'; echo $? >'" + traceFile + ".done'";
    std::wstring commandLine = L"/bin/sh -c \"" + widen (script) + L"\"";
    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION process {};
    if (! CreateProcessW (L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        run.problem = "cannot start /bin/sh: error " + std::to_string (GetLastError());
        return run;
    }
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);

    // A Unix process gives Windows no handle to wait on; the shell's last line says it is done.
    for (int waited = 0; waited < 120000; waited += 50)
    {
        std::ifstream done (tracePath + ".done");
        if (done >> run.exitCode)
            return run;
        Sleep (50);
    }
    run.problem = "the traced run did not finish within two minutes";
    return run;
}

std::string fileNameOf (const std::string& path)
{
    const auto slash = path.find_last_of ("\\/");
    return slash == std::string::npos ? path : path.substr (slash + 1);
}
} // namespace

// A thread hook's presence has no effect a program can see here: the mouse hook hands everything on,
// and the keyboard hook acts only for a focused JUCE component, which this editor never has. Wine's
// own trace of the hook channel records each installation and each call of a hook procedure with the
// module it belongs to, so the test reads that from a child run of the scenario.
TEST (MouseHooks, AreInstalledOnceAndStayWhileAnyViewIsOpen)
{
    if (! runsUnderWine())
        GTEST_SKIP() << "reads Wine's hook trace";

    const auto tracePath = testenv::workDirectory() + "hook-trace.log";
    const auto run = runTracedChild (tracePath);
    ASSERT_TRUE (run.problem.empty()) << run.problem;
    std::ifstream outputFile (tracePath + ".out");
    std::stringstream output;
    output << outputFile.rdbuf();
    ASSERT_EQ (run.exitCode, 0) << "the traced scenario failed:\n" << output.str();

    const HookTrace trace (tracePath);
    ASSERT_EQ (trace.order, (std::vector<std::string> { trace.order.empty() ? "" : trace.order.front(), "open first",
                                                        "open second", "probe", "probed", "both open", "first closed",
                                                        "both closed", "end" }));
    unsigned long long begin = 0, end = 0;
    ASSERT_EQ (std::sscanf (trace.order.front().c_str(), "module %llx %llx", &begin, &end), 2);
    const auto moduleName = HookTrace::lower (fileNameOf (testenv::moduleFile()));

    // The first view installs one mouse hook and then one keyboard hook of the module; the second none.
    const auto firstOpening = trace.lines ("open first");
    const auto mouseHooks = installations (firstOpening, "wh_mouse", begin, end);
    const auto keyboardHooks = installations (firstOpening, "wh_getmessage", begin, end);
    ASSERT_EQ (mouseHooks.size(), 1u);
    ASSERT_EQ (keyboardHooks.size(), 1u);
    EXPECT_LT (mouseHooks[0], keyboardHooks[0]) << "the mouse hook comes first";
    const auto secondOpening = trace.lines ("open second");
    EXPECT_EQ (installations (secondOpening, "wh_mouse", begin, end), std::vector<size_t> {});
    EXPECT_EQ (installations (secondOpening, "wh_getmessage", begin, end), std::vector<size_t> {});

    // A hook installed after the views reaches the module's mouse hook through CallNextHookEx.
    EXPECT_FALSE (hookCalls (trace.lines ("probe"), "wh_mouse", moduleName).empty());
    bool probeArrived = false;
    for (const auto& call : hookCalls (trace.lines ("probe"), "wh_mouse", moduleName))
        probeArrived = probeArrived || call.find ("code fffffff9") != std::string::npos;
    EXPECT_TRUE (probeArrived) << "the probe's code -7 did not reach the module's mouse hook";

    for (const auto* section : { "both open", "first closed" })
    {
        SCOPED_TRACE (section);
        EXPECT_FALSE (hookCalls (trace.lines (section), "wh_mouse", moduleName).empty()) << "the mouse hook is gone";
        EXPECT_FALSE (hookCalls (trace.lines (section), "wh_getmessage", moduleName).empty()) << "the keyboard hook is gone";
    }

    // With both views closed, the same input still passes the test's own hooks, but no hook of the
    // module any more.
    const auto afterBoth = trace.lines ("both closed");
    EXPECT_FALSE (hookCalls (afterBoth, "wh_mouse", "").empty());
    EXPECT_FALSE (hookCalls (afterBoth, "wh_getmessage", "").empty());
    EXPECT_EQ (hookCalls (afterBoth, "wh_mouse", moduleName), std::vector<std::string> {});
    EXPECT_EQ (hookCalls (afterBoth, "wh_getmessage", moduleName), std::vector<std::string> {});
}
