// The library list and its category filter, as components of their own over
// the plug-in window: a library of 40 factory programs filtered by BASS.
#include "WindowHarness.h"

#include "librarian/CatContainer.h"
#include "librarian/SimpleLabel.h"
#include "librarian/ZysFile.h"
#include "model/FactoryImages.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

/** The list and the filter where the library page puts them, on a window of
    their own over the plug-in window. It hides when the plug-in window goes
    and is deleted when JUCE shuts down. */
class LibrarySample : public juce::Component,
                      public juce::DeletedAtShutdown,
                      private juce::ComponentListener
{
public:
    LibrarySample (KarvexAudioProcessor* processor, juce::Component& over)
        : list (processor), filter (processor), watched (&over)
    {
        list.listWidth = 302;
        list.setBounds (20, 10, 334, 510);
        addAndMakeVisible (list);

        filter.setBounds (400, 140, 440, 380);
        filter.layoutButtons();
        addAndMakeVisible (filter);

        title.setBounds (400, 100, 300, 30);
        addAndMakeVisible (title);

        over.addComponentListener (this);
        addToDesktop (0);
        setBounds (over.getScreenBounds());
        setVisible (true);
    }

    ~LibrarySample() override
    {
        if (watched != nullptr)
            watched->removeComponentListener (this);
    }

    void paint (juce::Graphics& g) override   { g.fillAll (juce::Colour (0xff373535)); }

    /** Fills the counts as the page does. */
    void showCounts()
    {
        for (int i = 0; i < 8; ++i)
            filter.getCountLabel (i).setNumber (list.categoryCounts[(size_t) i]);

        filter.getCountLabel (8).setText ("Size: " + juce::String (list.getNumPrograms()));
    }

    ZysFile list;
    CatContainer filter;
    SimpleLabel title { 16.0f, juce::Colour (0xff373535), juce::Font::bold, juce::Justification::centredLeft };

private:
    void componentBeingDeleted (juce::Component& c) override
    {
        c.removeComponentListener (this);
        watched = nullptr;
        setVisible (false);
        removeFromDesktop();
    }

    juce::Component::SafePointer<juce::Component> watched;
};

void filteredLibrary (WindowHarness& h)
{
    h.open();

    auto* sample = &h.keep (new LibrarySample (h.bed.processor.get(), h.bed.getEditor()));
    auto& list = sample->list;

    // 40 factory programs of the model in use: 18 basses, so that the
    // filtered list scrolls, and the others spread over every category.
    const auto factory = getFactoryPrograms (h.bed.model().parameterTable.modelVariant.get());
    const int available = (int) (factory.size / 316);
    const auto categoryOf = [&factory] (int n) { return (int) factory.data[n * 316 + 12]; };
    juce::Array<int> chosen;

    for (int n = 0; n < available && chosen.size() < 18; ++n)
        if (categoryOf (n) == 2)
            chosen.add (n);

    for (int round = 0; round < 40 && chosen.size() < 40; ++round)
        for (int category = 0; category < 8 && chosen.size() < 40; ++category)
            if (category != 2)
                for (int n = 0, seen = 0; n < available; ++n)
                    if (categoryOf (n) == category && seen++ == round)
                    {
                        chosen.add (n);
                        break;
                    }

    chosen.sort();

    for (const int n : chosen)
        list.programs.insert (list.programs.end(), factory.data + n * 316, factory.data + (n + 1) * 316);

    list.filterCategory = 2;
    list.rebuildVisibleRows (1);
    list.selectRow (1);
    sample->showCounts();
    sample->title.setText (h.bed.model().parameterTable.getCategoryName (2));
    h.settle();
}

const SceneList::Add libraryScenes { { "library-list-filtered", filteredLibrary } };
}
