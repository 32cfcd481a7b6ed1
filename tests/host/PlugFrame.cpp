#include "PlugFrame.h"

#include "HostWindow.h"

namespace vst3host
{
using namespace Steinberg;

PlugFrame::PlugFrame (HostWindow* hostWindow) : window (hostWindow) {}

tresult PLUGIN_API PlugFrame::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, IPlugFrame_iid);
}

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (newSize == nullptr)
        return kInvalidArgument;
    {
        const std::lock_guard<std::mutex> guard (lock);
        recorded.push_back (*newSize);
    }
    if (!applyRequests)
        return kResultFalse;

    if (window != nullptr)
        window->setClientSize (newSize->getWidth(), newSize->getHeight());
    // A DAW answers a resize request by resizing its window and then telling the view its new size.
    ViewRect applied = *newSize;
    return view != nullptr ? view->onSize (&applied) : kResultTrue;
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
