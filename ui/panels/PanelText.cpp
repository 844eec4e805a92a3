/*
 * Draws panel texts and frame lines, first adding each to the current log if there is one. A log
 * becomes current when constructed and puts the previous one back when destroyed. Nested logs must
 * therefore end in reverse order, and only the innermost records.
 */
#include "ui/panels/PanelText.h"

namespace karvex
{

namespace
{
    ScopedPanelTextLog* currentLog = nullptr;
}

void drawPanelText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box,
                    juce::Justification justification, bool useEllipsis)
{
    if (currentLog != nullptr)
    {
        const auto& font = g.getCurrentFont();
        currentLog->add ({ text, box, justification, font.getHeight(), font.isBold() });
    }

    g.drawText (text, box, justification, useEllipsis);
}

void drawPanelLine (juce::Graphics& g, juce::Rectangle<float> line)
{
    if (currentLog != nullptr)
        currentLog->lines.add (line);

    g.drawRect (line, 1.0f);
}

ScopedPanelTextLog::ScopedPanelTextLog() : previous (currentLog)   { currentLog = this; }
ScopedPanelTextLog::~ScopedPanelTextLog()                           { currentLog = previous; }

// The result points into the log's array, so a later add or clear can leave it dangling.
const DrawnPanelText* ScopedPanelTextLog::find (const juce::String& text) const
{
    for (auto& t : drawn)
        if (t.text == text)
            return &t;

    return nullptr;
}

int ScopedPanelTextLog::count (const juce::String& text) const
{
    int n = 0;

    for (auto& t : drawn)
        n += t.text == text ? 1 : 0;

    return n;
}

} // namespace karvex
