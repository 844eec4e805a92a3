// The names, categories and sound kinds of the factory programs. Most names
// are a character word and an instrument word ("Warm Pad", "Acid Bass"); the
// designer reads the character word too, so the name says what the program
// sounds like.
#include "FactoryCatalogue.h"

#include <set>
#include <stdexcept>

namespace karvex::factorygen
{

namespace
{
    // Builds the ordered list of 300 programs for one model variant. Each of the eight categories
    // gets a pool of names, either combined from a Family by expand or written out through listed;
    // namesOfCategory chooses which. makeCatalogue then deals three banks of 100 from the pools,
    // with a position in each pool that carries on from bank to bank. The order of the words in
    // the tables therefore decides which program gets which number. A pool that runs dry, a
    // repeated name or a wrong total raises an exception.
    constexpr int maxNameLength = 12;
    constexpr int categoryCount = 8;
    constexpr int banks = 3;
    constexpr int programsPerBank = 100;

    // The second word of a name with the kind and wave that every program made from it takes over.
    // In the tables given to listed, the word is the whole name.
    struct Noun
    {
        const char* word;
        SoundKind kind;
        Wave wave;
    };

    // What expand combines, giving at most nouns times adjectives names. The order of both lists
    // matters: a word added in the middle shifts the names after it, and with them the program
    // numbers.
    struct Family
    {
        std::vector<Noun> nouns;
        std::vector<const char*> adjectives;
    };

    /** Names made of a character word and a noun. Round r pairs adjective a
        with noun (a + r) mod n, so neighbouring programs differ in both words. */
    std::vector<ProgramSpec> expand (const Family& family, int category)
    {
        std::vector<ProgramSpec> specs;
        const auto nounCount = family.nouns.size();

        // Over all rounds each adjective meets each noun exactly once, so a family whose words
        // differ repeats no name. Without nouns the loop doesn't run, and the remainder below is
        // never taken by zero.
        for (size_t round = 0; round < nounCount; ++round)
        {
            for (size_t a = 0; a < family.adjectives.size(); ++a)
            {
                // For the synth family, round 0 gives Warm Synth, Bright Stab, Fat Sweep, Analog
                // Poly and then Hollow Synth; round 1 begins one noun further on, with Warm Stab.
                const auto& noun = family.nouns[(a + round) % nounCount];
                auto text = std::string (family.adjectives[a]) + " " + noun.word;

                // Longer names are left out silently, which makes the pool smaller: Analog Synth
                // has 12 characters and stays, Vintage Synth has 13 and goes.
                if (text.size() <= (size_t) maxNameLength)
                    specs.push_back ({ text, category, noun.kind, noun.wave });
            }
        }

        return specs;
    }

    // Keeps the entries in the order they are written. The length limit is applied in expand
    // alone, so the written-out names have to keep to 12 characters themselves.
    std::vector<ProgramSpec> listed (std::initializer_list<Noun> entries, int category)
    {
        std::vector<ProgramSpec> specs;
        for (const auto& e : entries)
            specs.push_back ({ e.word, category, e.kind, e.wave });
        return specs;
    }

    using K = SoundKind;
    using W = Wave;

    //==============================================================================
    // Shared by both models.

    Family synthFamily()
    {
        // 4 nouns and 20 adjectives make 80 pairs. Vintage Synth and Vintage Sweep are too long,
        // which leaves 78 names for the 38 programs of this category.
        return { { { "Synth", K::poly, W::none }, { "Stab", K::stab, W::none },
                   { "Sweep", K::sweep, W::none }, { "Poly", K::poly, W::none } },
                 { "Warm", "Bright", "Fat", "Analog", "Hollow", "Glassy", "Wide", "Retro", "Silky", "Dark",
                   "Soft", "Vintage", "Sync", "Pulse", "Velvet", "Dusty", "Big", "Shiny", "Mellow", "Crisp" } };
    }

    // 2 nouns and 23 adjectives give 46 names for 38 programs. All fit, the longest being Whistle
    // Lead with exactly 12 characters.
    Family leadFamily()
    {
        return { { { "Lead", K::lead, W::none }, { "Solo", K::lead, W::none } },
                 { "Sync", "Saw", "Square", "Soft", "Scream", "Whistle", "Sine", "Bright", "Hard", "Fat",
                   "Thin", "Mono", "Glide", "Fifth", "Detune", "Nasal", "Reed", "Pulse", "Acid", "Dirty",
                   "Cosmic", "Mellow", "Chip" } };
    }

    // A single noun means a single round, so the 40 adjectives give just 40 names for 38 programs.
    // With three adjectives fewer, makeCatalogue would throw.
    Family bassFamily()
    {
        return { { { "Bass", K::bass, W::none } },
                 { "Sub", "Acid", "Rubber", "Deep", "Punch", "Fat", "Pluck", "Round", "Growl", "Warm",
                   "Saw", "Square", "Mono", "Dirty", "Synth", "Reso", "Hollow", "Funky", "Smooth", "Wobble",
                   "Dark", "Bright", "Analog", "Pulse", "Sync", "Fifth", "Hard", "Soft", "Tight", "Boom",
                   "Fuzz", "Solid", "Velvet", "Club", "Retro", "Dub", "Buzz", "Glide", "Sine", "Chip" } };
    }

    // Used by both variants, as category 7 for variant 0 and as category 6 otherwise. Either place
    // takes 37 of the 40 entries from the top, so the last three move in only when earlier ones
    // are removed.
    std::vector<ProgramSpec> soundEffects (int category)
    {
        return listed ({
            { "Vocoder",      K::vocoder, W::none },   { "Robot Voice",  K::vocoder, W::none },
            { "Talk Box",     K::vocoder, W::none },   { "Vocoder Pad",  K::vocoder, W::none },
            { "Vocoder Saw",  K::vocoder, W::none },   { "Vocoder Bass", K::vocoder, W::none },
            { "Vocoder Lead", K::vocoder, W::none },   { "Robot Choir",  K::vocoder, W::none },
            { "Mic Vocoder",  K::vocoder, W::none },   { "Whisper Voc",  K::vocoder, W::none },
            { "Mic Filter",   K::micInput, W::none },  { "Mic Flanger",  K::micInput, W::none },
            { "Choir Aahs",   K::voice, W::choir },    { "Choir Oohs",   K::voice, W::voiceOoh },
            { "Angel Voices", K::voice, W::choir },    { "Dark Choir",   K::voice, W::choir },
            { "Voice Pad",    K::voice, W::voiceOoh }, { "Breath Voice", K::voice, W::voiceOoh },
            { "Laser Zap",    K::effect, W::none },    { "Space Wind",   K::noise, W::none },
            { "Sci-Fi Sweep", K::effect, W::none },    { "Alien Talk",   K::effect, W::none },
            { "Radio Static", K::noise, W::none },     { "Thunder",      K::noise, W::none },
            { "Ocean Waves",  K::noise, W::none },     { "Bird Chirps",  K::effect, W::none },
            { "Siren",        K::effect, W::none },    { "UFO Landing",  K::effect, W::none },
            { "Rain Noise",   K::noise, W::none },     { "Storm Wind",   K::noise, W::none },
            { "Bubbles",      K::effect, W::none },    { "Helicopter",   K::effect, W::none },
            { "Glitch FX",    K::effect, W::none },    { "Drone FX",     K::effect, W::none },
            { "Riser FX",     K::effect, W::none },    { "Downlifter",   K::effect, W::none },
            { "White Noise",  K::noise, W::none },     { "Noise Sweep",  K::noise, W::none },
            { "Ring Clang",   K::effect, W::none },    { "Metal Clang",  K::effect, W::none },
        }, category);
    }

    //==============================================================================
    // The Vespiral's own categories: BRASS, STRINGS, PIANO, KEY.

    Family brassFamily()
    {
        // 2 nouns and 20 adjectives give 40 names for 38 programs, so an adjective longer than six
        // letters, which would not fit before Brass, soon costs too many. The nouns share their
        // kind and differ in their wave.
        return { { { "Brass", K::brass, W::none }, { "Horns", K::brass, W::brass } },
                 { "Synth", "Soft", "Bright", "Fat", "Warm", "Analog", "Bold", "Big", "Royal", "Retro",
                   "Punch", "Power", "Sharp", "Velvet", "Muted", "Swell", "Stab", "Dark", "Funky", "Jazz" } };
    }

    // Seven-letter nouns leave room for four letters in the adjective, and all twelve keep to
    // that: 4 times 12 gives 48 names for 37 programs.
    Family stringsFamily()
    {
        return { { { "Strings", K::strings, W::strings }, { "Violins", K::strings, W::violin },
                   { "Cellos", K::strings, W::cello }, { "Quartet", K::strings, W::strings } },
                 { "Warm", "Soft", "Lush", "Slow", "Dark", "Silk", "Wide", "Epic", "Film", "Glow",
                   "Airy", "Old" } };
    }

    // E.Piano also leaves room for only four letters, so Stage E.Piano and seven others drop out.
    // Of 54 pairs 46 remain, for 37 programs.
    Family pianoFamily()
    {
        return { { { "Piano", K::piano, W::piano }, { "E.Piano", K::electricPiano, W::electricPiano },
                   { "Grand", K::piano, W::piano } },
                 { "Bright", "Soft", "Warm", "Stage", "Dark", "Mellow", "Jazz", "Pop", "Ballad", "Rock",
                   "Studio", "Felt", "Clean", "Hall", "Soul", "Gospel", "Lo-Fi", "Club" } };
    }

    // 38 entries for 37 programs, so only one can be removed without a replacement. Pipe Organ and
    // a few other names are in instruments too; that works because no variant uses both lists,
    // while a repeat within one catalogue throws.
    std::vector<ProgramSpec> keyboards (int category)
    {
        return listed ({
            { "Jazz Organ",   K::organ, W::organ },     { "Funky Clav",   K::clav, W::clav },
            { "Rock Organ",   K::organ, W::organ },     { "Harpsichord",  K::harpsichord, W::harpsichord },
            { "Vibraphone",   K::mallet, W::vibes },    { "Gospel Organ", K::organ, W::organ },
            { "Wah Clav",     K::clav, W::clav },       { "Church Organ", K::organ, W::pipeOrgan },
            { "Celesta",      K::bell, W::bells },      { "Perc Organ",   K::organ, W::percOrgan },
            { "Accordion",    K::organ, W::accordion }, { "Bright Clav",  K::clav, W::clav },
            { "Full Organ",   K::organ, W::organ },     { "Marimba",      K::mallet, W::marimba },
            { "Soft Organ",   K::organ, W::organ },     { "Music Box",    K::bell, W::bells },
            { "Combo Organ",  K::organ, W::organ },     { "Soft Clav",    K::clav, W::clav },
            { "Pipe Organ",   K::organ, W::pipeOrgan }, { "Soft Harpsi",  K::harpsichord, W::harpsichord },
            { "Rotary Organ", K::organ, W::organ },     { "Phaser Clav",  K::clav, W::clav },
            { "Reed Organ",   K::organ, W::accordion }, { "Glockenspiel", K::bell, W::bells },
            { "Click Organ",  K::organ, W::percOrgan }, { "Muted Clav",   K::clav, W::clav },
            { "Warm Organ",   K::organ, W::organ },     { "Toy Piano",    K::mallet, W::piano },
            { "Pop Organ",    K::organ, W::organ },     { "Pluck Clav",   K::clav, W::clav },
            { "Cheesy Organ", K::organ, W::organ },     { "Mellow Vibes", K::mallet, W::vibes },
            { "Soul Organ",   K::organ, W::percOrgan }, { "Dirty Clav",   K::clav, W::clav },
            { "Lounge Organ", K::organ, W::organ },     { "Dark Marimba", K::mallet, W::marimba },
            { "Harpsi Lute",  K::harpsichord, W::harpsichord }, { "Stage Clav", K::clav, W::clav },
        }, category);
    }

    //==============================================================================
    // The Vespiral Talvi's own categories: PAD/AIRY, BELL/DY, MOTION, MISC.

    Family padFamily()
    {
        // 2 nouns and 22 adjectives give 44 names, all short enough, for 38 programs.
        return { { { "Pad", K::pad, W::padWarm }, { "Air", K::air, W::none } },
                 { "Warm", "Glass", "Dream", "Cloud", "Soft", "Slow", "Choir", "Ether", "Analog", "Silk",
                   "Dark", "Bright", "Shimmer", "Breath", "Hollow", "Frozen", "Angel", "Velvet", "Sweep",
                   "Halo", "Mist", "Deep" } };
    }

    // Of 76 pairs 9 are too long, among them Crystal Bells and Church Mallet, which leaves 67
    // names for 37 programs. Bell and Bells count as different names, so Glass Bell and Glass
    // Bells can both appear.
    Family bellFamily()
    {
        return { { { "Bell", K::bell, W::bells }, { "Bells", K::bell, W::bells },
                   { "Mallet", K::mallet, W::marimba }, { "Chime", K::bell, W::none } },
                 { "Glass", "Crystal", "Tubular", "Church", "Toy", "Soft", "Bright", "Digi", "FM", "Ice",
                   "Temple", "Wood", "Steel", "Gold", "Dream", "Fairy", "Warm", "Clear", "Dark" } };
    }

    // Motion takes adjectives of up to five letters and Pulse up to six, so 10 of the 68 pairs
    // drop out, such as Trance Motion and Electro Pulse. The 58 left serve 37 programs.
    Family motionFamily()
    {
        return { { { "Arp", K::arpeggio, W::none }, { "Seq", K::sequence, W::none },
                   { "Pulse", K::pulse, W::none }, { "Motion", K::sweep, W::none } },
                 { "Trance", "Bouncy", "Techno", "Electro", "Sync", "Pluck", "Dance", "Gated", "Step",
                   "Retro", "Acid", "Minimal", "Funky", "Cosmic", "Drift", "Spiral", "Groove" } };
    }

    // 40 entries for 37 programs. Kinds are mixed from one entry to the next, and since the order
    // is kept, the programs alternate in the same way. Bright Piano can also come from
    // pianoFamily, which this list's variant doesn't use.
    std::vector<ProgramSpec> instruments (int category)
    {
        return listed ({
            { "Grand Piano",  K::piano, W::piano },              { "Orch Hit",     K::hit, W::orchestraHit },
            { "Nylon Guitar", K::pluckedString, W::nylonGuitar }, { "Flute",        K::wind, W::flute },
            { "Bright Piano", K::piano, W::brightPiano },        { "Kick Drum",    K::percussion, W::kick },
            { "Steel Guitar", K::pluckedString, W::steelGuitar }, { "Trumpet",      K::wind, W::trumpet },
            { "E.Piano",      K::electricPiano, W::electricPiano }, { "Brass Hit",  K::hit, W::brassHit },
            { "Clean Guitar", K::pluckedString, W::cleanGuitar }, { "Sax",          K::wind, W::sax },
            { "Drawbar Org",  K::organ, W::organ },              { "Snare Drum",   K::percussion, W::snare },
            { "Muted Guitar", K::pluckedString, W::mutedGuitar }, { "Oboe",         K::wind, W::oboe },
            { "Perc Organ",   K::organ, W::percOrgan },          { "Metal Hit",    K::hit, W::metalHit },
            { "Harp",         K::pluckedString, W::harp },       { "Clarinet",     K::wind, W::clarinet },
            { "Clav",         K::clav, W::clav },                { "Hand Clap",    K::percussion, W::clap },
            { "Finger Bass",  K::bass, W::fingerBass },          { "Pan Flute",    K::wind, W::panFlute },
            { "Harpsichord",  K::harpsichord, W::harpsichord },  { "Noise Hit",    K::hit, W::noiseHit },
            { "Pick Bass",    K::bass, W::pickBass },            { "Trombone",     K::wind, W::trombone },
            { "Pipe Organ",   K::organ, W::pipeOrgan },          { "Sitar",        K::pluckedString, W::sitar },
            { "Fretless",     K::bass, W::fretless },            { "French Horn",  K::wind, W::frenchHorn },
            { "Accordion",    K::organ, W::accordion },          { "Kalimba",      K::mallet, W::kalimba },
            { "Slap Bass",    K::bass, W::slapBass },            { "Harmonica",    K::wind, W::harmonica },
            { "Upright Bass", K::bass, W::uprightBass },         { "Pizzicato",    K::pluckedString, W::pizzicato },
            { "Violin",       K::strings, W::violin },           { "Cello",        K::strings, W::cello },
        }, category);
    }

    // Categories 0 to 2 have the same pool in both models, and 3 to 7 depend on the variant.
    // Variant 0 takes the first switch; any other value takes the second.
    std::vector<ProgramSpec> namesOfCategory (int modelVariant, int category)
    {
        if (category == 0)  return expand (synthFamily(), category);
        if (category == 1)  return expand (leadFamily(), category);
        if (category == 2)  return expand (bassFamily(), category);

        if (modelVariant == 0)
        {
            switch (category)
            {
                case 3:  return expand (brassFamily(), category);
                case 4:  return expand (stringsFamily(), category);
                case 5:  return expand (pianoFamily(), category);
                case 6:  return keyboards (category);
                // Stands for category 7, the highest that makeCatalogue asks for.
                default: return soundEffects (category);
            }
        }

        switch (category)
        {
            case 3:  return expand (padFamily(), category);
            case 4:  return expand (bellFamily(), category);
            case 5:  return expand (motionFamily(), category);
            case 6:  return soundEffects (category);
            default: return instruments (category);
        }
    }
}

// Nothing here is random, so the same variant gives the same programs in the same order each time.
// Trouble with the tables is thrown as std::runtime_error, so a caller never gets a partial
// catalogue.
std::vector<ProgramSpec> makeCatalogue (int modelVariant)
{
    std::vector<std::vector<ProgramSpec>> pools;
    for (int c = 0; c < categoryCount; ++c)
        pools.push_back (namesOfCategory (modelVariant, c));

    // The next entry to take from each pool, kept across banks: category 0 gives entries 0 to 12
    // to the first bank, 13 to 24 to the second and 25 to 37 to the third.
    std::vector<size_t> used (categoryCount, 0);
    std::vector<ProgramSpec> programs;
    // Covers all categories and banks, so a name that two different tables produce is caught as
    // well.
    std::set<std::string> names;

    for (int bank = 0; bank < banks; ++bank)
    {
        for (int c = 0; c < categoryCount; ++c)
        {
            // 13 programs for half the categories and 12 for the others, the
            // halves swapping from bank to bank: 38 or 37 of each in all.
            const bool larger = (c < categoryCount / 2) == (bank % 2 == 0);
            // 100 / 8 is 12 with 4 left over, and the four larger categories take one each: 4 * 13
            // + 4 * 12 = 100. Category 4 therefore starts at place 52 in the first bank and at 48
            // in the second.
            const int count = programsPerBank / categoryCount + (larger ? 1 : 0);

            for (int n = 0; n < count; ++n)
            {
                auto& pool = pools[(size_t) c];
                // Tested before the read below, which would otherwise go past the end of the pool.
                if (used[(size_t) c] >= pool.size())
                    throw std::runtime_error ("too few names for category " + std::to_string (c));

                auto spec = pool[used[(size_t) c]++];
                if (! names.insert (spec.name).second)
                    throw std::runtime_error ("name used twice: " + spec.name);

                programs.push_back (spec);
            }
        }
    }

    // The split above fits only a bank size that leaves 4 when divided by 8. With 96 programs per
    // bank, for example, the loops would still make 4 * 13 + 4 * 12 = 100, and this check would
    // throw.
    if (programs.size() != (size_t) (banks * programsPerBank))
        throw std::runtime_error ("the catalogue must hold 300 programs");

    return programs;
}

} // namespace karvex::factorygen
