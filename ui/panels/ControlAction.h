#pragma once

namespace karvex
{

/** What a control or an envelope display means by its change message: the
    code it leaves in its changeCode member before sending. */
enum ControlAction
{
    envelopeValuesChanged = 1,
    magnifyRequest = 100
};

} // namespace karvex
