#pragma once

#include "model/ParameterTable.h"

#include <array>
#include <vector>

namespace karvex
{

/** What a control's picture depends on beside its place and scale, taken
    from the table when it paints: a new program repaints only the controls
    whose picture would come out different. A look never taken (or dropped)
    matches nothing, so such a control always repaints. */
struct ControlLook
{
    // value, visible, minimum, maximum, last step (the step pattern's length, for it alone),
    // model variant (the oscillator type's category and texts)
    std::array<double, 6> fields {};
    bool known = false;

    static ControlLook of (const ParameterTable& table, int id)
    {
        ControlLook look;

        if (id < 0 || id >= ParameterTable::numProgramParameters)
            return look;

        const auto row = (size_t) id;
        look.fields = { (double) table.value[row].get(), (double) table.visible[row].get(),
                        (double) table.minimum[row].get(), (double) table.maximum[row].get(),
                        id == ParameterTable::idSteps ? (double) table.value[(size_t) lastStepId].get() : 0.0,
                        (double) table.modelVariant.get() };
        look.known = true;
        return look;
    }

    bool matches (const ControlLook& other) const noexcept
    {
        return known && other.known && fields == other.fields;
    }

    static constexpr int lastStepId = 230;
};

/** What a section's own drawing (labels, captions, brackets) depends on
    beside its layout: which of its controls show, the types of its own
    oscillator type boxes and the model variant. Taken only by a paint that covered the whole section;
    a partial paint under another look drops it, so the next new program
    repaints the section whole. */
struct SectionLook
{
    std::vector<int> fields;
    bool known = false;

    template <typename Controls>
    static SectionLook of (const ParameterTable& table, const Controls& controls)
    {
        SectionLook look;
        look.fields.reserve ((size_t) controls.size() + ParameterTable::oscTypeIds.size() + 1);

        for (auto* control : controls)
            look.fields.push_back (control->parameterId >= 0
                                       ? (int) table.visible[(size_t) control->parameterId].get() : -1);

        // The oscillator types of the section's own type boxes (its captions
        // and labels follow them); another section's type changes nothing here.
        for (auto* control : controls)
            for (int id : ParameterTable::oscTypeIds)
                if (control->parameterId == id)
                    look.fields.push_back (1000 + table.value[(size_t) id].get());

        look.fields.push_back ((int) table.modelVariant.get());
        look.known = true;
        return look;
    }

    bool matches (const SectionLook& other) const noexcept
    {
        return known && other.known && fields == other.fields;
    }
};

} // namespace karvex
