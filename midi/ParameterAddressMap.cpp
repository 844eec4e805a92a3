#include "midi/ParameterAddressMap.h"

namespace karvex
{

namespace
{
    struct PageRange { int firstId, lastId, page, firstIndex; };

    // The synthesizer's parameter pages. The arpeggiator page holds its switch
    // at index 0 and the tempo at index 1, the other way round from their ids.
    const PageRange pageRanges[] =
    {
        {   0,  15, 0, 0 },   // program common: name, category, voice mode, timbre B channel, split key
        { 233, 233, 1, 0 },   // key response
        {  16,  77, 2, 0 },   // timbre A
        {  78,  95, 3, 0 },   // timbre A virtual patches
        {  96, 157, 4, 0 },   // timbre B
        { 158, 175, 5, 0 },   // timbre B virtual patches
        { 176, 186, 6, 0 },   // effects
        { 187, 220, 7, 0 },   // vocoder
        { 222, 222, 8, 0 },   // arpeggiator on/off
        { 221, 221, 8, 1 },   // tempo
        { 223, 232, 8, 2 },   // arpeggiator settings and steps
    };
}

void ParameterAddressMap::build()
{
    for (const auto& r : pageRanges)
        for (int id = r.firstId; id <= r.lastId; ++id)
        {
            pageOf[(size_t) id] = (juce::uint16) r.page;
            indexOf[(size_t) id] = (juce::uint16) (r.firstIndex + id - r.firstId);
        }

    parameterAt.fill (0);

    for (int id = 0; id <= 233; ++id)
        parameterAt[(size_t) (pageOf[(size_t) id] * indicesPerPage + indexOf[(size_t) id])] = (juce::uint16) id;
}

int ParameterAddressMap::findParameter (int page, int index) const noexcept
{
    // An index past a page's 64 slots would alias into the next page.
    if (page < 0 || index < 0 || index >= indicesPerPage)
        return -1;

    const int key = page * indicesPerPage + index;

    if (key >= size)
        return -1;

    if (key == 0)
        return 0;

    return parameterAt[(size_t) key] != 0 ? (int) parameterAt[(size_t) key] : -1;
}

} // namespace karvex
