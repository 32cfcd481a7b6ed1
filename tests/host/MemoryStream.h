#pragma once

#include "HostOwned.h"

#include <vector>

namespace vst3host
{
/** An IBStream over a byte vector, for getState/setState: writing at the position grows the data,
    reading stops at its end. The host owns it by value; see HostOwned.
    Hosts' own streams differ in two ways a plug-in must cope with, and both can be set: a read may
    hand out fewer bytes than asked for (legal for IBStream), and the stream may also answer
    ISizeableStream with its size, as the SDK's memory stream and many DAWs' streams do. */
class MemoryStream : public HostOwned<Steinberg::IBStream>, public Steinberg::ISizeableStream
{
public:
    MemoryStream() = default;
    /** A stream to read from, positioned at the start. */
    explicit MemoryStream (std::vector<unsigned char> initialData);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    // Both bases are FUnknowns; the host owns the stream either way.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    /** Positions before the start are refused; past the end are allowed (a later write fills the gap
        with zeros). */
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    /** ISizeableStream, answered only after answerStreamSize (true). */
    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

    const std::vector<unsigned char>& data() const { return bytes; }

    /** Moves the read/write position back to the start. */
    void rewind() { position = 0; }

    /** Each read hands out at most this many bytes (0, the default: as many as asked for). */
    void limitReadsTo (Steinberg::int32 maximumBytesPerRead) { readLimit = maximumBytesPerRead; }

    /** Whether the stream answers ISizeableStream (off by default). */
    void answerStreamSize (bool shouldAnswer) { sizeable = shouldAnswer; }

private:
    std::vector<unsigned char> bytes;
    Steinberg::int64 position = 0;
    Steinberg::int32 readLimit = 0;
    bool sizeable = false;
};
} // namespace vst3host
