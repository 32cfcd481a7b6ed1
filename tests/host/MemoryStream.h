#pragma once

#include "HostOwned.h"

#include <vector>

namespace vst3host
{
/** An IBStream over a byte vector, for getState/setState: writing at the position grows the data,
    reading stops at its end. The host owns it by value; see HostOwned. */
class MemoryStream : public HostOwned<Steinberg::IBStream>
{
public:
    MemoryStream() = default;
    /** A stream to read from, positioned at the start. */
    explicit MemoryStream (std::vector<unsigned char> initialData);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    /** Positions before the start are refused; past the end are allowed (a later write fills the gap
        with zeros). */
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    const std::vector<unsigned char>& data() const { return bytes; }

    /** Moves the read/write position back to the start. */
    void rewind() { position = 0; }

private:
    std::vector<unsigned char> bytes;
    Steinberg::int64 position = 0;
};
} // namespace vst3host
