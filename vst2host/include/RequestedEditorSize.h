#pragma once

/** Private dispatcher opcodes of the patched VST2 host layer (vst2host/0001-requested-editor-size.patch).
    juce::VSTPluginFormat::dispatcher with one of them on an engine instance answers the width or the
    height of the engine's last audioMasterSizeWindow request, in the engine's pixels, 0 before the first
    one; the engine itself is never called. The VST 2.4 effect interface assigns neither number. */
constexpr int requestedEditorWidthOpcode = 99;

/** See requestedEditorWidthOpcode; answers the height. */
constexpr int requestedEditorHeightOpcode = 98;
