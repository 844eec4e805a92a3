/*
 * Builds a row of category buttons with a label under each, and turns a button's change message
 * into the category number its listeners receive. A button's place in the array is its category,
 * and creation, layout and the callback all rely on that. The constructor sizes the children, and
 * layoutButtons then places them.
 */
#include "librarian/CatContainer.h"

#include "plugin/KarvexAudioProcessor.h"

namespace karvex
{

namespace
{
    const juce::Colour filterBackground { 0xff373535 };
}

CatContainer::CatContainer (KarvexAudioProcessor* owner)
    : processor (owner)
{
    for (int i = 0; i < buttonCount; ++i)
    {
        buttons[(size_t) i] = std::make_unique<ZyBut> (juce::String(), i);
        addChildComponent (*buttons[(size_t) i]);
        labels[(size_t) i] = std::make_unique<SimpleLabel> (12.0f, filterBackground, juce::Font::plain,
                                                            juce::Justification::centred);
        addChildComponent (*labels[(size_t) i]);
    }

    // The captions are taken once: a later change of model keeps them.
    for (int i = 0; i < buttonCount; ++i)
    {
        auto& button = *buttons[(size_t) i];
        button.addChangeListener (this);

        // Only indices 1 to 7 ask the model for a name. Without a processor those seven captions
        // stay empty.
        if (i == 0)
            button.caption = "-----";
        else if (i == allPrograms)
            button.caption = "All";
        else
            button.caption = processor != nullptr ? processor->model.parameterTable.getCategoryName (i).toUpperCase()
                                                  : juce::String();

        button.setButtonBounds (0, 0, 100, 18);
        button.setVisible (true);
        labels[(size_t) i]->setSize (100, 18);
        labels[(size_t) i]->setVisible (true);
    }
}

CatContainer::~CatContainer()
{
    for (auto& button : buttons)
        button->removeChangeListener (this);
}

void CatContainer::addListener (CatListener* listener)
{
    listeners.add (listener);
}

void CatContainer::layoutButtons()
{
    for (int i = 0; i < buttonCount; ++i)
    {
        auto& button = *buttons[(size_t) i];
        // Button 5, for example, is column 1 of row 1, so it lands at (110, 46) and its label at y
        // 68.
        button.setPosition ((i % 4) * 110, (i / 4) * 46);
        labels[(size_t) i]->setBounds (button.getX(), button.getY() + 22, buttons[3]->getWidth(), 22);
    }
}

void CatContainer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int i = 0; i < buttonCount; ++i)
        if (source == buttons[(size_t) i].get())
        {
            // The index is captured by value. A source that matches no button notifies nobody.
            listeners.callLastFirst ([i] (CatListener& l) { l.categoryChosen (i); });
            return;
        }
}

void CatContainer::paint (juce::Graphics& g)
{
    g.fillAll (filterBackground);
}

} // namespace karvex
