// The program finder over a bank whose only named programs are 17 "Strings",
// 40 "STAB Bass" and 201 "stepper": typing, moving and choosing by name and
// by number, and when it asks to be closed.
#include "support/EditorTestBed.h"

#include "model/Bank_Program.h"
#include "ui/editor/ContainerClass.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
// The fixture listens to the finder itself: a change message from it is a request to be closed,
// and the tests count these.
class ContainerClassTest : public ::testing::Test, public juce::ChangeListener
{
protected:
    void SetUp() override
    {
        auto& bank = *bed.model().workingBank;

        // Blanks every name first, so that a name search can match nothing but the three programs
        // named below.
        for (int i = 0; i < Bank_Program::programCount; ++i)
            bank.renameProgram (i, {});

        bank.renameProgram (17, "Strings");
        bank.renameProgram (40, "STAB Bass");
        bank.renameProgram (201, "stepper");
        // Starts from program 0, which none of the searches picks, so an unchanged 0 means that
        // nothing was selected.
        bed.model().parameterTable.value[ParameterTable::idProgramNumber] = 0;

        finder.setBounds (0, 0, 900, 500);
        finder.addChangeListener (this);
        // The finder is a member and was built before the renames, so the search is started after
        // them, when the names are in place.
        finder.startNameSearch();
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++closeRequests; }

    static juce::KeyPress alt (int key)   { return juce::KeyPress (key, juce::ModifierKeys::altModifier, 0); }
    static juce::KeyPress plain (int key) { return juce::KeyPress (key); }

    // Returns whether the finder used the key. Its change message is dispatched before returning,
    // so closeRequests is already up to date when the caller looks at it.
    bool press (const juce::KeyPress& key)
    {
        const bool used = finder.keyPressed (key);
        finder.dispatchPendingMessages();
        return used;
    }

    int current() { return bed.model().parameterTable.value[ParameterTable::idProgramNumber].get(); }

    // Joins the typed text, both fields and the number of matches into one string, so one
    // comparison covers them together and a failure shows them side by side.
    juce::String state()
    {
        return "'" + finder.typedText + "' name '" + finder.nameField.getText() + "' number '"
               + finder.numberField.getText() + "' matches " + juce::String (finder.matches.size());
    }

    // Declared before the finder, which takes its processor: members are built in this order and
    // destroyed in reverse, so the processor outlives the finder.
    EditorTestBed bed;
    ContainerClass finder { bed.processor.get(), true };
    int closeRequests = 0;
};

TEST_F (ContainerClassTest, TheIndexHoldsEachNameWithItsNumberSortedWithoutCase)
{
    ASSERT_EQ (finder.nameIndex.size(), 300);
    // An entry is the name followed by the number in four digits. A blank name leaves just the
    // digits, and these entries sort ahead of the named ones.
    EXPECT_EQ (finder.nameIndex[0], "0000");
    EXPECT_TRUE (finder.nameIndex.contains ("0005"));
    EXPECT_EQ (finder.nameIndex[297], "STAB Bass0040");
    // Without case the order is "sta", "ste", "str". A comparison with case would put "Strings"
    // before "stepper", since capitals come before small letters.
    EXPECT_EQ (finder.nameIndex[298], "stepper0201");
    EXPECT_EQ (finder.nameIndex[299], "Strings0017");
}

TEST_F (ContainerClassTest, ANameSearchFindsMovesAndSelects)
{
    struct Step { juce::KeyPress key; bool used; const char* expected; };
    // The steps run on one finder, each starting where the last one ended. Up on the first match
    // and Down on the last stay where they are. Moving puts the whole name into the typed text but
    // keeps the three matches; Alt+space then searches with that text, "stepper", and one match is
    // left. A letter without Alt is not used.
    const Step steps[] = {
        { alt ('S'), true,               "'S' name 'S' number '040' matches 3" },
        { alt ('T'), true,               "'ST' name 'ST' number '040' matches 3" },
        { plain (juce::KeyPress::upKey), true,   "'ST' name 'ST' number '040' matches 3" },
        { plain (juce::KeyPress::downKey), true, "'stepper' name 'stepper' number '201' matches 3" },
        { plain (juce::KeyPress::downKey), true, "'Strings' name 'Strings' number '017' matches 3" },
        { plain (juce::KeyPress::downKey), true, "'Strings' name 'Strings' number '017' matches 3" },
        { plain (juce::KeyPress::upKey), true,   "'stepper' name 'stepper' number '201' matches 3" },
        { alt (' '), true,               "'stepper' name 'stepper' number '201' matches 1" },
        { plain ('x'), false,            "'stepper' name 'stepper' number '201' matches 1" },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.expected);
        EXPECT_EQ (press (s.key), s.used);
        EXPECT_EQ (state(), s.expected);
    }

    EXPECT_EQ (closeRequests, 0);
    // Return does both things at once: it selects the program shown, 201, and asks to be closed.
    EXPECT_TRUE (press (plain (juce::KeyPress::returnKey)));
    EXPECT_EQ (current(), 201);
    EXPECT_EQ (closeRequests, 1);
}

TEST_F (ContainerClassTest, ALetterThatLeavesNoMatchStartsOver)
{
    press (alt ('S'));
    // No name starts with "SQ", so the text, both fields and the matches are cleared instead of
    // keeping the "S".
    press (alt ('Q'));
    EXPECT_EQ (state(), "'' name '' number '' matches 0");

    press (alt ('s'));
    press (alt ('t'));
    press (alt ('r'));
    // The text takes the spelling of the first match: "st" shows as "ST" from "STAB Bass", and
    // with the "r" it becomes "Str" from "Strings".
    EXPECT_EQ (state(), "'Str' name 'Str' number '017' matches 1");

    EXPECT_TRUE (press (plain (juce::KeyPress::backspaceKey)));
    // One letter less widens the search again, from one match to three, and the spelling goes back
    // to that of "STAB Bass".
    EXPECT_EQ (state(), "'ST' name 'ST' number '040' matches 3");
}

TEST_F (ContainerClassTest, ReturnWithAnEmptyNameFieldNeitherSelectsNorCloses)
{
    // No letter has been typed yet. The key still counts as used, although it does nothing.
    EXPECT_TRUE (press (plain (juce::KeyPress::returnKey)));
    EXPECT_EQ (current(), 0);
    EXPECT_EQ (closeRequests, 0);

    // Right selects without closing; Esc only closes.
    press (alt ('S'));
    EXPECT_TRUE (press (plain (juce::KeyPress::rightKey)));
    // "S" has three matches and 40 is the first of them, so that is the one selected.
    EXPECT_EQ (current(), 40);
    EXPECT_EQ (closeRequests, 0);
    EXPECT_TRUE (press (plain (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closeRequests, 1);
    EXPECT_FALSE (press (plain (juce::KeyPress::insertKey)));
}

TEST_F (ContainerClassTest, ANumberSearchTakesThreeDigitsAndOnlySelectsExistingPrograms)
{
    finder.searchMode = ContainerClass::byNumber;

    EXPECT_TRUE (press (alt ('2')));
    EXPECT_TRUE (press (alt ('9')));
    EXPECT_TRUE (press (alt (juce::KeyPress::numberPad8)));
    // The field already holds three digits, 298, so a fourth is turned down and left for others to
    // handle, as is the letter after it.
    EXPECT_FALSE (press (alt ('1')));
    EXPECT_FALSE (press (alt ('A')));
    EXPECT_EQ (finder.numberField.getText(), "298");

    press (plain (juce::KeyPress::downKey));
    press (plain (juce::KeyPress::downKey));
    press (plain (juce::KeyPress::downKey));
    // From 298 the first Down reaches 299, the last of the 300 programs, and the other two stay
    // there.
    EXPECT_EQ (finder.typedText, "299");

    // Backspaces down to "20", then 1: program 201 with its name.
    press (plain (juce::KeyPress::backspaceKey));
    press (plain (juce::KeyPress::backspaceKey));
    // The two backspaces took "299" down to "2"; with 0 and 1 it becomes 201.
    press (alt ('0'));
    press (alt ('1'));
    EXPECT_EQ (finder.nameField.getText().trimEnd(), "stepper");

    // The field takes no more than three digits, so the old number has to be removed before a new
    // one is typed.
    for (int i = 0; i < 3; ++i)
        press (plain (juce::KeyPress::backspaceKey));

    press (alt ('3'));
    press (alt ('5'));
    press (alt ('0'));
    // 350 is beyond the last program, 299. Return is used up but neither selects nor closes.
    EXPECT_TRUE (press (plain (juce::KeyPress::returnKey)));
    EXPECT_EQ (current(), 0);
    EXPECT_EQ (closeRequests, 0);

    press (plain (juce::KeyPress::backspaceKey));
    press (plain (juce::KeyPress::backspaceKey));
    // "350" is down to "3", so this makes 30. That program has a blank name, which does not stop
    // it from being chosen by number.
    press (alt ('0'));
    EXPECT_TRUE (press (plain (juce::KeyPress::returnKey)));
    EXPECT_EQ (current(), 30);
    EXPECT_EQ (closeRequests, 1);
}

TEST_F (ContainerClassTest, KeyTextsFollowAUsKeyboard)
{
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
    struct Case { juce::KeyPress key; const char* text; };
    // Letters come out small with or without Shift, while a shifted digit gives its symbol, 3
    // giving "#". Space and function keys have no text and give an empty string.
    const Case cases[] = {
        { juce::KeyPress ('Q'), "q" }, { juce::KeyPress ('Q', shift, 0), "q" }, { juce::KeyPress ('3'), "3" },
        { juce::KeyPress ('3', shift, 0), "#" }, { juce::KeyPress (';', shift, 0), ":" }, { juce::KeyPress ('\''), "'" },
        { juce::KeyPress ('-', shift, 0), "-" }, { juce::KeyPress ('\\'), "" }, { juce::KeyPress ('\\', shift, 0), "|" },
        { juce::KeyPress (juce::KeyPress::numberPad7), "7" }, { juce::KeyPress (' '), "" },
        { juce::KeyPress (juce::KeyPress::F3Key), "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ContainerClass::keyText (c.key), c.text) << c.key.getTextDescription();
}

TEST_F (ContainerClassTest, ShiftKeysGoToComputerKeyPlayingOnlyWhileItIsOn)
{
    juce::Array<int> played;
    // Replaces the finder's own way of playing, so that the test sees the key codes instead of
    // sounding notes.
    finder.playKey = [&] (int code) { played.add (code); return true; };
    const juce::KeyPress shiftA ('A', juce::ModifierKeys::shiftModifier, 0);

    bed.model().setSettingByte (SettingsBlock::computerKeysByte, 0);
    EXPECT_FALSE (press (shiftA));
    bed.model().setSettingByte (SettingsBlock::computerKeysByte, 1);
    EXPECT_TRUE (press (shiftA));
    // Shift+A arrives as the code of the small letter, 65 + 32 = 97. The single entry also shows
    // that the press made while the setting was off played nothing.
    EXPECT_EQ (played, juce::Array<int> ({ 'A' + 32 }));

    int releases = 0;
    // Key state changes go to this function, and its answer, true, is expected back from
    // keyStateChanged.
    finder.releaseKeys = [&] (bool) { ++releases; return true; };
    EXPECT_TRUE (finder.keyStateChanged (false));
    EXPECT_EQ (releases, 1);
}
} // namespace

namespace
{
// A finder the window holds goes when it asks to be closed.
TEST (ProgramFinderInTheWindowTest, EscHidesAndDeletesIt)
{
    EditorTestBed bed;
    bed.openEditor();
    auto& main = bed.main();
    main.programFinder = std::make_unique<ContainerClass> (bed.processor.get(), true);
    main.addAndMakeVisible (*main.programFinder);
    // Makes the window the finder's change listener, which is how a request to be closed reaches
    // it.
    main.programFinder->addChangeListener (&main);
    main.programFinder->startNameSearch();

    // A SafePointer turns null when its component is deleted, so it tells a deleted finder from
    // one the window has merely let go of.
    juce::Component::SafePointer<juce::Component> finder (main.programFinder.get());
    EXPECT_TRUE (main.programFinder->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // The request travels as a change message. The finder is therefore still alive while its own
    // keyPressed runs, and goes when the queue is drained.
    bed.drain();
    EXPECT_EQ (main.programFinder, nullptr);
    EXPECT_EQ (finder, nullptr);
}
} // namespace

namespace
{
// Without functions of its own the finder plays the computer keys: Shift+Z
// is the key 'z', the first note above the base note.
TEST (ProgramFinderInTheWindowTest, ShiftKeysPlayTheComputerKeys)
{
    EditorTestBed bed;
    ContainerClass finder (bed.processor.get(), true);
    bed.model().setSettingByte (SettingsBlock::computerKeysByte, 1);
    // The notes need an open output to go to, so the test stops here if there is none.
    ASSERT_TRUE (bed.model().isOutputOpen());

    EXPECT_TRUE (finder.keyPressed (juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (finder.keyStateChanged (false));
}
} // namespace
