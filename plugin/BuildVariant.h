#pragma once

namespace karvex
{

/** The two deliverables share every source; the entry point of each bundle
    tells the processor which one it is. */
enum class BuildVariant
{
    instrument,
    control
};

} // namespace karvex
