#include "MessagePump.h"

#include <windows.h>

namespace vst3host
{
namespace
{
// Bounded, so that a condition is re-tested regularly even when no message arrives.
constexpr DWORD maximumWaitMilliseconds = 10;
} // namespace

void MessagePump::dispatchPending()
{
    MSG message{};
    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }
}

void MessagePump::run (int milliseconds)
{
    runUntil ([] { return false; }, milliseconds);
}

bool MessagePump::runUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto start = GetTickCount64();
    for (;;)
    {
        dispatchPending();
        if (condition())
            return true;
        const auto elapsed = GetTickCount64() - start;
        if (elapsed >= static_cast<ULONGLONG> (timeoutMilliseconds < 0 ? 0 : timeoutMilliseconds))
            return condition();
        const auto remaining = static_cast<DWORD> (static_cast<ULONGLONG> (timeoutMilliseconds) - elapsed);
        MsgWaitForMultipleObjects (
            0, nullptr, FALSE, remaining < maximumWaitMilliseconds ? remaining : maximumWaitMilliseconds, QS_ALLINPUT);
    }
}
} // namespace vst3host
