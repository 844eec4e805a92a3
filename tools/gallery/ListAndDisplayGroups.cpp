// The program grid over the factory bank, the selection list, the horizontal
// scroll bar and the LCD display.
#include "GalleryGroups.h"

#include "midi/MidiBackend.h"
#include "support/VirtualMidiBackend.h"
#include "model/ValueNames.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/HorScrollClass.h"
#include "ui/widgets/LCD_Comp.h"
#include "ui/widgets/ZysGrid.h"
#include "ui/widgets/ZysList.h"

#include <cstdlib>
#include <memory>

namespace karvex::gallery
{

namespace
{
    /** A processor whose model starts from the factory bank and whose
        settings and working-bank files go to a scratch folder, never to the
        user's own: HOME points there while the processor lives. Its MIDI
        ports see an empty in-memory system instead of the machine's. */
    class ScratchProcessor
    {
    public:
        ScratchProcessor()
        {
            // Copied into a String before setenv, because the pointer from getenv may no longer be
            // valid once the variable changes.
            if (const char* home = std::getenv ("HOME"))
                savedHome = home;

            ::setenv ("HOME", scratch.getFullPathName().toRawUTF8(), 1);
            // Built only after HOME points to the scratch folder, so that paths the processor
            // derives from HOME land there. This is why it is held by pointer and not as a plain
            // member.
            processor = std::make_unique<KarvexAudioProcessor>();
            processor->model.workingBank->restoreFactoryBank();
        }

        ~ScratchProcessor()
        {
            // The processor goes first, while HOME still names the scratch folder, so anything it
            // writes on closing stays out of the user's home. Only then is HOME put back and the
            // folder deleted.
            processor.reset();

            // An empty savedHome means HOME was unset or empty at the start; both cases end with
            // it unset.
            if (savedHome.isNotEmpty())
                ::setenv ("HOME", savedHome.toRawUTF8(), 1);
            else
                ::unsetenv ("HOME");

            scratch.deleteRecursively();
        }

        KarvexAudioProcessor* get() const noexcept   { return processor.get(); }

    private:
        // Declared before the processor, so the in-memory MIDI system is in place when the
        // processor is built and is still there when it is destroyed.
        ScopedDefaultMidiBackend noDevices { std::make_shared<VirtualMidiBackend>() };
        // createTempFile only picks an unused name; it does not create the folder.
        juce::File scratch { juce::File::createTempFile ("karvex-gallery-home") };
        juce::String savedHome;
        std::unique_ptr<KarvexAudioProcessor> processor;
    };

    /** A grid as the program-bank panel configures it. */
    void configure (ZysGrid& grid, int rowHeight, int width, int height)
    {
        grid.setColumnWidths ({ 50, 140, 100, 0 });
        grid.setRowHeight (rowHeight);
        grid.setDefaultColours();
        grid.scrollBarWidth = 32;
        grid.setRowFilter (0, 0);
        grid.setSize (width, height);
    }

    /** A list as the oscillator-type dialog configures it. */
    void configure (ZysList& list, int width, int height)
    {
        list.setColumnWidths ({ 50, 140, 100, 0 });
        list.setDefaultLayout();
        list.setDefaultColours();
        list.scrollBarWidth = 32;

        for (int i = 0; i < ValueNames::oscTypesVespiral.count; ++i)
            list.items.add (ValueNames::oscTypesVespiral[i]);

        // The row count is kept apart from the items, so it has to be set after the loop has
        // filled them.
        list.rowCount = list.items.size();
        list.setSize (width, height);
    }

    /** The category with the fewest programs in the bank (but at least one). */
    int rarestCategory (ZysGrid& grid)
    {
        // The starting count, 1048576, is far above the size of a bank, so the first category with
        // programs replaces it. Counts of 40, 12, 0 and 12 give category 1: empty ones are skipped
        // and a tie keeps the lower number. If all eight are empty the result is 0.
        int best = 0, bestCount = 1 << 20;

        for (int category = 0; category < 8; ++category)
        {
            // Counting works by filtering the grid itself, which is left on category 7 afterwards;
            // the caller must set the filter it wants.
            grid.setRowFilter (1, category);

            if (grid.rowCount > 0 && grid.rowCount < bestCount)
            {
                best = category;
                bestCount = grid.rowCount;
            }
        }

        return best;
    }
}

void gridAndList (GallerySheet& sheet)
{
    // Declared ahead of the grids and lists, which are given its raw pointer, so it outlives them.
    ScratchProcessor processor;
    sheet.beginGroup ("Program grid (ZysGrid) over the factory bank, selection list (ZysList)");

    {
        ZysGrid grid (processor.get());
        configure (grid, 34, 320, 340);
        grid.selectRow (2);
        sheet.add (grid, "rows of 34, row 003 selected");
    }

    {
        ZysGrid grid (processor.get());
        configure (grid, 38, 320, 228);
        grid.scrollTo (147);
        // Rows count from 0, so row 149 is program 150. A height of 228 holds six rows of 38.
        grid.setSelectedRow (149);
        sheet.add (grid, "write dialog: rows of 38, current program 150");
    }

    sheet.newRow();

    {
        ZysGrid grid (processor.get());
        configure (grid, 34, 320, 340);
        const auto category = rarestCategory (grid);
        grid.setRowFilter (1, category);
        sheet.add (grid, "filtered to " + processor.get()->model.parameterTable.getCategoryName (category)
                             + " (" + juce::String (grid.rowCount) + " programs)");
    }

    {
        ZysList list (processor.get());
        configure (list, 300, 260);
        list.scrollTo (30);
        // The label here uses the index as it is, 32 as 032, whereas the grid's row 2 is labelled
        // 003.
        list.selectRow (32);
        sheet.add (list, "oscillator types, 032 selected");
    }

    {
        ZysList list (processor.get());
        configure (list, 300, 156);
        // The count reaches past the end and is clipped by removeRange, so the first three items
        // remain. With rowCount at 5, rows 3 and 4 have no text behind them.
        list.items.removeRange (3, list.items.size());
        list.rowCount = 5;
        sheet.add (list, "5 rows, 3 items");
    }
}

void scrollBarAndLcd (GallerySheet& sheet)
{
    ScratchProcessor processor;
    sheet.beginGroup ("Horizontal scroll bar (HorScrollClass), LCD display (LCD_Comp)");

    // The two ends of the range and its exact middle, 1150 / 2 = 575.
    for (int value : { 0, 575, 1150 })
    {
        HorScrollClass bar (1150);
        bar.setSize (500, HorScrollClass::barHeight);
        bar.value = value;
        sheet.add (bar, "500 wide, value " + juce::String (value) + " of 1150");
    }

    sheet.newRow();

    // This grid is not put on the sheet; it serves only as the source of the program texts shown
    // on the displays below.
    ZysGrid grid (processor.get());
    configure (grid, 34, 320, 340);

    for (int program : { 0, 41, 299 })
    {
        const auto texts = grid.getRowTexts (program);
        LCD_Comp lcd (processor.get(), true);
        lcd.setScaledBounds (0, 0, 1.0f);
        lcd.setDisplay (program, 0, texts.name, texts.category, texts.revDelay, texts.modFx, texts.preFx,
                        texts.arp, texts.tempo);
        sheet.add (lcd, "application bar, program " + texts.number);
    }

    {
        const auto texts = grid.getRowTexts (7);
        LCD_Comp lcd (processor.get(), false);
        lcd.setScaledBounds (0, 0, 1.0f);
        // Name and category come from the grid as before, while the five remaining fields are
        // passed empty.
        lcd.setDisplay (7, 0, texts.name, texts.category, "", "", "", "", "");
        sheet.add (lcd, "write dialog (no fields)");
    }

    {
        LCD_Comp lcd (processor.get(), false);
        lcd.setScaledBounds (0, 0, 1.0f);
        // Fixed texts in place of a program's own: twelve of a very wide letter for the name and
        // an overlong second line, so that both run out of room.
        lcd.setDisplay (99, 0, "WWWWWWWWWWWW", "An information line far too long for its box", "", "", "", "", "");
        sheet.add (lcd, "long texts end in an ellipsis");
    }
}

} // namespace karvex::gallery
