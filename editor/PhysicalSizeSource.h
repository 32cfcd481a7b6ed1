#pragma once

/** A component sized to hold content of a fixed size in physical pixels: an engine's own editor window,
    which draws itself at its own size whatever the scale around it. Its logical size, times the scale
    it is shown at, can come out up to a pixel larger than that content; this lets the one who shows it
    (JUCE's VST3 view, the plug-in editor) use the content's exact size instead. */
class PhysicalSizeSource
{
public:
    /** Stores the size in physical pixels this component is sized for and answers true; false while it
        has a size it was not given for its content (by a host's resize, for instance). */
    virtual bool getPhysicalSize (int& width, int& height) const = 0;

protected:
    ~PhysicalSizeSource() = default;
};
