#pragma once

// The VST3 SDK interfaces the host speaks, from JUCE's copy of the SDK (3.7.2).
//
// Interface IDs: every SDK header declares, next to each interface, a constant `<Interface>_iid` with
// internal linkage, so each translation unit has its own copy and nothing needs defining. The
// `<Interface>::iid` members, by contrast, must be defined exactly once per program, and
// korvathen_core (JUCE's VST3 hosting) already defines them. The host library therefore only ever
// uses `<Interface>_iid` (through queryInterface below) and defines no IID; a test program that
// links both libraries gets JUCE's definitions once, and may use `::iid` or FUnknownPtr itself.
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstattributes.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <pluginterfaces/vst/vsttypes.h>

namespace vst3host
{
/** Asks object for the interface with the ID iid (pass the SDK's `<Interface>_iid` constant).
    Returns a reference-holding pointer, or null when object is null or does not answer. */
template <typename Interface>
Steinberg::IPtr<Interface> queryInterface (Steinberg::FUnknown* object, const Steinberg::TUID iid)
{
    if (object == nullptr)
        return {};
    void* result = nullptr;
    if (object->queryInterface (iid, &result) != Steinberg::kResultOk || result == nullptr)
        return {};
    return Steinberg::owned (static_cast<Interface*> (result));
}
} // namespace vst3host
