/*
 * Holds events by value in a vector that host and plug-in both use: the host adds notes through
 * the helpers, and a plug-in reads by index or appends with addEvent. Nothing here sorts, so
 * whoever adds the events decides their order.
 */
#include "EventList.h"

namespace vst3host
{
using namespace Steinberg;

tresult PLUGIN_API EventList::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, Vst::IEventList_iid);
}

int32 PLUGIN_API EventList::getEventCount()
{
    return static_cast<int32> (list.size());
}

tresult PLUGIN_API EventList::getEvent (int32 index, Vst::Event& event)
{
    if (index < 0 || index >= getEventCount())
        return kInvalidArgument;
    event = list[static_cast<std::size_t> (index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent (Vst::Event& event)
{
    list.push_back (event);
    return kResultOk;
}

void EventList::addNoteOn (int32 sampleOffset, int16 pitch, float velocity, int16 channel, int32 noteId)
{
    // Zeroes the fields not set below, such as ppqPosition and flags.
    Vst::Event event{};
    event.busIndex = 0;
    event.sampleOffset = sampleOffset;
    // type tells the reader which union member is valid, so it must match the member filled here.
    event.type = Vst::Event::kNoteOnEvent;
    event.noteOn.channel = channel;
    event.noteOn.pitch = pitch;
    event.noteOn.tuning = 0.0f;
    event.noteOn.velocity = velocity;
    event.noteOn.length = 0;
    event.noteOn.noteId = noteId;
    list.push_back (event);
}

void EventList::addNoteOff (int32 sampleOffset, int16 pitch, float velocity, int16 channel, int32 noteId)
{
    Vst::Event event{};
    event.busIndex = 0;
    event.sampleOffset = sampleOffset;
    event.type = Vst::Event::kNoteOffEvent;
    // With noteId -1, channel and pitch are what link this event to its note-on, so both must
    // repeat its values.
    event.noteOff.channel = channel;
    event.noteOff.pitch = pitch;
    event.noteOff.velocity = velocity;
    event.noteOff.noteId = noteId;
    event.noteOff.tuning = 0.0f;
    list.push_back (event);
}
} // namespace vst3host
