#pragma once

#include <functional>

namespace vst3host
{
/** Dispatches the calling thread's Win32 messages, as a DAW's UI thread does, so that a plug-in's
    timers (JUCE's message manager, its editor timers) and window messages run. */
class MessagePump
{
public:
    /** Dispatches messages for the given time, sleeping while there are none. */
    static void run (int milliseconds);

    /** Dispatches messages until condition answers true (tested after each round of messages) or
        the time is up; returns the condition's last answer. */
    static bool runUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

    /** Dispatches the messages already queued, without waiting. */
    static void dispatchPending();
};
} // namespace vst3host
