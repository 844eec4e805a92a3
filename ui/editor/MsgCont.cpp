#include "ui/editor/MsgCont.h"

#include <cmath>

namespace karvex
{

namespace
{
/** A label that wraps a text too long for one line, breaking a word longer
    than the line (a file's name) where the line ends instead of shortening
    it with an ellipsis. */
class WrappingMessageLabel : public juce::Label
{
public:
    using juce::Label::Label;

    /** Whether the text needs more than one line of this width. */
    bool isWrapped = false;

    /** The lines the text takes in that width with that font. */
    static juce::GlyphArrangement arrange (const juce::Font& font, const juce::String& text, float width)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText (font, text, 0.0f, font.getAscent(), width, juce::Justification::horizontallyCentred);
        return glyphs;
    }

    static int linesOf (juce::GlyphArrangement glyphs)
    {
        juce::Array<float> baselines;

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            baselines.addIfNotAlreadyThere (glyphs.getGlyph (i).getBaselineY());

        return juce::jmax (1, baselines.size());
    }

    void paint (juce::Graphics& g) override
    {
        if (! isWrapped)
        {
            juce::Label::paint (g);
            return;
        }

        const auto labelFont = getFont();
        auto glyphs = arrange (labelFont, getText(), (float) getWidth());
        const float textHeight = (float) linesOf (glyphs) * labelFont.getHeight();
        glyphs.moveRangeOfGlyphs (0, -1, 0.0f, juce::jmax (0.0f, ((float) getHeight() - textHeight) / 2.0f));

        g.setColour (findColour (juce::Label::textColourId));
        glyphs.draw (g);
    }
};

constexpr int labelInset = 10, buttonRowFromFoot = 36, okFromRight = 92, cancelFromRight = 180;
constexpr int wrappedTop = 6, wrappedMinHeight = 52;
} // namespace

MsgCont::MsgCont (const juce::String& text, int width, int height)
{
    auto* label = new WrappingMessageLabel ({}, text);
    messageLabel = label;
    messageLabel->setFont (juce::Font ("Arial", 18.0f, juce::Font::plain));
    messageLabel->setJustificationType (juce::Justification::centred);
    messageLabel->setEditable (false, false, false);
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    addAndMakeVisible (messageLabel);

    okButton = new ZyBut ("OK", okButtonId);
    addAndMakeVisible (okButton);
    okButton->addListener (this);

    // There is no way to cancel a message: the button exists, never shown.
    cancelButton = new ZyBut ("CANCEL", cancelButtonId);
    addChildComponent (cancelButton);
    cancelButton->setVisible (false);
    cancelButton->addListener (this);

    layOutBox (width, height);
    setBounds (0, 0, width, height);

    setAlwaysOnTop (true);

    // Modal without a loop and without a callback: the listener ends it.
    if (isModal)
        enterModalState (true, nullptr, false);

    setVisible (true);
    setBounds (0, 0, width, height);
}

MsgCont::~MsgCont()
{
    for (int i = getNumChildComponents(); --i >= 0;)
        delete getChildComponent (i);
}

void MsgCont::addListener (msgListener* listener)
{
    listeners.add (listener);
}

void MsgCont::zyButChanged (int code, int buttonId)
{
    if (code != ZyButCode::Released)
        return;

    const int kind = messageKind;
    listeners.callLastFirst ([kind, buttonId] (msgListener& l) { l.msgButtonClicked (kind, buttonId); });
}

void MsgCont::layOutBox (int width, int height)
{
    auto* label = static_cast<WrappingMessageLabel*> (messageLabel);
    const auto text = label->getText();

    boxWidth = juce::jmin (defaultBoxWidth, width - 2 * windowMargin);
    boxHeight = defaultBoxHeight;

    const int lineWidth = boxWidth - 2 * labelInset;
    const auto oneLine = juce::Font ("Arial", 18.0f, juce::Font::plain);
    const auto twoLines = juce::Font ("Arial", 16.0f, juce::Font::plain);

    // Two lines, split where they balance, as the label itself splits them,
    // while that shows every word whole; a longer text, or a word longer
    // than a line (a file's name), is wrapped line by line.
    juce::StringArray words;
    words.addTokens (text, " ", {});
    float longestWord = 0.0f;

    for (const auto& word : words)
        longestWord = juce::jmax (longestWord, twoLines.getStringWidthFloat (word));

    const bool fitsOneLine = oneLine.getStringWidthFloat (text) <= (float) lineWidth;
    label->isWrapped = ! fitsOneLine
                       && (longestWord > (float) lineWidth
                           || WrappingMessageLabel::linesOf (WrappingMessageLabel::arrange (twoLines, text, (float) lineWidth)) > 2);

    juce::Rectangle<int> labelArea;

    if (fitsOneLine)
    {
        label->setFont (oneLine);
        labelArea = { 0, labelInset, boxWidth, 24 };
    }
    else if (! label->isWrapped)
    {
        label->setFont (twoLines);
        label->setMinimumHorizontalScale (1.0f);
        labelArea = { labelInset, wrappedTop, lineWidth, wrappedMinHeight };
    }
    else
    {
        // The box grows down as far as the window lets it; a text that
        // still does not fit takes a smaller font.
        const int roomForText = height - 2 * windowMargin - (defaultBoxHeight - wrappedMinHeight);
        int textHeight = wrappedMinHeight;

        for (float size : { 16.0f, 14.0f, 12.0f, 10.0f })
        {
            const auto font = juce::Font ("Arial", size, juce::Font::plain);
            label->setFont (font);
            const int lines = WrappingMessageLabel::linesOf (WrappingMessageLabel::arrange (font, text, (float) lineWidth));
            textHeight = juce::jmax (wrappedMinHeight, (int) std::ceil ((float) lines * font.getHeight()));

            if (textHeight <= roomForText)
                break;
        }

        labelArea = { labelInset, wrappedTop, lineWidth, textHeight };
        boxHeight = defaultBoxHeight + textHeight - wrappedMinHeight;
    }

    boxX = (width - boxWidth) / 2;
    boxY = (height - boxHeight) / 2;

    label->setBounds (labelArea.translated (boxX, boxY));
    okButton->setButtonBounds (boxX + boxWidth - okFromRight, boxY + boxHeight - buttonRowFromFoot, 60, 24);
    cancelButton->setButtonBounds (boxX + boxWidth - cancelFromRight, boxY + boxHeight - buttonRowFromFoot, 60, 24);
    repaint();
}

void MsgCont::resized()
{
    // Still being built: the constructor places the children itself.
    if (okButton == nullptr || cancelButton == nullptr || messageLabel == nullptr)
        return;

    layOutBox (getWidth(), getHeight());
}

void MsgCont::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    g.fillAll (juce::Colour (0x55000000));

    g.setColour (juce::Colour (0x22000000));
    g.fillRoundedRectangle ((float) boxX + 10.0f, (float) boxY + 10.0f, (float) boxWidth, (float) boxHeight, 10.0f);

    const auto box = juce::Rectangle<int> (boxX, boxY, boxWidth, boxHeight).toFloat();
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (0xff777777));
    g.drawRoundedRectangle (box, 10.0f, 2.0f);
}

} // namespace karvex
