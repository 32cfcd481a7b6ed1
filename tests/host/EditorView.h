#pragma once

#include "HostWindow.h"
#include "PlugFrame.h"

#include <memory>
#include <string>

namespace vst3host
{
/** A plug-in's editor opened as a DAW opens it: createView ("editor"), a check for HWND support, a
    top-level HostWindow of the view's size, a PlugFrame given with setFrame, then attached to the
    window. The destructor (or close) calls removed, takes the frame away again, releases the view
    and destroys the window. Use on the thread that pumps messages (see MessagePump). */
class EditorView
{
public:
    /** Opens controller's editor. On failure returns null and describes the step in error (a
        controller without editor answers createView with null). */
    static std::unique_ptr<EditorView> open (Steinberg::Vst::IEditController* controller, std::string& error);

    ~EditorView();

    EditorView (const EditorView&) = delete;
    EditorView& operator= (const EditorView&) = delete;

    /** Closes the view now; idempotent. */
    void close();

    Steinberg::IPlugView* view() const { return plugView.get(); }
    HostWindow& window() const { return *hostWindow; }
    PlugFrame& frame() const { return *plugFrame; }

    /** The view's getSize; a zero rectangle when it fails. */
    Steinberg::ViewRect size() const;

    /** A resize by the host (as when the user drags the window's edge): checkSizeConstraint, the
        window to the constrained size, then onSize with it; answers onSize's result. */
    Steinberg::tresult resizeFromHost (int width, int height);

private:
    EditorView() = default;

    Steinberg::IPtr<Steinberg::IPlugView> plugView;
    std::unique_ptr<HostWindow> hostWindow;
    Steinberg::IPtr<PlugFrame> plugFrame;
    bool attached = false;
};
} // namespace vst3host
