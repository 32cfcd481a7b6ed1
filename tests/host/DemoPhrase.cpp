/*
 * Converts a fixed table of notes, timed in seconds, into note events with sample offsets for
 * processing blocks. eventsIn handles one window, blocks calls it for consecutive windows up to
 * the phrase length, and addTo writes one window's events to an EventList. Times are rounded to
 * absolute sample positions before the window start is subtracted, so the block size does not
 * shift a note.
 */
#include "DemoPhrase.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;

namespace vst3host
{
namespace
{
struct Note
{
    int16 pitch;
    double start;  // seconds
    double length; // seconds
    float velocity;
};

// Each bar leaves half a second for the chord's release.
constexpr Note notes[] = {
    {60, 0.00, 0.45, 0.80f}, {64, 0.50, 0.45, 0.75f}, {67, 1.00, 0.45, 0.75f}, {72, 1.50, 0.40, 0.85f},
    {60, 2.00, 0.50, 0.70f}, {64, 2.00, 0.50, 0.70f}, {67, 2.00, 0.50, 0.70f}, {72, 2.00, 0.50, 0.70f},
    {57, 3.00, 0.45, 0.80f}, {60, 3.50, 0.45, 0.75f}, {64, 4.00, 0.45, 0.75f}, {69, 4.50, 0.40, 0.85f},
    {57, 5.00, 0.50, 0.70f}, {60, 5.00, 0.50, 0.70f}, {64, 5.00, 0.50, 0.70f}, {69, 5.00, 0.50, 0.70f},
};
} // namespace

DemoPhrase::DemoPhrase (double sampleRate, double seconds) : rate (sampleRate), length (seconds) {}

int64 DemoPhrase::toSamples (double time) const
{
    return static_cast<int64> (std::llround (time * rate));
}

std::vector<DemoPhrase::Event> DemoPhrase::eventsIn (int64 blockStart, int32 numSamples) const
{
    // The phrase end cuts the window too, so a note held across it yields a note-on without a
    // note-off.
    const auto end = std::min (blockStart + numSamples, lengthInSamples());
    std::vector<Event> events;
    for (const auto& note : notes)
    {
        for (const bool on : {true, false})
        {
            // At 48000 Hz the note at 0.50 s falls on sample 24000; in the 512-sample block that
            // starts at 23552 its offset is 448.
            const auto at = toSamples (on ? note.start : note.start + note.length);
            if (at >= blockStart && at < end)
                events.push_back ({static_cast<int32> (at - blockStart), on, note.pitch, note.velocity});
        }
    }
    std::stable_sort (events.begin(), events.end(),
                      [] (const Event& a, const Event& b)
                      { return a.offset != b.offset ? a.offset < b.offset : (!a.on && b.on); });
    return events;
}

std::vector<std::vector<DemoPhrase::Event>> DemoPhrase::blocks (int32 blockSize) const
{
    std::vector<std::vector<Event>> cut;
    const auto total = lengthInSamples();
    // blockSize must be above 0, since the loop advances by it. A phrase of 1000 samples in blocks
    // of 512 gives windows of 512 and 488.
    for (int64 position = 0; position < total; position += blockSize)
        cut.push_back (eventsIn (position, static_cast<int32> (std::min<int64> (blockSize, total - position))));
    return cut;
}

void DemoPhrase::addTo (EventList& list, const std::vector<Event>& events)
{
    for (const auto& event : events)
    {
        if (event.on)
            list.addNoteOn (event.offset, event.pitch, event.velocity);
        else
            list.addNoteOff (event.offset, event.pitch);
    }
}
} // namespace vst3host
