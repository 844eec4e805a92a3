#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace juce
{
    class Component;
    class LookAndFeel_V2;
    class PopupMenu;
}

namespace karvex
{

/** One integer cell that three threads touch: the audio thread (host
    automation), the MIDI input thread (dumps and parameter changes) and the
    message thread (the editor). Each read and write is whole; nothing orders
    them against each other, which is all the table promises. */
template <typename T>
class RelaxedCell
{
public:
    RelaxedCell() noexcept = default;
    RelaxedCell (T initial) noexcept : cell (initial) {}
    RelaxedCell (const RelaxedCell& other) noexcept : cell (other.get()) {}

    T get() const noexcept                            { return cell.load (std::memory_order_relaxed); }
    operator T() const noexcept                       { return get(); }
    RelaxedCell& operator= (T v) noexcept             { cell.store (v, std::memory_order_relaxed); return *this; }
    RelaxedCell& operator= (const RelaxedCell& other) noexcept { return *this = other.get(); }

private:
    std::atomic<T> cell { T() };
};

/** A column of names. Every cell points at text that lives as long as the
    program (string literals and the fixed label tables), so a name can be
    switched by an oscillator-type change on any thread while the message thread
    reads it: a reader sees either the old or the new text, never freed memory. */
class NameColumn
{
public:
    static constexpr int size = 2000;

    NameColumn() noexcept
    {
        for (auto& c : cells)
            c.store ("", std::memory_order_relaxed);
    }

    /** The text of row id, as a string. */
    juce::String operator[] (int id) const            { return juce::String (get (id)); }

    /** The raw text of row id; never null. */
    const char* get (int id) const noexcept           { return cells[(size_t) id].load (std::memory_order_acquire); }

    /** text must live as long as the program (a literal or a fixed table). */
    void set (int id, const char* text) noexcept      { cells[(size_t) id].store (text != nullptr ? text : "", std::memory_order_release); }

    bool isEmpty (int id) const noexcept              { return *get (id) == 0; }

private:
    std::array<std::atomic<const char*>, size> cells;
};

/** The kind of control that edits a parameter. */
enum ControlKind
{
    valueMenu = 0,
    knob = 3,
    effectTypeKnob = 34,
    selectorMenu = 88,
    oscTypeDialog = 89,
    onOffSwitch = 101,
    fourStateSwitch = 102,
    stepToggles = 202
};

/** The section panel that shows a parameter: 0 the program's common settings,
    1-12 timbre A, 13-24 timbre B in the same order, 25 effects, 26 arpeggiator,
    27 vocoder. */
enum SectionId
{
    sectionCommon = 0,
    sectionAmp = 1, sectionEg1, sectionEg2, sectionFilter, sectionLfo1, sectionLfo2,
    sectionOsc1, sectionOsc2, sectionOsc3, sectionPitch, sectionVoice, sectionVirtualParam,
    timbreBSectionOffset = 12,
    sectionEffect = 25,
    sectionArpeggiator = 26,
    sectionVocoder = 27
};

/** The model's store of every parameter's descriptor and current value, as
    parallel columns indexed by parameter id (0-1999).

    Ids 0-233 are the synthesizer's program parameters (their values are the
    edit buffer), 234-999 nameless placeholders, 1000 program number, 1001
    volume, 1002 pan, 1003-1006 reserved, 1010-1137 MIDI controllers,
    1138-1265 poly key pressure, 1266 pitch bend, 1267 channel pressure.
    Callers keep ids inside 0-1999; the table does no range checking. */
class ParameterTable
{
public:
    static constexpr int numRows = 2000;
    static constexpr int numProgramParameters = 234;   // ids 0-233
    static constexpr int programRecordSize = 316;
    static constexpr int noValueReceived = 9999;

    // Parameter ids with a meaning of their own.
    enum Id
    {
        idCategory = 12,
        idTempo = 221,
        idSteps = 232,
        idKeyResponse = 233,
        idProgramNumber = 1000,
        idVolume = 1001,
        idPan = 1002,
        idFirstController = 1010,
        idFirstKeyPressure = 1138,
        idPitchBend = 1266,
        idChannelPressure = 1267
    };

    /** The six oscillator-type rows, whose change re-derives the oscillator's
        dependent controls. */
    static constexpr std::array<int, 6> oscTypeIds { 28, 33, 38, 108, 113, 118 };

    ParameterTable();
    ~ParameterTable();

    ParameterTable (const ParameterTable&) = delete;
    ParameterTable& operator= (const ParameterTable&) = delete;

    /** Fills every descriptor; run once by the constructor. */
    void buildParameterTable();

    /** Stores a value; an oscillator-type row also re-derives its dependents. */
    void setValue (int id, int newValue);

    /** The edit buffer as a 316-byte program record. */
    juce::MemoryBlock getProgramBlock() const;

    /** Loads a program record (any length; missing bytes read as 0) into the
        edit buffer, sets the visibility of rows 0-233 and re-derives the six
        oscillators. */
    void decodeProgram (const juce::uint8* record, size_t length);
    void decodeProgram (const juce::MemoryBlock& record)   { decodeProgram (static_cast<const juce::uint8*> (record.getData()), record.getSize()); }

    /** The edit buffer as exactly 316 bytes. */
    std::vector<juce::uint8> encodeProgram() const;

    /** Derives an oscillator's CTRL 1 and CTRL 2 rows (range, names,
        visibility) from its type. */
    void applyOscType (int oscTypeId, int type);

    /** The names of an oscillator's CTRL 1 and CTRL 2 rows for its type. The
        microphone input (type 127 on the Vespiral, 138 on the Vespiral Talvi)
        follows modelVariant. The texts live as long as the program. */
    const char* getOscCtrl1Label (int type) const noexcept;
    const char* getOscCtrl2Label (int type) const noexcept;

    /** The microphone-input oscillator type of the current model. */
    int getMicInputType() const noexcept    { return modelVariant.get() == 0 ? 127 : 138; }

    //==============================================================================
    // Value texts and menus (ValueText.cpp, ParameterMenus.cpp). None of these
    // changes a parameter; the text operations take no lock and keep no state.

    /** The text for a value as the synthesizer shows it under a display type;
        unknownValueText for a display type that has no meaning. */
    juce::String getValueText (int displayType, int value) const;

    /** The text of a row's current value under its display type. */
    juce::String getValueTextOf (int id) const      { return getValueText (displayType[(size_t) id], value[(size_t) id].get()); }

    /** Category 0-7 for the current model variant; unknownValueText for any other number. */
    juce::String getCategoryName (int category) const;

    /** Oscillator type names; empty outside 0-127 and 0-138. */
    juce::String getOscTypeName (int type) const;
    juce::String getOscTypeNameTalvi (int type) const;

    /** The 12 name characters of the edit buffer, trailing spaces kept. */
    juce::String getProgramName() const;

    /** Summary texts of the edit buffer for the effect-type bar. */
    juce::String getPreFxShortName() const;
    juce::String getModFxShortName() const;
    juce::String getRevDelayShortName() const;
    juce::String getTempoText() const;
    juce::String getArpText() const;

    // Formatting helpers of the display types.
    static juce::String getNoteName (int note);            // "C0".."G10"
    static juce::String getPanText (int pan);              // "L64".."CNT".."R64"
    static juce::String getKeyTrackText (int value);       // "-2.00".."+2.00"
    static juce::String getCentCurveText (int value);      // "-2400 ct".."+2400 ct"
    static juce::String getLfoFrequencyText (int value);   // "0.01 kHz".."100 kHz"

    static constexpr int idPreFxType = 176;
    static constexpr int idModFxType = 179;
    static constexpr int idRevDelayType = 183;
    static constexpr int idArpSwitch = 222;

    /** What an unknown display type or category shows; menus leave such
        values out. */
    static constexpr const char* unknownValueText = "*/*";

    /** The category menu: items 1-8 for categories 0-7. */
    juce::PopupMenu buildCategoryMenu() const;

    /** Shows the category menu at target; onChosen gets the chosen item id
        (category + 1), 0 when dismissed. Message thread. */
    void showCategoryMenu (juce::Component& target, std::function<void (int)> onChosen) const;

    /** Empties the item menu. */
    void clearMenuItems();

    /** Appends an item to the item menu; an id of 0 or below is a separator. */
    void addMenuItem (int id, const juce::String& text);

    /** The item menu: one item per text, a separator where the id is missing
        or not above 0. */
    juce::PopupMenu buildItemMenu() const;

    /** Shows the item menu at target; onChosen gets the chosen id, 0 when
        dismissed. */
    void showItemMenu (juce::Component& target, std::function<void (int)> onChosen) const;

    /** The value menu of a row: every value from the row's minimum to its
        maximum whose text is not unknownValueText, the current value ticked. Item ids are
        the values plus valueMenuItemOffset, so negative values get ids too. */
    juce::PopupMenu buildValueMenu (int id) const;

    /** Shows the value menu of a row at target; onValue gets the chosen
        value, or nothing when dismissed. */
    void showValueMenu (int id, juce::Component& target, std::function<void (std::optional<int>)> onValue) const;

    static constexpr int valueMenuItemOffset = 100000;
    static int valueToMenuItemId (int v) noexcept           { return v + valueMenuItemOffset; }
    static int menuItemIdToValue (int itemId) noexcept      { return itemId - valueMenuItemOffset; }

    //==============================================================================
    // The columns. Descriptors marked "fixed" never change after construction;
    // the others change at run time on any of the three threads.

    RelaxedCell<juce::uint8> modelVariant { 0 };       // 0 Vespiral, 1 Vespiral Talvi

    NameColumn longName;
    NameColumn shortName;

    std::array<int, numRows> section {};               // fixed
    std::array<RelaxedCell<int>, numRows> minimum;
    std::array<RelaxedCell<float>, numRows> maximum;
    std::array<int, numRows> x {}, y {}, width {}, height {};   // fixed
    std::array<int, numRows> controlKind {};           // fixed
    std::array<int, numRows> displayType {};           // fixed
    std::array<RelaxedCell<int>, numRows> value;
    std::array<int, numRows> byteOffset {};            // fixed
    std::array<RelaxedCell<int>, numRows> lastReceived;
    std::array<RelaxedCell<int>, numRows> visible;
    std::array<juce::uint8, numRows> hasDependents {}; // fixed

    /** Scratch items of the item menu, filled by the preset-bank manager. */
    juce::StringArray menuItemTexts;
    juce::Array<int> menuItemIds;
};

/** A new look-and-feel for popup menus: black background, white text, grey
    highlight. The caller owns it and keeps it alive while its menu shows. */
std::unique_ptr<juce::LookAndFeel_V2> createMenuLookAndFeel();

} // namespace karvex
