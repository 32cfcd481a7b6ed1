#pragma once

#include "RefCounted.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace vst3host
{
class HostWindow;

/** The host's IPlugFrame for one open view: records every resizeView request and, like a DAW,
    applies it: resizes the host window's client area to the requested size, then calls the view's
    onSize with it, all within resizeView. */
class PlugFrame : public RefCounted<Steinberg::IPlugFrame>
{
public:
    /** How a resizeView request is applied. */
    enum class Handling
    {
        /** Resizes the window to the request, then confirms it with onSize. */
        resizeAndConfirm,
        /** As the VST3 SDK's sample host: does nothing when the view's getSize already reports the
            requested size; otherwise resizes the window and calls onSize only when getSize then
            still differs from the request. A request made from within one being handled is refused. */
        skipWhatGetSizeReports
    };

    explicit PlugFrame (HostWindow* window, Handling handling = Handling::resizeAndConfirm);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    /** Records newSize; applies it when applying is on (answering what onSize answered), otherwise
        answers kResultFalse, as a host that refuses the size. A null size answers kInvalidArgument. */
    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    /** The requests so far, in order. */
    std::vector<Steinberg::ViewRect> requests() const;
    std::size_t requestCount() const;
    void clearRequests();

    /** Whether requests are applied (on by default). */
    void setApplyRequests (bool shouldApply) { applyRequests = shouldApply; }

    /** Stops touching the window (before the host destroys it). */
    void detach();

private:
    Steinberg::tresult applyLikeTheSdkSampleHost (Steinberg::IPlugView& view, const Steinberg::ViewRect& newSize);

    HostWindow* window;
    const Handling handling;
    bool handlingRequest = false;
    std::atomic<bool> applyRequests{true};
    mutable std::mutex lock;
    std::vector<Steinberg::ViewRect> recorded;
};
} // namespace vst3host
