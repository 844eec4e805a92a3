#pragma once

#include <juce_graphics/juce_graphics.h>

namespace karvex
{

/** Where each section panel lies on the editor panel's unscaled strip (x
    before scrolling), and section 0 on the application bar: the place of
    section id 0-27; an empty rectangle for any other id. */
inline juce::Rectangle<int> sectionPlace (int id) noexcept
{
    static constexpr int places[28][4] {
        {  280,  24, 560,  84 },
        {  491, 198, 289,  90 }, { 1112,  18, 740, 135 }, { 1112, 153, 740, 135 }, {  491, 108, 620,  90 },
        { 1853,  18, 350, 135 }, { 1853, 153, 350, 135 }, {   10,  18, 480,  90 }, {   10, 108, 480,  90 },
        {   10, 198, 480,  90 }, {  491,  18, 620,  90 }, {  780, 198, 331,  90 }, { 2204,  18, 560, 270 },
        {  491, 484, 289,  90 }, { 1112, 304, 740, 135 }, { 1112, 439, 740, 135 }, {  491, 394, 620,  90 },
        { 1853, 304, 350, 135 }, { 1853, 439, 350, 135 }, {   10, 304, 480,  90 }, {   10, 394, 480,  90 },
        {   10, 484, 480,  90 }, {  491, 304, 620,  90 }, {  780, 484, 331,  90 }, { 2204, 304, 560, 270 },
        { 3326,   2, 600, 285 }, { 3326, 288, 600, 286 }, { 2765,   2, 560, 572 } };

    if (id < 0 || id > 27)
        return {};

    const auto& p = places[id];
    return { p[0], p[1], p[2], p[3] };
}

inline int sectionX (int id) noexcept        { return sectionPlace (id).getX(); }
inline int sectionY (int id) noexcept        { return sectionPlace (id).getY(); }
inline int sectionWidth (int id) noexcept    { return sectionPlace (id).getWidth(); }
inline int sectionHeight (int id) noexcept   { return sectionPlace (id).getHeight(); }

} // namespace karvex
