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
    /** How the host treats the view's size. */
    struct Options
    {
        /** After attaching, asks getSize again and resizes the window when the view settled on
            another size. A host that only sizes its window from the first getSize does not. */
        bool followsSizeAfterAttaching = true;
        /** How the frame applies the view's resize requests. */
        PlugFrame::Handling frameHandling = PlugFrame::Handling::resizeAndConfirm;
        /** Above 0: given to the view's setContentScaleFactor before it is attached. */
        float contentScaleBeforeAttaching = 0.0f;
    };

    /** Opens controller's editor. On failure returns null and describes the step in error (a
        controller without editor answers createView with null). */
    static std::unique_ptr<EditorView> open (Steinberg::Vst::IEditController* controller, std::string& error);
    static std::unique_ptr<EditorView> open (Steinberg::Vst::IEditController* controller, std::string& error,
                                             const Options& options);

    /** Gives the view a content scale through IPlugViewContentScaleSupport, as a host that scales
        its content does; false when the view has no such interface or refuses. */
    bool setContentScale (float scale) const;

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
