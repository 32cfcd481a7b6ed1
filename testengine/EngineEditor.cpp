/*
 * Runs the editor window of a test engine: a child window whose class is shared by the editors of
 * this DLL, while each window belongs to one EngineEditor. open() passes the object through
 * CreateWindowExW to windowProc, which stores it in the window and forwards later messages to
 * handle(). The stored handle and the count of open windows are brought up to date by WM_NCDESTROY
 * rather than by close(), so a window destroyed by its parent is accounted for in the same way.
 */
#include "EngineEditor.h"

#include <cstdio>
#include <mutex>

namespace
{
constexpr const wchar_t* className = L"TestEngineEditorWindow";
// Carries the new width in wParam and the height in lParam. The WM_APP range is left to
// applications, so no system message collides with it.
constexpr UINT resizeMessage = WM_APP + 1;

// Guards openWindows and the registering and unregistering of the class, which the editors share.
std::mutex classLock;
int openWindows = 0;

HINSTANCE thisModule()
{
    // Passing null to GetModuleHandle would give the host's executable, so the module is looked up
    // by an address inside this DLL. The reference count stays unchanged, otherwise each call
    // would keep the DLL loaded.
    HMODULE module = nullptr;
    GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                        reinterpret_cast<LPCWSTR> (&thisModule), &module);
    return module;
}
} // namespace

EngineEditor::EngineEditor (std::string titleToUse, COLORREF backgroundToUse, MouseSink sinkToUse)
    : title (std::move (titleToUse)), background (backgroundToUse), sink (std::move (sinkToUse))
{
}

EngineEditor::~EngineEditor()
{
    close();
}

// NOTE: Windows keeps a DLL's window classes registered after the DLL is unloaded, with a window
// procedure that then points nowhere, and JUCE unloads and reloads engines between scan and use.
// So the class is registered only while one of our windows exists, and a registration left over
// from an earlier load at the same address (a window destroyed with its parent before
// effEditClose) is dropped before registering anew.
bool EngineEditor::registerClass()
{
    const std::lock_guard<std::mutex> guard (classLock);

    // An open window proves that the class is registered, and a second registration under the same
    // name would fail.
    if (openWindows > 0)
        return true;

    UnregisterClassW (className, thisModule());

    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof (windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = &EngineEditor::windowProc;
    windowClass.hInstance = thisModule();
    windowClass.hCursor = LoadCursorW (nullptr, reinterpret_cast<LPCWSTR> (IDC_ARROW));
    windowClass.lpszClassName = className;
    return RegisterClassExW (&windowClass) != 0;
}

void EngineEditor::unregisterClassIfUnused()
{
    const std::lock_guard<std::mutex> guard (classLock);

    if (openWindows == 0)
        UnregisterClassW (className, thisModule());
}

bool EngineEditor::open (HWND parent, int width, int height)
{
    // Comes before the checks, so even a call that then fails on a null parent leaves the old
    // window closed.
    close();

    if (parent == nullptr || ! registerClass())
        return false;

    // The last argument reaches windowProc as lpCreateParams, the only link from the new window
    // back to this object.
    HWND created = CreateWindowExW (0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                    0, 0, width, height, parent, nullptr, thisModule(), this);

    if (created == nullptr)
    {
        unregisterClassIfUnused();
        return false;
    }

    hwnd = created;
    return true;
}

void EngineEditor::close()
{
    // DestroyWindow sends WM_NCDESTROY before it returns, and that handler clears hwnd and lowers
    // openWindows. The unregistering must therefore come second, and a further close(), such as
    // the destructor's, finds null.
    if (HWND open = hwnd.load())
    {
        DestroyWindow (open);
        unregisterClassIfUnused();
    }
}

void EngineEditor::requestSize (int width, int height)
{
    HWND open = hwnd.load();

    if (open == nullptr)
        return;

    // On the window's own thread a sent message is handled before the call returns, so the size is
    // already set. From another thread a send would block until the UI thread answers, hence the
    // post.
    if (GetWindowThreadProcessId (open, nullptr) == GetCurrentThreadId())
        SendMessageW (open, resizeMessage, (WPARAM) width, (LPARAM) height);
    else
        PostMessageW (open, resizeMessage, (WPARAM) width, (LPARAM) height);
}

LRESULT CALLBACK EngineEditor::windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* create = reinterpret_cast<CREATESTRUCTW*> (lParam);
        SetWindowLongPtrW (window, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (create->lpCreateParams));

        // The guard ends with this block, so handle() runs without the lock.
        const std::lock_guard<std::mutex> guard (classLock);
        ++openWindows;
    }

    // Null before WM_NCCREATE and after WM_NCDESTROY; messages at those times get the default
    // handling.
    if (auto* editor = reinterpret_cast<EngineEditor*> (GetWindowLongPtrW (window, GWLP_USERDATA)))
        return editor->handle (window, message, wParam, lParam);

    return DefWindowProcW (window, message, wParam, lParam);
}

LRESULT EngineEditor::handle (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSEHWHEEL)
    {
        if (sink)
            sink (message, wParam, lParam);

        // A click does not give a child window the keyboard focus by itself.
        if (message == WM_LBUTTONDOWN)
            SetFocus (window);
    }

    switch (message)
    {
        case resizeMessage:
            // SetWindowPos sends WM_WINDOWPOSCHANGING from inside the call, and without this flag
            // refusesResize would block the editor's own resize too. Only the window's thread
            // touches it.
            resizingItself = true;
            SetWindowPos (window, nullptr, 0, 0, (int) wParam, (int) lParam,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
            resizingItself = false;
            return 0;

        case WM_WINDOWPOSCHANGING:
            // SWP_NOSIZE drops just the new size; a move or a change of z-order still goes
            // through.
            if (refusesResize && ! resizingItself)
                reinterpret_cast<WINDOWPOS*> (lParam)->flags |= SWP_NOSIZE;
            break;

        case WM_SIZE:
            InvalidateRect (window, nullptr, TRUE);
            break;

        // paint() fills the whole client area, so erasing first would only add flicker.
        case WM_ERASEBKGND:
            return 1;

        case WM_PAINT:
            paint (window);
            return 0;

        case WM_NCDESTROY:
        {
            // Also reached when the host destroys its window (and so ours) before effEditClose.
            SetWindowLongPtrW (window, GWLP_USERDATA, 0);
            // Clears hwnd only if it still names this window. open() stores the handle after
            // creation has succeeded, so a window that dies while being created leaves hwnd as it
            // was.
            HWND expected = window;
            hwnd.compare_exchange_strong (expected, nullptr);

            const std::lock_guard<std::mutex> guard (classLock);
            --openWindows;
            break;
        }

        default:
            break;
    }

    return DefWindowProcW (window, message, wParam, lParam);
}

void EngineEditor::paint (HWND window)
{
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint (window, &ps);

    RECT client;
    GetClientRect (window, &client);

    HBRUSH brush = CreateSolidBrush (background);
    FillRect (dc, &client, brush);
    DeleteObject (brush);

    if (paintsText)
    {
        char text[128];
        std::snprintf (text, sizeof (text), "%s  %ld x %ld", title.c_str(), client.right - client.left,
                       client.bottom - client.top);

        SetBkMode (dc, TRANSPARENT);
        SetTextColor (dc, RGB (230, 230, 230));
        DrawTextA (dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    EndPaint (window, &ps);
}
