#pragma once

// Our VST2 interface header, included the way JUCE's VST2 host includes it, so that tests can name
// opcodes and flags (Vst2::effSetProgramName, ...) when they read an engine's log.
namespace Vst2
{
struct AEffect;
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2
