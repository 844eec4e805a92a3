// The boxes and pages laid over the whole window, after the window was
// resized and zoomed while they were shown: the window shows, read back from
// the display, exactly what a window opened at the final size and zoom and
// brought into the same state shows, and what the box shows lies inside the
// window. Each test's window must lie uncovered while it is read, so these
// run on the display of their own that the window tests take turns on.
#include "WindowDriving.h"
#include "support/ShownPluginWindow.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/WindowPixels.h"

#include "librarian/FileResults.h"
#include "model/EditorGeometry.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/ContainerClass.h"
#include "ui/editor/MidiSetupPage.h"
#include "ui/editor/MsgCont.h"
#include "ui/editor/ProgBar.h"
#include "ui/keyboard/KeyBrd.h"

using namespace karvex;

namespace
{
enum class BoxShown { finder, finderAfterKeys, midiSetup, controlMidiSetup, about, longMessage, progress };

const char* boxShownName (BoxShown b)
{
    switch (b)
    {
        case BoxShown::finder:          return "finder";
        case BoxShown::finderAfterKeys: return "finder, keys pressed after the resize";
        case BoxShown::midiSetup:       return "MIDI setup page";
        case BoxShown::controlMidiSetup: return "MIDI setup page of the control build";
        case BoxShown::about:           return "about panel";
        case BoxShown::longMessage:     return "message box with a long reason";
        case BoxShown::progress:        return "progress box";
    }
    return "?";
}

/** One step of a sequence: a new width, or a zoom in percent. */
struct SizeStep
{
    enum Kind { width, zoom } kind;
    int value;
};

SizeStep widthOf (int w)    { return { SizeStep::width, w }; }
SizeStep zoomOf (int p)     { return { SizeStep::zoom, p }; }

/** A window opened at a width and a zoom, with the keyboard shown or hidden. */
struct OpeningSize
{
    int width, zoom;
    bool keyboardShown;
};

// A 10-byte program file whose name has 249 characters, refused.
juce::String longRefusal()
{
    FileLoadResult refused = FileLoadResult::refused (FileRefusal::tooShort);
    refused.fileName = juce::String::repeatedString ("abcdefghij", 24) + "abcde.qzprg";
    return refused.getMessage();
}

/** The plug-in window on the display, as a host shows it, in one state. */
class ResizedBoxesWindow
{
public:
    ResizedBoxesWindow (OpeningSize size, BoxShown box)
        : bed (box == BoxShown::controlMidiSetup ? BuildVariant::control : BuildVariant::instrument)
    {
        bed.synth.setFaults ({ true });   // nothing answers: nothing changes while the window is read
        bed.openEditor();
        bed.main().closeAboutPanel();     // the first opening's
        bed.drain();

        if (bed.model().keyboardShown != size.keyboardShown)
            bed.main().runAppBarCommand (AppBar::keysId, bed.main().appBar.get());

        apply (widthOf (size.width));
        apply (zoomOf (size.zoom));
        window = showInHostWindow (bed.getEditor(), { 0, 0 }, false);
        settle();
    }

    ~ResizedBoxesWindow()
    {
        window->clearContentComponent();
        window.reset();
        bed.closeEditor();
    }

    MainComp& main()   { return bed.main(); }

    void apply (SizeStep step)
    {
        if (step.kind == SizeStep::width)
            bed.getEditor().setSize (step.value, bed.getEditor().getHeight());
        else
            main().applyEditorScale (MainComp::zoomChosen,
                                     (float) step.value / 100.0f * (float) EditorGeometry::basePanelHeight);

        settle();

        // As the window system asks a host's resized window to be drawn
        // anew: JUCE's own repaint of a resized window is limited to the
        // size it had before.
        if (window != nullptr)
        {
            window->repaint();
            settle();
        }
    }

    void show (BoxShown b)
    {
        switch (b)
        {
            case BoxShown::finder:
            case BoxShown::finderAfterKeys: main().showProgramFinder(); break;
            case BoxShown::midiSetup:
            case BoxShown::controlMidiSetup: main().toggleMidiSetup(); break;
            case BoxShown::about:           main().toggleAboutPanel (0); break;
            case BoxShown::longMessage:     main().showMessage (longRefusal()); break;
            case BoxShown::progress:
                // Bank 1 sent, held at one step: the sending's ticks stop.
                main().startBankTransfer (100);
                main().stopTimer();
                main().progressBox->setProgress (37, "036 Saw Lead");
                break;
        }

        settle();
    }

    /** Alt+S, Alt+A, Down in the finder, delivered through the window's peer. */
    void pressFinderKeys()
    {
        auto* peer = bed.getEditor().getPeer();
        ASSERT_NE (peer, nullptr);

        for (const auto& key : { juce::KeyPress ('s', juce::ModifierKeys::altModifier, 's'),
                                 juce::KeyPress ('a', juce::ModifierKeys::altModifier, 'a'),
                                 juce::KeyPress (juce::KeyPress::downKey) })
        {
            peer->handleKeyPress (key);
            bed.drain();
        }
    }

    /** Everything that waits is handled, and what the window system tells
        of the resized window (the areas it shows anew) has come in and is
        handled too. */
    void settle()
    {
        bed.drain();

        if (auto* peer = bed.getEditor().getPeer())
        {
            waitUntilPutOnScreen (*peer);
            dispatchPendingMessages();
            bed.drain();
        }
    }

    /** What the window shows, but for the finder's blinking caret. */
    juce::Image picture()
    {
        settle();
        auto& editor = bed.getEditor();
        juce::Image shown;

        // The window system has the window's pixels once it has mapped it.
        runMessageLoopUntil ([&]
        {
            shown = pixelsOnScreen (editor, editor.getLocalBounds());
            return shown.isValid();
        });

        if (shown.isValid() && main().programFinder != nullptr)
        {
            auto& field = main().programFinder->nameField;
            juce::Graphics g (shown);
            g.setColour (juce::Colours::magenta);
            g.fillRect (editor.getLocalArea (&field, field.getLocalBounds()));
        }

        return shown;
    }

    juce::Component* frontOf (BoxShown b)
    {
        switch (b)
        {
            case BoxShown::finder:
            case BoxShown::finderAfterKeys: return main().programFinder.get();
            case BoxShown::midiSetup:
            case BoxShown::controlMidiSetup: return main().midiSetupPage.get();
            case BoxShown::about:           return main().aboutPanel.get();
            case BoxShown::longMessage:     return main().messageBox.get();
            case BoxShown::progress:        return main().progressBox.get();
        }
        return nullptr;
    }

    /** The areas the state shows, in the window's coordinates, and where its
        text must fit: each must lie inside the window. */
    juce::Array<std::pair<juce::String, juce::Rectangle<float>>> shownAreas (BoxShown b)
    {
        juce::Array<std::pair<juce::String, juce::Rectangle<float>>> areas;
        auto& m = main();
        auto& editor = bed.getEditor();
        auto add = [&] (const juce::String& name, juce::Component& c, juce::Rectangle<int> area)
        {
            areas.add ({ name, editor.getLocalArea (&c, area.toFloat()) });
        };
        auto addVisibleChildren = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
                if (child->isVisible())
                    add (child->getName().isNotEmpty() ? child->getName() : juce::String ("a child"), *child,
                         child->getLocalBounds());
        };

        switch (b)
        {
            case BoxShown::finder:
            case BoxShown::finderAfterKeys:
            {
                auto& finder = *m.programFinder;
                const auto field = finder.nameField.getBounds();

                // The prompt right-aligned left of the bank labels, and the
                // categories right of the names.
                const int promptWidth = (int) std::ceil (juce::Font ("Arial", 18.0f, juce::Font::plain)
                                                             .getStringWidthFloat ("Find Program by name: "));
                add ("prompt", finder, { field.getX() - 218 - promptWidth, field.getY(), promptWidth, 30 });
                add ("category column", finder, { field.getX() + 314, field.getY(), 120, field.getHeight() });
                add ("name field", finder, field);
                break;
            }
            case BoxShown::midiSetup:
            case BoxShown::controlMidiSetup:
            {
                auto& page = *m.midiSetupPage;
                addVisibleChildren (page);
                add ("frame", page, page.frameBounds);
                add ("key picture", page, { page.keyPictureOrigin.x, page.keyPictureOrigin.y, 375, 107 });
                break;
            }
            case BoxShown::about:
                areas.add ({ "artwork", editor.getLocalArea (m.aboutPanel.get(), m.aboutPanel->artworkArea()) });
                break;
            case BoxShown::longMessage:
            {
                auto& box = *m.messageBox;
                add ("box", box, { box.boxX, box.boxY, box.boxWidth, box.boxHeight });
                addVisibleChildren (box);
                break;
            }
            case BoxShown::progress:
            {
                auto& box = *m.progressBox;
                addVisibleChildren (box);
                break;
            }
        }

        return areas;
    }

    EditorTestBed bed;
    std::unique_ptr<juce::DocumentWindow> window;
};

/** The pixels where two pictures of one size differ outside some areas.
    Two windows opened alike on this display may draw the letters of a
    text, or its lines, a pixel or two apart: a pixel counts only when
    neither picture has its colour at that place or near it in the other. */
int resizedBoxesPixelsDiffering (const juce::Image& a, const juce::Image& b, const juce::RectangleList<int>& skipped,
                                 juce::Point<int>& first)
{
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (skipped.containsPoint ({ x, y }) || a.getPixelAt (x, y) == b.getPixelAt (x, y))
                continue;

            if (colourNearIn (a.getPixelAt (x, y), b, { x, y }, 2) && colourNearIn (b.getPixelAt (x, y), a, { x, y }, 2))
                continue;

            if (count++ == 0)
                first = { x, y };
        }

    return count;
}

struct ResizedBoxesRow
{
    OpeningSize opening;
    std::vector<SizeStep> steps;
};

juce::String describeResizedBoxesRow (const ResizedBoxesRow& row)
{
    juce::String s;
    s << "opened " << row.opening.width << " wide at " << row.opening.zoom << "%"
      << (row.opening.keyboardShown ? ", keyboard shown" : ", keyboard hidden");

    for (const auto& step : row.steps)
        s << (step.kind == SizeStep::width ? ", then " : ", zoom ") << step.value << (step.kind == SizeStep::width ? " wide" : "%");

    return s;
}
} // namespace

// Each box, each sequence of sizes and zooms: the picture after the sequence
// equals that of a window opened at the final size and zoom, and the box is
// inside it.
TEST (ResizedBoxes, ShowWhatAWindowOpenedAtTheFinalSizeShows)
{
    const std::vector<ResizedBoxesRow> rows {
        { { 1000, 100, false }, {} },    // no resize: the comparison itself
        { { 1000, 100, false }, { widthOf (1700) } },
        { { 2760, 100, false }, { widthOf (454) } },
        { { 1000, 100, false }, { widthOf (454), zoomOf (33) } },
        // The largest zoom with the keyboard hidden: with it shown the window
        // would take the whole height of the display and its frame more.
        { { 454, 50, false }, { widthOf (2760), zoomOf (150), widthOf (1000) } },
        { { 1600, 150, true }, { widthOf (454), zoomOf (33), widthOf (2760), widthOf (454) } },
    };

    const BoxShown boxes[] { BoxShown::finder, BoxShown::finderAfterKeys, BoxShown::midiSetup, BoxShown::controlMidiSetup,
                             BoxShown::about, BoxShown::longMessage, BoxShown::progress };

    for (const auto box : boxes)
        for (const auto& row : rows)
        {
            SCOPED_TRACE ((juce::String (boxShownName (box)) + ", " + describeResizedBoxesRow (row)).toStdString());

            juce::Image resized;
            OpeningSize finalSize = row.opening;
            {
                ResizedBoxesWindow w (row.opening, box);
                w.show (box);

                if (box == BoxShown::finder)
                    w.pressFinderKeys();

                for (const auto& step : row.steps)
                {
                    w.apply (step);
                    (step.kind == SizeStep::width ? finalSize.width : finalSize.zoom) = step.value;
                }

                if (box == BoxShown::finderAfterKeys)
                    w.pressFinderKeys();

                resized = w.picture();
                ASSERT_TRUE (resized.isValid());

                const auto window = w.bed.getEditor().getLocalBounds().toFloat().expanded (0.01f);

                for (const auto& [name, area] : w.shownAreas (box))
                    EXPECT_TRUE (window.contains (area)) << name << " at " << area.toString() << " in " << window.toString();

                // Nothing of the window lies in front of it.
                juce::Component* inFront = nullptr;

                for (auto* child : w.main().getChildren())
                    if (child->isVisible())
                        inFront = child;

                EXPECT_EQ (inFront, w.frontOf (box)) << (inFront != nullptr ? inFront->getName() : juce::String());
            }

            ResizedBoxesWindow fresh (finalSize, box);
            fresh.show (box);

            if (box == BoxShown::finder || box == BoxShown::finderAfterKeys)
                fresh.pressFinderKeys();

            const auto expected = fresh.picture();
            ASSERT_TRUE (expected.isValid());
            ASSERT_EQ (resized.getBounds(), expected.getBounds());

            juce::RectangleList<int> skipped;
            auto& freshEditor = fresh.bed.getEditor();

            // Two MIDI setup pages opened alike, without a resize, place the
            // lines of the help text up to a few pixels apart on this display;
            // where it lies is checked above.
            if (auto* page = fresh.main().midiSetupPage.get())
                skipped.add (freshEditor.getLocalArea (page->helpLabel.get(), page->helpLabel->getLocalBounds()));

            juce::Point<int> first;
            const int differing = resizedBoxesPixelsDiffering (resized, expected, skipped, first);
            EXPECT_EQ (differing, 0) << "first at " << first.toString();

            if (differing > 0 && juce::SystemStats::getEnvironmentVariable ("KARVEX_KEEP_PICTURES", {}).isNotEmpty())
            {
                const auto folder = juce::File (juce::SystemStats::getEnvironmentVariable ("KARVEX_KEEP_PICTURES", {}));
                const auto stem = juce::String (boxShownName (box)).retainCharacters ("abcdefghijklmnopqrstuvwxyz")
                                  + juce::String (finalSize.width) + "-" + juce::String (&row - rows.data());

                for (const auto& [suffix, image] : { std::pair { "-resized.png", resized }, std::pair { "-fresh.png", expected } })
                {
                    juce::FileOutputStream out (folder.getChildFile (stem + suffix));
                    out.setPosition (0);
                    out.truncate();
                    juce::PNGImageFormat().writeImageToStream (image, out);
                }
            }
        }
}

// A reason too long for the box is wrapped, every word of it, the file's
// name breaking where a line ends, and the box grows to show it whole above
// OK; in the narrowest window the box stays inside.
TEST (ResizedBoxes, TheMessageBoxShowsALongReasonWhole)
{
    const auto text = longRefusal();

    for (const auto& [w, h] : { std::pair { 1000, 750 }, std::pair { 454, 330 }, std::pair { 454, 298 }, std::pair { 2760, 1117 } })
    {
        MsgCont box (text, w, h);
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));

        const juce::Rectangle<int> boxArea (box.boxX, box.boxY, box.boxWidth, box.boxHeight);
        EXPECT_TRUE (juce::Rectangle<int> (0, 0, w, h).contains (boxArea)) << boxArea.toString();

        auto& label = *box.messageLabel;
        EXPECT_TRUE (boxArea.contains (label.getBounds()));
        EXPECT_LE (label.getBottom(), box.okButton->getY());
        EXPECT_TRUE (boxArea.contains (box.okButton->getBounds()));

        // The lines the text takes in the label's width fit its height.
        juce::GlyphArrangement lines;
        lines.addJustifiedText (label.getFont(), text, 0.0f, label.getFont().getAscent(), (float) label.getWidth(),
                                juce::Justification::horizontallyCentred);
        EXPECT_LE (lines.getBoundingBox (0, -1, true).getBottom(), (float) label.getHeight() + 0.5f);

        // And the label draws them all: its last line is where the text ends.
        const auto picture = label.createComponentSnapshot (label.getLocalBounds());
        const auto last = lines.getBoundingBox (lines.getNumGlyphs() - 1, 1, true).toNearestInt();
        int lit = 0;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt (x, y).getAlpha() > 0 && y >= last.getY() - 4)
                    ++lit;

        EXPECT_GT (lit, 0) << "nothing drawn on the last line";
        box.exitModalState (0);
    }
}
