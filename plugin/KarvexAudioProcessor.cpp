/*
 * Turns host parameter calls, control movements, program choices and saved states into changes of
 * the model's parameter table, and passes them on to the synthesizer and the editor. A value with
 * a host index travels from parameterChanged through notifyHostParameter and JUCE back into
 * setParameter, which stores it and routes it by build variant. Loading a program or a state
 * writes the table directly and marks the host's values stale; ScopedHostCall puts off telling the
 * host until its call is over. Gesture flags and one shared timer pair each begin with an end.
 */
#include "plugin/KarvexAudioProcessor.h"

#include "plugin/StateChunks.h"
#include "ui/editor/KarvexAudioProcessorEditor.h"
#include "ui/editor/MainComp.h"
#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    constexpr int clockBufferBytes = 2048;

    // JUCE 7 marks the index-based parameter interface deprecated; it is the
    // interface this plug-in presents (its host indices are its stored order),
    // and its VST3 wrapper still serves it. The calls into it live here.
    void beginGesture (juce::AudioProcessor& p, int index)
    {
        // The warning is silenced around this one call, so deprecated calls elsewhere still show
        // up.
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        p.beginParameterChangeGesture (index);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    void endGesture (juce::AudioProcessor& p, int index)
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        p.endParameterChangeGesture (index);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    // JUCE calls this processor's setParameter from here before it informs the host, so the value
    // is stored and routed on the way.
    void setNotifyingHost (juce::AudioProcessor& p, int index, float value)
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        p.setParameterNotifyingHost (index, value);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    bool isValidProgram (int index)    { return index >= 0 && index < Bank_Program::programCount; }
}

//==============================================================================
KarvexAudioProcessor::KarvexAudioProcessor (BuildVariant variantToBuild)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      variant (variantToBuild)
{
    lastPosInfo.resetToDefault();

    {
        // The listener list is changed under the model's lock, which is released before the rest
        // of the set-up.
        const juce::ScopedLock sl (model.lock);
        model.cableListeners.addIfNotAlreadyThere (this);
    }

    model.addChangeListener (this);
    gestureOpen.fill (0);

    if (variant == BuildVariant::instrument)
        clockBuffer.ensureSize ((size_t) clockBufferBytes);

    auto& table = model.parameterTable;
    // The edit buffer starts out as the working bank's first program, so the table holds real
    // values before the host asks for any.
    const auto program0 = model.workingBank->getProgram (0);
    table.decodeProgram (program0.data(), program0.size());

    // Values outside the program get their resting positions: volume at 100 both as a parameter
    // and as controller 7, pan controller and pitch bend in the middle. The integer division
    // rounds down, so a maximum of 127 gives 63.
    table.value[ParameterTable::idVolume] = 100;
    table.value[ParameterTable::idFirstController + 7] = 100;
    table.value[ParameterTable::idFirstController + 10] = (int) table.maximum[ParameterTable::idFirstController + 10].get() / 2;
    table.value[ParameterTable::idPitchBend] = (int) table.maximum[ParameterTable::idPitchBend].get() / 2;

    setLatencySamples (0);
}

KarvexAudioProcessor::~KarvexAudioProcessor()
{
    // A gesture whose timer has not fired yet is closed here, or the host would be left with a
    // begin that has no end. Indices without an open gesture are skipped by endHostGesture.
    for (int h = 0; h < HostParameterMap::numHostParameters; ++h)
        endHostGesture (h);

    stopTimer();
    model.removeChangeListener (this);
}

juce::AudioProcessorEditor* KarvexAudioProcessor::createEditor()
{
    // The window's large pictures are decoded on spare cores from here on,
    // while JUCE sets up its window system and the panels are built; the
    // window takes each from there when it reaches it.
    const SkinPictures::DecodedAhead decodedAhead (MainComp::picturesOpeningNeeds (model));
    return new KarvexAudioProcessorEditor (*this);
}

bool KarvexAudioProcessor::hasEditor() const
{
    return true;
}

//==============================================================================
// Host parameters

const juce::String KarvexAudioProcessor::getParameterName (int index)
{
    const int id = hostParameterMap.idForHost (index);
    if (id < 0)
        return {};

    const auto& table = model.parameterTable;

    // Below the controllers the table's own names come first, short before long; the made-up title
    // is the last resort.
    if (id < ParameterTable::idFirstController)
    {
        if (! table.shortName.isEmpty (id))  return table.shortName[id];
        if (! table.longName.isEmpty (id))   return table.longName[id];
        return HostParameterMap::unnamedIdTitle (id);
    }

    // Each test relies on the ones before it having ruled out the lower ids. Controllers 1 and 7
    // must come before the general case, which would call them "CC# 1" and "CC# 7".
    if (id == ParameterTable::idFirstController + 1)  return "MOD WHEEL";
    if (id == ParameterTable::idFirstController + 7)  return "VOLUME";
    if (id < ParameterTable::idFirstKeyPressure)      return "CC# " + juce::String (id - ParameterTable::idFirstController);
    if (id < ParameterTable::idPitchBend)             return "AT# " + juce::String (id - ParameterTable::idFirstKeyPressure);
    if (id == ParameterTable::idPitchBend)            return "PITCHBEND";
    return "CHANNELPRESS";
}

bool KarvexAudioProcessor::isParameterAutomatable (int index) const
{
    return HostParameterMap::isAutomatable (index);
}

namespace
{
    // The two control rows after each oscillator's type: their range follows
    // the type, while a host reads a parameter's steps once, at load.
    constexpr int oscControlRows[] = { 3, 4 };

    bool rangeFollowsOscType (int id)
    {
        for (auto typeId : ParameterTable::oscTypeIds)
            for (auto offset : oscControlRows)
                if (id == typeId + offset)
                    return true;

        return false;
    }

    // The number of whole values between the row's 0 (or its negative
    // minimum) and its maximum, as normaliseValue spreads them over 0..1;
    // below two (or a range that changes) the row has no steps to tell.
    int stepsOfRow (const ParameterTable& table, int id)
    {
        // An unknown index and a range that changes with the oscillator type both count as having
        // no steps.
        if (id < 0 || rangeFollowsOscType (id))
            return 0;

        const int lo = table.minimum[(size_t) id];
        const float hi = table.maximum[(size_t) id];

        // With a fractional maximum the top of the range is not a whole value, so no step count
        // would fit.
        if (hi != std::floor (hi))
            return 0;

        const bool signedRow = id < ParameterTable::numProgramParameters && lo < 0;
        // An unsigned row is counted from 0 even when its minimum is higher, because
        // normaliseValue divides by the maximum alone: 20-300 gives 301 steps. A row from -64 to
        // 63 has a range of 127 and so 128 steps.
        const int range = signedRow ? (int) hi - lo : (int) hi;
        return range >= 1 ? range + 1 : 0;
    }
}

int KarvexAudioProcessor::getParameterNumSteps (int index)
{
    const int steps = stepsOfRow (model.parameterTable, hostParameterMap.idForHost (index));
    return steps >= 2 ? steps : AudioProcessor::getDefaultNumParameterSteps();
}

bool KarvexAudioProcessor::isParameterDiscrete (int index) const
{
    // Uses the same threshold as getParameterNumSteps, so a row called discrete also reports its
    // own step count.
    return stepsOfRow (model.parameterTable, hostParameterMap.idForHost (index)) >= 2;
}

float KarvexAudioProcessor::getParameter (int index)
{
    const int id = hostParameterMap.idForHost (index);
    return id < 0 ? 0.0f : normaliseValue (model.parameterTable, id, model.parameterTable.value[(size_t) id]);
}

const juce::String KarvexAudioProcessor::getParameterText (int index)
{
    const int id = hostParameterMap.idForHost (index);
    if (id < 0)
        return {};

    const auto& table = model.parameterTable;
    const int v = table.value[(size_t) id];

    if (id < ParameterTable::numProgramParameters)
        return table.getValueText (table.displayType[(size_t) id], v);

    // The name comes from the working bank, whereas getProgramName answers from the program bank;
    // the two can differ for the same number.
    if (id == ParameterTable::idProgramNumber)
        return formatThreeDigits (v) + " " + model.workingBank->getProgramName (v);

    // Ids between pan and the first controller, and those between the program parameters and the
    // program number, fall through to an empty text.
    if (id == ParameterTable::idVolume || id == ParameterTable::idPan || id >= ParameterTable::idFirstController)
        return juce::String (v);

    return {};
}

// Takes values from the host and, by way of notifyHostParameter, from the controls and the
// synthesizer. Whatever is new is stored first and then routed.
void KarvexAudioProcessor::setParameter (int index, float newValue)
{
    const int id = hostParameterMap.idForHost (index);
    if (id < 0)
        return;

    // A program chosen through the program number tells the host as the
    // call returns, when the host made it on its own thread.
    const HostValueRefresh::ScopedHostCall hostCall (hostValueRefresh);

    auto& table = model.parameterTable;
    const int v = denormaliseValue (table, id, newValue);

    // The comparison is made on whole values, so a host movement too small to reach the next
    // integer sends nothing.
    if (v == table.value[(size_t) id].get())
    {
        // The synthesizer reported a value that is already stored: nothing to
        // send, and the mark must not linger, or a later edit back to this
        // value would be taken for an echo and never sent.
        if (table.lastReceived[(size_t) id].get() == v)
            table.lastReceived[(size_t) id] = ParameterTable::noValueReceived;
        return;
    }

    // Must be read before setValue overwrites it, since the routing needs the old value.
    const int previous = table.value[(size_t) id];
    table.setValue (id, v);

    if (variant == BuildVariant::control)
        routeControlParameter (id, v, previous);
    else
        routeInstrumentParameter (id, v, previous);

    // A program chosen through the program number is the current program a
    // saved state keeps; the selection marked the host's values stale.
    if (id == ParameterTable::idProgramNumber && model.programChangeWithAutomation && isValidProgram (v))
        model.currentHostProgram = v;
}

// Tests the id from the lowest range to the highest, so each branch needs just its upper bound.
// The value is already in the table when this runs.
void KarvexAudioProcessor::routeInstrumentParameter (int id, int value, int previousValue)
{
    auto* ports = model.ports.get();
    const int channel = model.midiChannel;

    if (id == ParameterTable::idProgramNumber)
    {
        // With the option off, the number stays stored in the table but no program is selected.
        if (model.programChangeWithAutomation)
            model.selectProgram (value, true, false);
        return;
    }

    if (id < ParameterTable::numProgramParameters || id == ParameterTable::idVolume || id == ParameterTable::idPan)
    {
        // The previous value lets "STEPS" go out as one switch per changed step.
        model.sendParameterChange (id, value, model.getLatencyDelay(), model.sampleRate, previousValue);
        model.postEvent (EventCode::make (EventCode::ParameterChanged, (juce::uint32) id));
        return;
    }

    // Ids that stand for no real parameter are shown to the editor and never sent.
    if (id < ParameterTable::idFirstController)
    {
        model.postEvent (EventCode::make (EventCode::ParameterChanged, (juce::uint32) id));
        return;
    }

    // Everything below goes out through the ports. Without them the wheel and bend events are not
    // posted either, although the value has been stored.
    if (ports == nullptr)
        return;

    if (id < ParameterTable::idFirstKeyPressure)
    {
        // The id's distance from the first controller is the controller number: id 1011 is
        // controller 1. Key pressure below gets its key the same way.
        const int controller = id - ParameterTable::idFirstController;
        ports->sendControlChange (channel, controller, value, MIDI_PORTS_Control::SendAs::newestValue);

        if (controller == 1)
            model.postEvent (EventCode::controller (channel, 1, value));
    }
    else if (id < ParameterTable::idPitchBend)
    {
        ports->sendPolyPressure (channel, id - ParameterTable::idFirstKeyPressure, value, MIDI_PORTS_Control::SendAs::newestValue);
    }
    else if (id == ParameterTable::idPitchBend)
    {
        ports->sendPitchBend (channel, value, MIDI_PORTS_Control::SendAs::newestValue);
        model.postEvent (EventCode::pitchBend (channel, value));
    }
    else
    {
        ports->sendChannelPressure (channel, value, MIDI_PORTS_Control::SendAs::newestValue);
    }
}

//==============================================================================
// Values from the controls and from the synthesizer

void KarvexAudioProcessor::parameterChanged (int id, int value)
{
    // Entry point for values that do not come from the host. It leaves the table alone when a host
    // index exists, because setParameter compares with the stored value and would drop the change
    // as already known.
    if (id < 0 || id >= ParameterTable::numRows)
        return;

    const int hostIndex = hostParameterMap.hostForId (id);

    if (hostIndex < 0)
    {
        // The name characters and the category have no host parameter: keep
        // the value in the edit buffer and let the editor show it.
        auto& table = model.parameterTable;
        table.setValue (id, value);
        // Clears the mark of a received value, since this path bypasses setParameter, which
        // otherwise does so.
        table.lastReceived[(size_t) id] = ParameterTable::noValueReceived;
        model.postEvent (EventCode::make (EventCode::ParameterChanged, (juce::uint32) id));
        return;
    }

    // Controllers, key pressure, pitch bend and channel pressure close their gesture at once.
    // Program parameters, volume and pan keep it open until the timer fires, so a drag is one
    // gesture.
    notifyHostParameter (id, normaliseValue (model.parameterTable, id, value), id >= ParameterTable::idFirstController);
}

void KarvexAudioProcessor::notifyHostParameter (int id, float normalisedValue, bool endNow)
{
    const int h = hostParameterMap.hostForId (id);
    if (h < 0)
        return;

    // A gesture is begun once and then shared by the values that follow, and the begin has to
    // reach the host before the first value.
    if (gestureOpen[(size_t) h] <= 0)
    {
        gestureOpen[(size_t) h] = 1;
        beginGesture (*this, h);
    }

    setNotifyingHost (*this, h, normalisedValue);

    if (endNow)
    {
        endHostGesture (h);
        return;
    }

    // Each new value restarts the timer, so the open gestures end together once no such value has
    // arrived for gestureTimeoutMs.
    openGestures.add (h);
    startTimer (gestureTimeoutMs);
}

void KarvexAudioProcessor::endHostGesture (int hostIndex)
{
    // The check of the flag makes a repeated call harmless: the timer, the destructor and endNow
    // may all ask, and the host gets one end.
    if (hostIndex < 0 || hostIndex >= ParameterTable::numRows || gestureOpen[(size_t) hostIndex] == 0)
        return;

    gestureOpen[(size_t) hostIndex] = 0;
    endGesture (*this, hostIndex);
}

void KarvexAudioProcessor::timerCallback()
{
    for (auto h : openGestures)
        endHostGesture (h);

    openGestures.clearQuick();
}

void KarvexAudioProcessor::flushPending()
{
    juce::Array<int> ids, values;
    // Fills two parallel arrays, the value at each position belonging to the id at the same
    // position.
    model.takePending (ids, values);

    for (int i = 0; i < ids.size(); ++i)
        parameterChanged (ids.getUnchecked (i), values.getUnchecked (i));
}

void KarvexAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Pending values go first, so that a host told to read everything again already finds them in
    // the table.
    flushPending();
    hostValueRefresh.tellHostIfStale();
}

void KarvexAudioProcessor::tellHostValuesChanged()
{
    updateHostDisplay (ChangeDetails().withParameterInfoChanged (true).withProgramChanged (true));
}

//==============================================================================
// Host programs

int KarvexAudioProcessor::getCurrentProgram()
{
    // A negative number means that no program has been chosen yet; the host is given 0, and that
    // is stored as the answer from then on.
    if (model.currentHostProgram.get() < 0)
        model.currentHostProgram = 0;

    return model.currentHostProgram;
}

void KarvexAudioProcessor::setCurrentProgram (int index)
{
    const HostValueRefresh::ScopedHostCall hostCall (hostValueRefresh);

    // An index out of range is moved to the nearest program, while changeProgramName ignores such
    // an index.
    index = juce::jlimit (0, Bank_Program::programCount - 1, index);
    model.currentHostProgram = index;

    const auto program = model.programBank->getProgram (index);
    model.parameterTable.decodeProgram (program.data(), program.size());

    // The program number follows, so that a host writing back what it reads
    // selects the same program and changes nothing.
    model.parameterTable.value[ParameterTable::idProgramNumber] = index;
    // The mark is set after the table is complete, so whoever takes it reads the new values.
    hostValueRefresh.request();

    model.postEvent (EventCode::make (EventCode::ProgramLoaded, 0));
    model.postEvent (EventCode::make (EventCode::ProgramSelected));
}

const juce::String KarvexAudioProcessor::getProgramName (int index)
{
    return isValidProgram (index) ? model.programBank->getProgramName (index) : juce::String();
}

void KarvexAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    const HostValueRefresh::ScopedHostCall hostCall (hostValueRefresh);

    // Renaming also makes the program current and reloads the edit buffer from the bank, replacing
    // what was there.
    if (! isValidProgram (index))
        return;

    // The rename comes before the program is read back, so the decoded block carries the new name.
    model.programBank->renameProgram (index, newName);
    model.currentHostProgram = index;

    const auto program = model.programBank->getProgram (index);
    model.parameterTable.decodeProgram (program.data(), program.size());
    model.parameterTable.value[ParameterTable::idProgramNumber] = index;
    hostValueRefresh.request();
    model.postEvent (EventCode::make (EventCode::ProgramLoaded, 0));
}

//==============================================================================
// State

void KarvexAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // While this call is under way on the host's thread, takeForAudioThread leaves a waiting mark
    // alone.
    const HostValueRefresh::ScopedHostCall hostCall (hostValueRefresh);

    const int current = juce::jmax (0, model.currentHostProgram.get());
    model.currentHostProgram = current;
    // The bank chunk has to come first, because setStateInformation finds its parts at fixed
    // offsets from the start; the host values follow it.
    StateChunks::appendBankChunk (destination, *model.programBank, model.parameterTable.getProgramBlock(), current);

    StateChunks::HostValues hostValues;
    hostValues.currentHostProgram = current;

    // Values are saved as the table's integers, not as 0..1, so they do not pass through any
    // rounding.
    for (const int id : StateChunks::hostValueIds)
        hostValues.values.push_back ({ id, model.parameterTable.value[(size_t) id].get() });

    StateChunks::appendHostValues (destination, hostValues);
}

// Restores as much as the length allows: nothing when the programs are incomplete, the programs
// alone when the chunk ends before bankChunkSize, and otherwise also the edit buffer, the current
// program and the host values.
void KarvexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const HostValueRefresh::ScopedHostCall hostCall (hostValueRefresh);

    // A chunk too short to hold the 300 programs is not ours to use: keep the
    // current state rather than restore part of a bank.
    if (data == nullptr || sizeInBytes < StateChunks::bankEditBufferOffset)
        return;

    const juce::MemoryBlock chunk (data, (size_t) sizeInBytes);
    auto* bytes = static_cast<const juce::uint8*> (chunk.getData());

    // Records lie back to back: program 2 starts two record sizes after bankProgramsOffset.
    for (int n = 0; n < Bank_Program::programCount; ++n)
        model.programBank->setProgramBlock (n, juce::MemoryBlock (bytes + StateChunks::bankProgramsOffset + n * StateChunks::recordSize,
                                                                  (size_t) StateChunks::recordSize));

    if (sizeInBytes < StateChunks::bankChunkSize)
    {
        // The programs' names changed.
        hostValueRefresh.request();
        return;
    }

    const auto* editBuffer = bytes + StateChunks::bankEditBufferOffset;
    // Runs after the programs are in the bank, which it is handed together with the edit buffer.
    // The stored byte covers 0-255 and cannot by itself name each of the 300 programs.
    model.currentHostProgram = StateChunks::restoreCurrentProgram (bytes[StateChunks::bankCurrentProgramOffset],
                                                                   *model.programBank, editBuffer);

    juce::MemoryBlock programChunk;
    // The bare record is wrapped as a program chunk to take the same path as a single program from
    // the host. The nested host call inside just raises the depth, so the host is still told once.
    makeProgramChunk (juce::MemoryBlock (editBuffer, (size_t) StateChunks::recordSize), programChunk);
    setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize());

    // Has to come last: the program number saved here replaces the one worked out from the byte
    // above.
    restoreHostValues (bytes, chunk.getSize());
}

void KarvexAudioProcessor::restoreHostValues (const juce::uint8* chunk, size_t size)
{
    auto& table = model.parameterTable;
    const auto hostValues = StateChunks::readHostValues (chunk, size, table);

    if (! hostValues.has_value())
    {
        // The edit buffer came from the current host program.
        table.value[ParameterTable::idProgramNumber] = juce::jmax (0, model.currentHostProgram.get());
        return;
    }

    model.currentHostProgram = hostValues->currentHostProgram;

    for (const auto& [id, value] : hostValues->values)
    {
        // Written straight into the table, past setParameter, so restoring a state sends none of
        // these values through the ports. The stale mark was already set when the edit buffer was
        // restored.
        table.value[(size_t) id] = value;
        model.postEvent (EventCode::make (EventCode::ParameterChanged, (juce::uint32) id));
    }
}

void KarvexAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destination)
{
    juce::MemoryBlock chunk;
    makeProgramChunk (model.parameterTable.getProgramBlock(), chunk);
    // Appending keeps whatever the destination already holds.
    destination.append (chunk.getData(), chunk.getSize());
}

void KarvexAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    const HostValueRefresh::ScopedHostCall hostCall (hostValueRefresh);

    // A chunk that is too short changes nothing, and this check is what lets restoreProgramChunk
    // read without looking at the size.
    if (data == nullptr || sizeInBytes < StateChunks::programChunkSize)
        return;

    restoreProgramChunk (static_cast<const juce::uint8*> (data), (size_t) sizeInBytes);
}

void KarvexAudioProcessor::restoreProgramChunk (const juce::uint8* data, size_t size)
{
    juce::ignoreUnused (size);
    // The record starts right behind the header, so data must hold programHeaderSize + recordSize
    // bytes.
    model.parameterTable.decodeProgram (data + StateChunks::programHeaderSize, (size_t) StateChunks::recordSize);
    hostValueRefresh.request();
    model.postEvent (EventCode::make (EventCode::ProgramLoaded, 0));
}

void KarvexAudioProcessor::makeProgramChunk (const juce::MemoryBlock& record, juce::MemoryBlock& destination)
{
    StateChunks::makeProgramChunk (record, destination);
}

//==============================================================================
void KarvexAudioProcessor::updateSampleRate (int rate)
{
    model.sampleRate = (double) rate;

    int index = 0;
    switch (rate)
    {
        case 48000:  index = 1; break;
        case 88200:  index = 2; break;
        case 96000:  index = 3; break;
        case 176400: index = 4; break;
        case 192000: index = 5; break;
        // 44100 and any rate not listed share index 0; model.sampleRate still holds the real rate.
        default:     index = 0; break;
    }

    model.rateIndex = index;
}

} // namespace karvex
