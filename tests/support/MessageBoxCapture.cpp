/*
 * A WH_CBT hook limited to the constructing thread sees each window as it is activated; for a
 * dialog it stores title and text and posts OK. The static hook procedure gets no pointer to its
 * object, so two thread-local pointers lead it to the live capture and its list. The destructor
 * must therefore run on the constructing thread, to clear the same pointers.
 */
#include "MessageBoxCapture.h"

#include <stdexcept>

namespace
{
thread_local MessageBoxCapture* activeCapture = nullptr;
thread_local std::vector<MessageBoxCapture::Box>* activeBoxes = nullptr;

std::wstring windowText (HWND window)
{
    wchar_t buffer[4096] {};
    GetWindowTextW (window, buffer, 4096);
    return buffer;
}

std::wstring dialogItemText (HWND dialog, int item)
{
    wchar_t buffer[4096] {};
    GetDlgItemTextW (dialog, item, buffer, 4096);
    return buffer;
}
} // namespace

MessageBoxCapture::MessageBoxCapture()
{
    // Checked before any state changes: a throwing constructor runs no destructor, so the first
    // capture keeps its hook and pointers.
    if (activeCapture != nullptr)
        throw std::logic_error ("one MessageBoxCapture per thread");
    hook = SetWindowsHookExW (WH_CBT, hookProcedure, nullptr, GetCurrentThreadId());
    if (hook == nullptr)
        throw std::runtime_error ("cannot install the WH_CBT hook");
    activeCapture = this;
    activeBoxes = &captured;
}

MessageBoxCapture::~MessageBoxCapture()
{
    UnhookWindowsHookEx (hook);
    activeCapture = nullptr;
    activeBoxes = nullptr;
}

LRESULT CALLBACK MessageBoxCapture::hookProcedure (int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && activeBoxes != nullptr)
    {
        auto window = reinterpret_cast<HWND> (wParam);
        wchar_t className[64] {};
        GetClassNameW (window, className, 64);
        if (std::wstring (className) == L"#32770")
        {
            // 0xFFFF is the static control that holds a message box's text.
            activeBoxes->push_back ({ windowText (window), dialogItemText (window, 0xFFFF) });
            // Posted, not sent, so that activation finishes first and the box's own message loop
            // handles the command.
            PostMessageW (window, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx (activeCapture != nullptr ? activeCapture->hook : nullptr, code, wParam, lParam);
}

std::string MessageBoxCapture::toUtf8 (const std::wstring& text)
{
    if (text.empty())
        return {};
    // With an explicit length no NUL is counted: one "é" gives a size of 2. Zero length is an
    // error to this function, hence the early return.
    const int size = WideCharToMultiByte (CP_UTF8, 0, text.data(), static_cast<int> (text.size()), nullptr, 0, nullptr, nullptr);
    std::string result (static_cast<size_t> (size), '\0');
    WideCharToMultiByte (CP_UTF8, 0, text.data(), static_cast<int> (text.size()), result.data(), size, nullptr, nullptr);
    return result;
}
