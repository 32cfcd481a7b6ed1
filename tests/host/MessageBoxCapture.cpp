#include "MessageBoxCapture.h"

#include "HostText.h"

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
} // namespace

MessageBoxCapture::MessageBoxCapture()
{
    activeCapture = this;
    cbtHook = SetWindowsHookExW (WH_CBT, activationHook, nullptr, GetCurrentThreadId());
    getMessageHook = SetWindowsHookExW (WH_GETMESSAGE, messageHook, nullptr, GetCurrentThreadId());
}

MessageBoxCapture::~MessageBoxCapture()
{
    if (cbtHook != nullptr)
        UnhookWindowsHookEx (cbtHook);
    if (getMessageHook != nullptr)
        UnhookWindowsHookEx (getMessageHook);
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
        capture->shown.push_back ({windowText (message->hwnd), boxText (message->hwnd)});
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
