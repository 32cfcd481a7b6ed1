#pragma once

#include "HostOwned.h"

#include <vector>

namespace vst3host
{
/** The events of one processing block (IEventList), in the order added; hosts give them sorted by
    sample offset. Also serves as output event list. The host owns it by value; see HostOwned. */
class EventList : public HostOwned<Steinberg::Vst::IEventList>
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& event) override;
    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event& event) override;

    /** A note-on on event bus 0; velocity 0-1, channel 0-15 (MIDI channel 1 is 0). */
    void addNoteOn (Steinberg::int32 sampleOffset, Steinberg::int16 pitch, float velocity, Steinberg::int16 channel = 0,
                    Steinberg::int32 noteId = -1);
    void addNoteOff (Steinberg::int32 sampleOffset, Steinberg::int16 pitch, float velocity = 0.0f,
                     Steinberg::int16 channel = 0, Steinberg::int32 noteId = -1);

    const std::vector<Steinberg::Vst::Event>& events() const { return list; }
    void clear() { list.clear(); }

private:
    std::vector<Steinberg::Vst::Event> list;
};
} // namespace vst3host
