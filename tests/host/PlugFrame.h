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
    explicit PlugFrame (HostWindow* window);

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
    HostWindow* window;
    std::atomic<bool> applyRequests{true};
    mutable std::mutex lock;
    std::vector<Steinberg::ViewRect> recorded;
};
} // namespace vst3host
