#include "MessageBoxCapture.h"

#include "HostText.h"

#include <algorithm>

namespace
{
thread_local MessageBoxCapture* activeCapture = nullptr;

bool isDialog (HWND window)
{
    wchar_t className[64]{};
    GetClassNameW (window, className, 64);
    return std::wstring (className) == L"#32770";
}

std::string windowText (HWND window)
{
    wchar_t text[4096]{};
    GetWindowTextW (window, text, 4096);
    return vst3host::toUtf8 (std::wstring (text));
}

std::string boxText (HWND box)
{
    // 0xFFFF is the static control that holds a message box's text.
    wchar_t text[4096]{};
    GetDlgItemTextW (box, 0xFFFF, text, 4096);
    return vst3host::toUtf8 (std::wstring (text));
}

std::wstring classOf (HWND window)
{
    wchar_t className[64] {};
    GetClassNameW (window, className, 64);
    return className;
}

/** The box's icon, told by the shared system icon its icon control shows. */
std::string boxIcon (HWND box)
{
    HICON shown = nullptr;
    for (HWND child = GetWindow (box, GW_CHILD); child != nullptr; child = GetWindow (child, GW_HWNDNEXT))
        if (_wcsicmp (classOf (child).c_str(), L"Static") == 0 && IsWindowVisible (child) &&
            (GetWindowLongW (child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            shown = reinterpret_cast<HICON> (SendMessageW (child, STM_GETICON, 0, 0));

    if (shown == nullptr)
        return "none";

    const struct
    {
        LPCWSTR resource;
        const char* name;
    } systemIcons[] = {
        { IDI_WARNING, "warning" },
        { IDI_ERROR, "error" },
        { IDI_INFORMATION, "information" },
        { IDI_QUESTION, "question" },
    };
    for (const auto& icon : systemIcons)
        if (shown == LoadIconW (nullptr, icon.resource))
            return icon.name;
    return "other";
}

std::vector<std::string> boxButtons (HWND box)
{
    std::vector<std::string> buttons;
    for (HWND child = GetWindow (box, GW_CHILD); child != nullptr; child = GetWindow (child, GW_HWNDNEXT))
    {
        if (_wcsicmp (classOf (child).c_str(), L"Button") != 0 || !IsWindowVisible (child))
            continue;
        auto text = windowText (child);
        text.erase (std::remove (text.begin(), text.end(), '&'), text.end());
        buttons.push_back (text);
    }
    return buttons;
}
} // namespace

MessageBoxCapture::MessageBoxCapture()
{
    activeCapture = this;
    modalityProbe = CreateWindowExW (0, L"STATIC", L"message box modality probe", WS_POPUP, 0, 0, 1, 1, nullptr,
                                     nullptr, GetModuleHandleW (nullptr), nullptr);
    cbtHook = SetWindowsHookExW (WH_CBT, activationHook, nullptr, GetCurrentThreadId());
    getMessageHook = SetWindowsHookExW (WH_GETMESSAGE, messageHook, nullptr, GetCurrentThreadId());
}

MessageBoxCapture::~MessageBoxCapture()
{
    if (cbtHook != nullptr)
        UnhookWindowsHookEx (cbtHook);
    if (getMessageHook != nullptr)
        UnhookWindowsHookEx (getMessageHook);
    if (modalityProbe != nullptr)
        DestroyWindow (modalityProbe);
    activeCapture = nullptr;
}

LRESULT CALLBACK MessageBoxCapture::activationHook (int code, WPARAM wParam, LPARAM lParam)
{
    auto* capture = activeCapture;
    if (capture == nullptr)
        return CallNextHookEx (nullptr, code, wParam, lParam);
    const auto window = reinterpret_cast<HWND> (wParam);
    if (code == HCBT_ACTIVATE && window != capture->pendingBox && isDialog (window))
    {
        // NOTE: Wine activates a task-modal box (JUCE's MB_TASKMODAL) before WM_INITDIALOG has filled
        // in its text, so the text is read only when the posted OK arrives, from the box's own loop.
        capture->pendingBox = window;
        PostMessageW (window, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx (capture->cbtHook, code, wParam, lParam);
}

LRESULT CALLBACK MessageBoxCapture::messageHook (int code, WPARAM wParam, LPARAM lParam)
{
    auto* capture = activeCapture;
    if (capture == nullptr)
        return CallNextHookEx (nullptr, code, wParam, lParam);
    const auto* message = reinterpret_cast<const MSG*> (lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && capture->pendingBox != nullptr &&
        message->hwnd == capture->pendingBox && message->message == WM_COMMAND && message->wParam == IDOK)
    {
        const bool probeDisabled = capture->modalityProbe != nullptr && !IsWindowEnabled (capture->modalityProbe);
        capture->shown.push_back ({ windowText (message->hwnd), boxText (message->hwnd), boxIcon (message->hwnd),
                                    boxButtons (message->hwnd), probeDisabled });
        capture->pendingBox = nullptr;
    }
    return CallNextHookEx (capture->getMessageHook, code, wParam, lParam);
}

std::string MessageBoxCapture::describe() const
{
    std::string text;
    for (const auto& box : shown)
        text += "[" + box.title + "] " + box.text + "\n";
    return text;
}
