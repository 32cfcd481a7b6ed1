#pragma once

#include <windows.h>

#include <string>
#include <vector>

/** Records every message box that this thread opens while the capture exists and dismisses each with
    OK at once, as a user would. Title, text (UTF-8), icon and buttons are read from the box itself, so
    they are exactly what the user would have seen, in the order shown; whether the box held up the
    thread's other windows is read from a hidden window of the capture's own. Keeps tests and the demo
    from hanging on the module's warning boxes. */
class MessageBoxCapture
{
public:
    struct Box
    {
        std::string title;
        std::string text;
        /** The system icon the box shows: "warning", "error", "information", "question", "none", or
            "other" for an icon that is none of these. */
        std::string icon;
        /** The texts of the box's visible buttons, in the order the box holds them, without their "&". */
        std::vector<std::string> buttons;
        /** True when the thread's other top-level windows were disabled while the box was up, as a
            task-modal box without an owner does (MB_TASKMODAL). */
        bool taskModal = false;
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
    /** A hidden top-level window of this thread, which a task-modal box disables. */
    HWND modalityProbe = nullptr;
    HWND pendingBox = nullptr;
    std::vector<Box> shown;
};
