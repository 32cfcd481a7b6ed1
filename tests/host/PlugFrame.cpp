/*
 * Answers a view's resize requests in the role of the host. Each non-null request is recorded
 * under a mutex, then refused or applied in one of two ways, chosen at construction: resize and
 * always confirm with onSize, or compare with getSize first. Applying runs synchronously inside
 * resizeView, so the view can be called back before its own request returns.
 */
#include "PlugFrame.h"

#include "HostWindow.h"

namespace vst3host
{
using namespace Steinberg;

namespace
{
bool sameSize (const ViewRect& a, const ViewRect& b)
{
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight();
}
} // namespace

PlugFrame::PlugFrame (HostWindow* hostWindow, Handling handlingToUse) : window (hostWindow), handling (handlingToUse) {}

tresult PLUGIN_API PlugFrame::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, IPlugFrame_iid);
}

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (newSize == nullptr)
        return kInvalidArgument;
    {
        // The guard's scope ends before anything is applied: onSize may lead to another
        // resizeView, and std::mutex must not be locked twice by one thread.
        const std::lock_guard<std::mutex> guard (lock);
        recorded.push_back (*newSize);
    }
    if (!applyRequests)
        return kResultFalse;

    if (handling == Handling::skipWhatGetSizeReports)
        return view != nullptr ? applyLikeTheSdkSampleHost (*view, *newSize) : kInvalidArgument;

    if (window != nullptr)
        window->setClientSize (newSize->getWidth(), newSize->getHeight());
    // A DAW answers a resize request by resizing its window and then telling the view its new size.
    ViewRect applied = *newSize;
    return view != nullptr ? view->onSize (&applied) : kResultTrue;
}

tresult PlugFrame::applyLikeTheSdkSampleHost (IPlugView& view, const ViewRect& newSize)
{
    if (handlingRequest)
        return kResultFalse;
    ViewRect reported {};
    if (view.getSize (&reported) != kResultTrue)
        return kInternalError;
    if (sameSize (reported, newSize))
        return kResultTrue;

    // While setClientSize runs, a request coming back through resizeView is recorded but refused.
    handlingRequest = true;
    if (window != nullptr)
        window->setClientSize (newSize.getWidth(), newSize.getHeight());
    handlingRequest = false;

    if (view.getSize (&reported) != kResultTrue)
        return kInternalError;
    // The window resize may already have brought the view to this size; onSize is then left out.
    if (!sameSize (reported, newSize))
    {
        ViewRect applied = newSize;
        view.onSize (&applied);
    }
    return kResultTrue;
}

std::vector<ViewRect> PlugFrame::requests() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return recorded;
}

std::size_t PlugFrame::requestCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return recorded.size();
}

void PlugFrame::clearRequests()
{
    const std::lock_guard<std::mutex> guard (lock);
    recorded.clear();
}

void PlugFrame::detach()
{
    window = nullptr;
}
} // namespace vst3host
