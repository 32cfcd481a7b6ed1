#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

/** The engine's editor: a child window of the host's window that paints the engine's name and
    its size and reports every mouse message it receives. Opened and closed on the host's UI
    thread; requestSize may come from any thread. */
class EngineEditor
{
public:
    /** Called on the window's thread for each mouse message (WM_MOUSEMOVE ... WM_MOUSEHWHEEL). */
    using MouseSink = std::function<void (UINT message, WPARAM wParam, LPARAM lParam)>;

    EngineEditor (std::string title, COLORREF background, MouseSink sink);
    ~EngineEditor();

    EngineEditor (const EngineEditor&) = delete;
    EngineEditor& operator= (const EngineEditor&) = delete;

    /** Creates the window inside parent at (0, 0) with the given size; an open window is
        closed first. False when the window cannot be created. */
    bool open (HWND parent, int width, int height);

    /** Destroys the window, if open. */
    void close();

    /** The open window, or null. */
    HWND window() const { return hwnd.load(); }

    /** Resizes the open window, on its own thread (posted when called from another one). */
    void requestSize (int width, int height);

    /** While set, the window keeps its size when anyone else resizes it. */
    void setRefusesResize (bool refuses) { refusesResize = refuses; }

    /** Whether the window writes its name and size over its background (on by default). */
    void setPaintsText (bool paints) { paintsText = paints; }

private:
    static LRESULT CALLBACK windowProc (HWND, UINT, WPARAM, LPARAM);
    LRESULT handle (HWND, UINT, WPARAM, LPARAM);
    void paint (HWND);

    static bool registerClass();
    static void unregisterClassIfUnused();

    std::string title;
    COLORREF background;
    MouseSink sink;
    std::atomic<HWND> hwnd { nullptr };
    std::atomic<bool> refusesResize { false };
    std::atomic<bool> paintsText { true };
    bool resizingItself = false;
};
