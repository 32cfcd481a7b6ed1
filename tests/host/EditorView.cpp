/*
 * Takes a plug-in view through its life in a host window, from creation to attachment and back.
 * open fills an EditorView step by step and returns it only once attached has succeeded. On an
 * early return the unique_ptr destroys the partly filled object, and its destructor runs close,
 * which tests the members and the attached flag to undo just the steps that were reached.
 */
#include "EditorView.h"

#include "Vst3Interfaces.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

namespace vst3host
{
using namespace Steinberg;

std::unique_ptr<EditorView> EditorView::open (Vst::IEditController* controller, std::string& error)
{
    return open (controller, error, Options {});
}

std::unique_ptr<EditorView> EditorView::open (Vst::IEditController* controller, std::string& error,
                                              const Options& options)
{
    if (controller == nullptr)
    {
        error = "no controller";
        return nullptr;
    }
    std::unique_ptr<EditorView> editor (new EditorView());
    // createView hands over a reference of its own; owned adopts it without adding another.
    editor->plugView = owned (controller->createView (Vst::ViewType::kEditor));
    if (editor->plugView == nullptr)
    {
        error = "createView (\"editor\") returned no view";
        return nullptr;
    }
    if (editor->plugView->isPlatformTypeSupported (kPlatformTypeHWND) != kResultTrue)
    {
        error = "the view does not support HWND";
        return nullptr;
    }

    // The scale is given before getSize is called, so that the first window can already have the
    // scaled size.
    if (options.contentScaleBeforeAttaching > 0.0f && !editor->setContentScale (options.contentScaleBeforeAttaching))
    {
        error = "the view takes no content scale";
        return nullptr;
    }

    ViewRect initial{};
    editor->plugView->getSize (&initial);
    editor->hostWindow = std::make_unique<HostWindow> (initial.getWidth(), initial.getHeight());
    if (editor->hostWindow->handle() == nullptr)
    {
        error = "cannot create the host window (error " + std::to_string (GetLastError()) + "; no display?)";
        return nullptr;
    }

    // The frame is set before attached, because a view may ask for a resize while it is being
    // attached.
    editor->plugFrame = owned (new PlugFrame (editor->hostWindow.get(), options.frameHandling));
    editor->plugView->setFrame (editor->plugFrame);
    const auto result = editor->plugView->attached (editor->hostWindow->handle(), kPlatformTypeHWND);
    if (result != kResultOk)
    {
        error = "attached failed: result " + std::to_string (result);
        return nullptr;
    }
    // Set only after success, so that close calls removed only on a view that was really attached.
    editor->attached = true;
    if (!options.followsSizeAfterAttaching)
        return editor;

    // A view may settle on its size only once it is attached; the host window follows it.
    const auto settled = editor->size();
    const auto current = editor->hostWindow->clientSize();
    if (settled.getWidth() != current.cx || settled.getHeight() != current.cy)
        editor->hostWindow->setClientSize (settled.getWidth(), settled.getHeight());
    return editor;
}

EditorView::~EditorView()
{
    close();
}

void EditorView::close()
{
    if (plugView != nullptr)
    {
        // The view leaves its parent window while that window still exists: removed comes first,
        // then the frame is taken away and the view released, and the window is destroyed last.
        if (attached)
            plugView->removed();
        attached = false;
        plugView->setFrame (nullptr);
        plugView = nullptr;
    }
    // The frame was given a raw pointer to the window, so it is detached before hostWindow is
    // reset.
    if (plugFrame != nullptr)
        plugFrame->detach();
    plugFrame = nullptr;
    hostWindow.reset();
}

ViewRect EditorView::size() const
{
    ViewRect rect{};
    if (plugView == nullptr || plugView->getSize (&rect) != kResultOk)
        return {};
    return rect;
}

bool EditorView::setContentScale (float scale) const
{
    auto scaleSupport = queryInterface<IPlugViewContentScaleSupport> (plugView, IPlugViewContentScaleSupport_iid);
    return scaleSupport != nullptr && scaleSupport->setContentScaleFactor (scale) == kResultTrue;
}

tresult EditorView::resizeFromHost (int width, int height)
{
    if (plugView == nullptr)
        return kResultFalse;
    ViewRect rect (0, 0, width, height);
    // The view may change rect in place, and both calls below use the result. If it raises a
    // request of 50 x 50 to 200 x 100, window and view both get 200 x 100.
    plugView->checkSizeConstraint (&rect);
    hostWindow->setClientSize (rect.getWidth(), rect.getHeight());
    return plugView->onSize (&rect);
}
} // namespace vst3host
