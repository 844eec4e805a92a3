#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** The zone strip of section 0: a small keyboard picture with the part at
    and above the split key (parameter 15) shaded, showing where the
    keyboard divides between the two timbres. It only displays: its section
    sets the split key, and ignores the change message a click sends. It
    keeps its size when its section is rescaled. Message thread only. */
class ZoneKeyClass : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();
    ~ZoneKeyClass() override;

    /** Stores the split key and repaints. */
    void setSplitKey (int note);

    /** The unscaled x of a note on the strip: 25 units an octave, the keys
        of an octave at 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 from C.
        Notes outside 0-127 are taken at the nearest end. */
    static int noteToStripX (int note) noexcept;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

    static constexpr int stripWidth = 269, stripHeight = 18;
    static constexpr juce::uint32 shadeColour = 0x66000000;

    int splitKey = 0;
    juce::Image picture;
    const float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};

} // namespace karvex
