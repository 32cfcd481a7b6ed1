#pragma once

#include "EventList.h"

#include <vector>

namespace vst3host
{
/** The MIDI phrase that the demo renders and the benchmark times: two bars of a rising arpeggio,
    each closing on a four-note chord held for half a second, three seconds a bar. A phrase plays the
    first seconds() of it at one sample rate; what starts or ends later is left out. */
class DemoPhrase
{
public:
    /** One note-on or note-off, at its offset within a block. */
    struct Event
    {
        Steinberg::int32 offset;
        bool on;
        Steinberg::int16 pitch;
        float velocity;
    };

    DemoPhrase (double sampleRate, double seconds);

    double seconds() const { return length; }
    Steinberg::int64 lengthInSamples() const { return toSamples (length); }

    /** The events within [blockStart, blockStart + numSamples): note-offs before note-ons at the same
        offset, so that a repeated pitch retriggers. */
    std::vector<Event> eventsIn (Steinberg::int64 blockStart, Steinberg::int32 numSamples) const;

    /** The whole phrase cut into blocks of blockSize samples, the last one possibly shorter. */
    std::vector<std::vector<Event>> blocks (Steinberg::int32 blockSize) const;

    /** One block's events as a VST3 host hands them to a plug-in. */
    static void addTo (EventList& list, const std::vector<Event>& events);

private:
    Steinberg::int64 toSamples (double time) const;

    double rate;
    double length;
};
} // namespace vst3host
