#pragma once

#include <windows.h>

#include <string>
#include <vector>

/** Records every message box that this thread opens while the capture exists, and dismisses each
    with OK at once, as a user would. Title and text are read from the box itself, so they are
    exactly what the user would have seen, in the order shown. */
class MessageBoxCapture
{
public:
    struct Box
    {
        std::wstring title;
        std::wstring text;
    };

    MessageBoxCapture();
    ~MessageBoxCapture();

    MessageBoxCapture (const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator= (const MessageBoxCapture&) = delete;

    const std::vector<Box>& boxes() const { return captured; }

    /** UTF-8 forms, convenient for comparisons with the loader's 8-bit texts. */
    static std::string toUtf8 (const std::wstring& text);

private:
    static LRESULT CALLBACK hookProcedure (int code, WPARAM wParam, LPARAM lParam);

    HHOOK hook = nullptr;
    std::vector<Box> captured;
};
