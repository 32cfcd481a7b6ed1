#pragma once

#include "RefCounted.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vst3host
{
/** The attribute list of a host message (IAttributeList): integers, floats, strings and binary
    blocks stored by attribute ID. A value read back has the type it was stored with; asking for
    another type or a missing ID answers kResultFalse. */
class HostAttributeList : public RefCounted<Steinberg::Vst::IAttributeList>
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    Steinberg::tresult PLUGIN_API setInt (AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt (AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat (AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat (AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString (AttrID id, const Steinberg::Vst::TChar* string) override;
    /** Copies the string NUL-terminated, cut to sizeInBytes. */
    Steinberg::tresult PLUGIN_API getString (AttrID id, Steinberg::Vst::TChar* string,
                                             Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary (AttrID id, const void* data, Steinberg::uint32 sizeInBytes) override;
    /** data stays valid until the attribute is set again or the list is destroyed. */
    Steinberg::tresult PLUGIN_API getBinary (AttrID id, const void*& data, Steinberg::uint32& sizeInBytes) override;

private:
    using Value = std::variant<Steinberg::int64, double, std::wstring, std::vector<unsigned char>>;
    std::map<std::string, Value> values;
};
} // namespace vst3host
