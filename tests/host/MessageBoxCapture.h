#pragma once

#include <windows.h>

#include <string>
#include <vector>

/** Records every message box that this thread opens while the capture exists and dismisses each with
    OK at once, as a user would. Title and text (UTF-8) are read from the box itself, so they are
    exactly what the user would have seen, in the order shown. Keeps tests and the demo from hanging
    on the module's warning boxes. */
class MessageBoxCapture
{
public:
    struct Box
    {
        std::string title;
        std::string text;
    };

    MessageBoxCapture();
    ~MessageBoxCapture();

    MessageBoxCapture (const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator= (const MessageBoxCapture&) = delete;

    const std::vector<Box>& boxes() const { return shown; }

    /** All boxes as "[title] text" lines, for failure messages. */
    std::string describe() const;

private:
    static LRESULT CALLBACK activationHook (int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK messageHook (int code, WPARAM wParam, LPARAM lParam);

    HHOOK cbtHook = nullptr;
    HHOOK getMessageHook = nullptr;
    HWND pendingBox = nullptr;
    std::vector<Box> shown;
};
