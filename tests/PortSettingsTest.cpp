// The port file "qzplports.dat" and the model's port choices: reopening the
// saved ports by name at start-up, malformed files, names beyond ASCII, and
// the setup page's choices.
#include "midi/PortSettings.h"
#include "model/MidiCntrState.h"
#include "support/MidiTestBed.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
// Built from pointer and size, so a zero byte inside the text, as in the binary noise case, does
// not cut it short.
juce::MemoryBlock settingsBytes (const std::string& s)
{
    return juce::MemoryBlock (s.data(), s.size());
}

// Starts and ends a test with no settings folder. A MidiCntrState reads the port file while it is
// constructed, so a test has to add its devices and plant its file before it makes the model.
class PortFileTest : public MidiTestBed
{
protected:
    void SetUp() override      { getSettingsFolder().deleteRecursively(); }
    void TearDown() override   { getSettingsFolder().deleteRecursively(); }

    // ASSERT_TRUE returns without a value when it fails, so this helper has to return void.
    static void plant (const juce::MemoryBlock& content)
    {
        ASSERT_TRUE (replaceFileContents (getPortSettingsFile(), content));
    }

    static std::string fileText()
    {
        const auto b = readFileIfExists (getPortSettingsFile());
        return std::string (static_cast<const char*> (b.getData()), b.getSize());
    }

    // Counts the four devices of the fixture. Devices a test adds by itself are not in these lists
    // and have to be checked on their own.
    int openDevices() const
    {
        int n = 0;
        for (auto& d : inputs)   n += d->isOpen() ? 1 : 0;
        for (auto& d : outputs)  n += d->isOpen() ? 1 : 0;
        return n;
    }

    // Devices a wrongly read file could name.
    std::vector<std::shared_ptr<VirtualMidiInput>> inputs { backend->addInput ("Alpha"), backend->addInput ("Bravo") };
    // The order fixes the numbers used below: on the setup page 0 is "NONE", 1 is Alpha, 2 is
    // Bravo, and a device added by a test is 3.
    std::vector<std::shared_ptr<VirtualMidiOutput>> outputs { backend->addOutput ("Alpha"), backend->addOutput ("Bravo") };
};

// Each entry is followed by its own separator: 0F after the input, 10 after the output, 11 after
// the third entry and 12 after the option. That makes 5 + 5 + 5 + 2 = 17 bytes. The literal is
// split before "0", which would otherwise be read as part of the escape.
const std::string defaultFile = std::string ("NONE\x0F" "NONE\x10" "NONE\x11" "0\x12");
} // namespace

// Constructing the model is enough to write the file; nothing here asks for a save. The second
// model then reads what the first one wrote.
TEST_F (PortFileTest, FirstStartWritesTheDefaultsAndOpensNothing)
{
    MidiCntrState model;
    EXPECT_EQ (fileText(), defaultFile);
    EXPECT_EQ (fileText().size(), 17u);
    EXPECT_EQ (model.portSettings, PortSettings::makeDefaults());
    EXPECT_EQ (model.ports->sysExSizeOption.load(), 0);
    EXPECT_FALSE (model.ports->inputOpen);
    EXPECT_FALSE (model.ports->outputOpen);
    EXPECT_EQ (openDevices(), 0);

    // The defaults load as the defaults.
    MidiCntrState again;
    EXPECT_EQ (again.portSettings, PortSettings::makeDefaults());
    EXPECT_EQ (openDevices(), 0);
}

// The file names a device that stands behind Alpha and Bravo, so opening by position instead of by
// name would pick a wrong one.
TEST_F (PortFileTest, SavedPortsReopenByNameInputFirst)
{
    auto synthIn = backend->addInput ("Vespiral SIM");
    auto synthOut = backend->addOutput ("Vespiral SIM");
    plant (settingsBytes (std::string ("Vespiral SIM\x0F" "Vespiral SIM\x10" "NONE\x11" "1\x12")));

    MidiCntrState model;
    EXPECT_EQ (model.portSettings, (juce::StringArray { "Vespiral SIM", "Vespiral SIM", "NONE", "1" }));
    EXPECT_EQ (model.ports->sysExSizeOption.load(), 1);
    EXPECT_TRUE (synthIn->isOpen());
    EXPECT_TRUE (synthOut->isOpen());
    // The selected index counts devices from 0, without the "NONE" of the setup page: the added
    // device is the third, so 2.
    EXPECT_EQ (model.ports->selectedInput, 2);
    EXPECT_EQ (model.ports->selectedOutput, 2);
    // The log gives the order, input before output, and also shows that no other device was opened
    // on the way.
    EXPECT_EQ (backend->getOpenLog(), (juce::StringArray { "in:Vespiral SIM", "out:Vespiral SIM" }));

    // The reopened output reaches the device.
    model.sendSysExRequest (0x10, 0);
    // The write may arrive later than the call returns, so the test waits for it. ASSERT, because
    // the next line reads the first write and needs it to exist.
    ASSERT_TRUE (synthOut->waitForWrites (1, midiWaitMs));
    EXPECT_EQ (synthOut->getWrites()[0].bytes.getSize(), 8u);
}

// A name without a device is kept in the settings instead of becoming "NONE"; otherwise the save
// below would lose the choice for good.
TEST_F (PortFileTest, AMissingDeviceStaysClosedAndKeepsItsName)
{
    plant (settingsBytes (std::string ("Bravo\x0F" "Gone Away\x10" "Third\x11" "0\x12")));

    {
        MidiCntrState model;
        EXPECT_TRUE (inputs[1]->isOpen());
        EXPECT_FALSE (model.ports->outputOpen);
        EXPECT_EQ (model.portSettings[1], "Gone Away");
        model.loadOrSavePortSettings (MidiCntrState::savePorts);
    }

    EXPECT_EQ (fileText(), std::string ("Bravo\x0F" "Gone Away\x10" "Third\x11" "0\x12"))
        << "the name is written back, so the port reopens when the device returns";

    // The device has to be added before the new model is made, because the lookup checked here
    // happens at start-up.
    auto back = backend->addOutput ("Gone Away");
    MidiCntrState model;
    EXPECT_TRUE (back->isOpen());
}

// A name cannot tell the two apart, so the order in which they are listed decides, and the second
// must stay closed.
TEST_F (PortFileTest, OfTwoDevicesOfOneNameTheFirstOpens)
{
    auto first = backend->addOutput ("Twin Port");
    auto second = backend->addOutput ("Twin Port");
    plant (settingsBytes (std::string ("NONE\x0F" "Twin Port\x10" "NONE\x11" "0\x12")));

    MidiCntrState model;
    EXPECT_TRUE (first->isOpen());
    EXPECT_FALSE (second->isOpen());
}

TEST_F (PortFileTest, MalformedFilesLeaveTheDefaults)
{
    // Each of these names existing devices in fields a careless reader would
    // take; none may open anything or change a setting.
    const std::pair<const char*, std::string> cases[] =
    {
        { "separators reversed",        std::string ("Bravo\x10" "Alpha\x0F" "x\x11" "1\x12") },
        { "third before second",        std::string ("Alpha\x0F" "Bravo\x11" "x\x10" "1\x12") },
        { "option separator first",     std::string ("\x12" "Alpha\x0F" "Bravo\x10" "x\x11" "1") },
        { "first separator twice",      std::string ("Alpha\x0F" "Bravo\x0F" "Bravo\x10" "x\x11" "1\x12") },
        { "last separator twice",       std::string ("Alpha\x0F" "Bravo\x10" "x\x11" "1\x12" "\x12") },
        { "only the option separator",  std::string ("Alpha\x12") },
        { "third without second",       std::string ("Alpha\x0F" "Bravo\x11" "1\x12") },
        { "second without first",       std::string ("Alpha\x10" "Bravo\x11" "1\x12") },
        { "option without third",       std::string ("Alpha\x0F" "Bravo\x10" "1\x12") },
        { "all separators, no names",   std::string ("\x12\x11\x10\x0F") },
        { "no separators",              std::string ("Alpha Bravo") },
        { "binary noise",               std::string ("\xFF\x00\x0F\x0F\x80\x12\x11", 7) },
    };

    // The separators have to come in the order 0F, 10, 11, 12, once each, with none left out
    // before a later one. A file that breaks this is refused as a whole: "option without third"
    // has a proper input and output entry, and still neither port opens.
    for (const auto& [what, content] : cases)
    {
        SCOPED_TRACE (what);
        // SetUp runs once for the test, not once per case, so the folder is cleared here to keep
        // one case's file from the next.
        getSettingsFolder().deleteRecursively();
        plant (settingsBytes (content));

        MidiCntrState model;
        EXPECT_EQ (model.portSettings, PortSettings::makeDefaults());
        EXPECT_EQ (model.ports->sysExSizeOption.load(), 0);
        EXPECT_EQ (openDevices(), 0);
        EXPECT_EQ (fileText(), content) << "a malformed file is not rewritten at start-up";
    }
}

TEST_F (PortFileTest, PartialAndOddFilesReadAsTheyAlwaysHave)
{
    struct Case
    {
        const char* what;
        std::string content;
        juce::StringArray entries;
        // The number the model works with, checked beside the text of the fourth entry because the
        // two are kept in different places.
        int option;
        bool inputOpen, outputOpen;
    };

    // The output counts once the third separator is there too: "Bravo" is dropped in the second
    // case and taken in the third. An empty input reads as "NONE", but an empty output stays
    // empty. The option is read as a leading number: "abc" gives 0, "  -3x" gives -3, and a number
    // too large stops at 2147483647.
    const Case cases[] =
    {
        { "input only",             std::string ("Alpha\x0F"),                                 { "Alpha", "NONE", "NONE", "0" }, 0, true, false },
        { "first two separators",   std::string ("Alpha\x0F" "Bravo\x10"),                     { "Alpha", "NONE", "NONE", "0" }, 0, true, false },
        { "no option",              std::string ("Alpha\x0F" "Bravo\x10" "Th\x11"),            { "Alpha", "Bravo", "Th", "0" }, 0, true, true },
        { "starts with the first",  std::string ("\x0F" "Bravo\x10" "\x11" "1\x12"),           { "NONE", "Bravo", "", "1" }, 1, false, true },
        { "empty names",            std::string ("\x0F\x10\x11" "0\x12"),                      { "NONE", "", "", "0" }, 0, false, false },
        { "option 7",               std::string ("NONE\x0F" "NONE\x10" "NONE\x11" "7\x12"),    { "NONE", "NONE", "NONE", "7" }, 7, false, false },
        { "option abc",             std::string ("NONE\x0F" "NONE\x10" "NONE\x11" "abc\x12"),  { "NONE", "NONE", "NONE", "0" }, 0, false, false },
        { "option with spaces",     std::string ("NONE\x0F" "NONE\x10" "NONE\x11" "  -3x\x12"), { "NONE", "NONE", "NONE", "-3" }, -3, false, false },
        { "option too large",       std::string ("NONE\x0F" "NONE\x10" "NONE\x11" "99999999999999999999\x12"),
                                    { "NONE", "NONE", "NONE", "2147483647" }, 2147483647, false, false },
        { "short names never open", std::string ("MI\x0F" "MI\x10" "MI\x11" "0\x12"),          { "MI", "MI", "MI", "0" }, 0, false, false },
    };

    // Devices named "MI" exist in both directions, so in the last case the ports stay closed
    // because of the name, not for want of a device.
    backend->addInput ("MI");
    backend->addOutput ("MI");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        getSettingsFolder().deleteRecursively();
        plant (settingsBytes (c.content));

        MidiCntrState model;
        EXPECT_EQ (model.portSettings, c.entries);
        EXPECT_EQ (model.ports->sysExSizeOption.load(), c.option);
        EXPECT_EQ (model.ports->inputOpen.load(), c.inputOpen);
        EXPECT_EQ (model.ports->outputOpen.load(), c.outputOpen);
        // Any option but 0 selects the large piece, the 7 and the -3 included.
        EXPECT_EQ (model.ports->getSysExPieceSize(), c.option != 0 ? 6000 : 256);
    }
}

TEST_F (PortFileTest, ShortAndHugeFiles)
{
    // Two bytes or fewer: written anew from the settings in memory.
    for (const std::string& content : { std::string(), std::string ("A"), std::string ("\x0F\x10") })
    {
        // Even the two bytes 0F 10, separators in proper order, are too short to count as a file
        // and are replaced by the defaults.
        getSettingsFolder().deleteRecursively();
        plant (settingsBytes (content));
        MidiCntrState model;
        EXPECT_EQ (fileText(), defaultFile) << content.size();
    }

    // Far larger than any port file: not read, left alone.
    getSettingsFolder().deleteRecursively();
    // The start of the file names devices that exist and sets the option to 1, so a reader that
    // took it would be seen opening ports.
    std::string huge = std::string ("Alpha\x0F" "Bravo\x10" "x\x11" "1\x12");
    huge.append (100000, ' ');
    plant (settingsBytes (huge));
    MidiCntrState model;
    EXPECT_EQ (model.portSettings, PortSettings::makeDefaults());
    EXPECT_EQ (openDevices(), 0);
}

TEST_F (PortFileTest, NamesBeyondAsciiReopen)
{
    // The name has a two-byte and a three-byte character. The literal is split after BC because
    // the "d" would be taken as a further hex digit.
    const auto name = juce::String (juce::CharPointer_UTF8 ("S\xc3\xbc" "d Port \xe2\x99\xab"));
    auto in = backend->addInput (name);
    auto out = backend->addOutput (name);

    {
        MidiCntrState model;
        // Choice 3 is the device just added, after Alpha and Bravo.
        model.selectInputPort (3);
        model.selectOutputPort (3);
        ASSERT_TRUE (in->isOpen());
        ASSERT_TRUE (out->isOpen());
        // Selecting a port does not write the file, so without this save the second model would
        // find the defaults.
        model.loadOrSavePortSettings (MidiCntrState::savePorts);
    }

    const std::string utf8 = name.toStdString();
    EXPECT_EQ (fileText(), utf8 + "\x0F" + utf8 + "\x10" "NONE\x11" "0\x12");

    MidiCntrState model;
    EXPECT_EQ (model.portSettings[0], name);
    EXPECT_TRUE (in->isOpen());
    EXPECT_TRUE (out->isOpen());
}

TEST_F (PortFileTest, OneBytePerCharacterFilesStillReadTheirNames)
{
    // Files written one byte per character code hold "ü" as the single byte
    // FC, which is not UTF-8: read as such bytes, the name is found again.
    const auto name = juce::String (juce::CharPointer_UTF8 ("S\xc3\xbc" "d Port"));
    auto out = backend->addOutput (name);
    // The single byte FC stands in the output field alone; the other names are "NONE", so the
    // output is what this test is about.
    plant (settingsBytes (std::string ("NONE\x0F" "S\xFC" "d Port\x10" "NONE\x11" "0\x12")));

    MidiCntrState model;
    EXPECT_EQ (model.portSettings[1], name);
    EXPECT_TRUE (out->isOpen());
}

// Walks one model through a visit to the setup page. The steps build on each other: the port
// opened by one is what the next has to close.
TEST_F (PortFileTest, SetupPageChoices)
{
    MidiCntrState model;

    model.selectInputPort (2);
    model.selectOutputPort (1);
    EXPECT_EQ (model.portSettings[0], "Bravo");
    EXPECT_EQ (model.portSettings[1], "Alpha");
    EXPECT_TRUE (inputs[1]->isOpen());
    EXPECT_TRUE (outputs[0]->isOpen());
    // The file compared here was written by the model's own start-up, not by the two choices.
    EXPECT_EQ (fileText(), defaultFile) << "choices are saved when the page closes, not before";

    // Another output closes the previous one.
    model.selectOutputPort (2);
    EXPECT_FALSE (outputs[0]->isOpen());
    EXPECT_TRUE (outputs[1]->isOpen());

    // "NONE" closes the open port of both directions and records "NONE".
    model.selectInputPort (0);
    model.selectOutputPort (0);
    EXPECT_EQ (model.portSettings[0], "NONE");
    EXPECT_EQ (model.portSettings[1], "NONE");
    EXPECT_FALSE (model.ports->inputOpen);
    EXPECT_FALSE (model.ports->outputOpen);
    EXPECT_EQ (openDevices(), 0);

    // A choice beyond the list records nothing and opens nothing.
    model.selectInputPort (9);
    // With two devices per direction, 9 is past the end. Both entries were "NONE" before, so
    // anything recorded for this choice would show.
    model.selectOutputPort (9);
    EXPECT_EQ (model.portSettings[0], "NONE");
    EXPECT_EQ (model.portSettings[1], "NONE");
    EXPECT_EQ (openDevices(), 0);

    model.selectOutputPort (1);
    // The option is set in the ports object, not in portSettings; the save has to fetch it from
    // there for the file to end in "1".
    model.ports->sysExSizeOption = 1;
    model.loadOrSavePortSettings (MidiCntrState::savePorts);
    EXPECT_EQ (fileText(), std::string ("NONE\x0F" "Alpha\x10" "NONE\x11" "1\x12"));
}

// A separator byte inside a name would end its entry early and make the file malformed. Dropping
// it turns "In", 10, "put" into "Input", and the output after it still reads as "Out".
TEST (PortFileFormat, SeparatorsInNamesAreLeftOutWhenWriting)
{
    const auto written = PortSettings::format ({ "In\x10put", "Out", "x", "0" });
    const auto parsed = PortSettings::parse (written.getData(), written.getSize());
    ASSERT_TRUE (parsed.wellFormed);
    EXPECT_EQ (parsed.input, "Input");
    EXPECT_EQ (parsed.output, "Out");
    // With no entries at all, the four separators remain: one byte each, 4 in total.
    EXPECT_EQ (PortSettings::format ({}).getSize(), 4u) << "missing entries are written empty";
}
