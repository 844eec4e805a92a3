/*
 * Checks the built-in factory images byte by byte and the function that frames such images. An
 * image is a 13-byte opening, 300 program records of 316 bytes and a 39-byte closing, 94852 bytes
 * in all. Each record is cut out by its position, decoded into a fresh ParameterTable and encoded
 * again, and then its values, reserved bytes, name and category are checked. The image size is
 * asserted before any record is read, because the cutting itself checks no bounds.
 */
#include "model/FactoryImages.h"
#include "model/ParameterTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using karvex::ParameterTable;

namespace
{
using Bytes = std::vector<juce::uint8>;

struct Model
{
    int variant;
    int highestOscType;
};

// The two models differ in the highest oscillator type they accept, so a record valid for model 1
// can be invalid for model 0.
const Model models[] = { { 0, 127 }, { 1, 138 } };

Bytes programOf (const karvex::FactoryImageView& image, int n)
{
    // Programs count from 0: number 299 starts at 13 + 299 * 316 = 94497 and ends at 94813, where
    // the closing text begins.
    const auto* p = image.data + 13 + n * 316;
    return Bytes (p, p + 316);
}

/** Which record bytes belong to a parameter; the others are reserved. */
std::vector<bool> bytesInUse()
{
    ParameterTable layout;
    std::vector<bool> used (316, false);
    for (int id = 0; id < 234; ++id)
    {
        const auto offset = (size_t) layout.byteOffset[(size_t) id];
        used[offset] = true;
        // These seventeen parameters take two bytes each, so the byte after the offset is marked
        // as well.
        if ((id >= 201 && id <= 216) || id == 221)
            used[offset + 1] = true;
    }
    return used;
}
}

TEST (FactoryImages, BothImagesAreFramedAndOfTheirOwnModel)
{
    for (const auto& m : models)
    {
        SCOPED_TRACE ("model " + std::to_string (m.variant));
        const auto image = karvex::getFactoryImage (m.variant);

        // A fatal check, since the closing text and the comparison of both images below read at
        // fixed positions up to this size.
        ASSERT_EQ (image.size, 94'852u);
        EXPECT_EQ (std::string ((const char*) image.data, 13), "VespiralData>");
        EXPECT_EQ (std::string ((const char*) image.data + 94'813, 39), "<VespiralDataVespiralData><VespiralData");
    }

    const auto a = karvex::getFactoryImage (0), b = karvex::getFactoryImage (1);
    EXPECT_NE (std::memcmp (a.data, b.data, a.size), 0);
}

TEST (FactoryImages, EveryProgramIsValidForItsModel)
{
    const auto used = bytesInUse();
    // 234 parameters plus 17 second bytes use 251 of the 316 bytes, which leaves 65. Two
    // parameters sharing a byte would raise this count, so it also proves that the layout has no
    // overlaps.
    ASSERT_EQ (std::count (used.begin(), used.end(), false), 65);

    for (const auto& m : models)
    {
        const auto image = karvex::getFactoryImage (m.variant);
        ASSERT_EQ (image.size, 94'852u);

        // Kept per image, so the same name may appear once in each model's image.
        std::set<std::string> names;
        int categoriesPerBank[3][8] = {};

        for (int n = 0; n < 300; ++n)
        {
            SCOPED_TRACE ("model " + std::to_string (m.variant) + " program " + std::to_string (n));
            const auto record = programOf (image, n);

            // Decodes and encodes back to the same bytes.
            ParameterTable t;
            t.modelVariant = (juce::uint8) m.variant;
            t.decodeProgram (record.data(), record.size());
            ASSERT_EQ (t.encodeProgram(), record);

            // Every value inside its row's range, as the decode left the ranges;
            // a control the oscillator's type does not use holds 0.
            for (int id = 0; id < 234; ++id)
            {
                const auto i = (size_t) id;
                const int v = t.value[i].get();
                ASSERT_GE (v, t.minimum[i].get()) << "id " << id << " " << t.longName.get (id);
                ASSERT_LE ((float) v, t.maximum[i].get()) << "id " << id << " " << t.longName.get (id);

                // Two groups of three pairs; the second group's ids are the first's plus 80, as in
                // 31 and 111.
                const bool dependent = id == 31 || id == 32 || id == 36 || id == 37 || id == 41 || id == 42
                                    || id == 111 || id == 112 || id == 116 || id == 117 || id == 121 || id == 122;
                if (dependent && t.visible[i].get() == 0)
                {
                    ASSERT_EQ (v, 0) << "id " << id;
                }
            }

            // Read from the raw record, so the model's limit is tested apart from the ranges the
            // table reports.
            for (int typeByte : { 28, 36, 44, 136, 144, 152 })
                ASSERT_LE (record[(size_t) typeByte], m.highestOscType) << "type byte " << typeByte;

            for (size_t b = 0; b < 316; ++b)
                if (! used[b])
                {
                    ASSERT_EQ (record[b], 0) << "reserved byte " << b;
                }

            // A printable name that does not start with a space, unique in the image.
            std::string name (record.begin(), record.begin() + 12);
            for (char c : name)
                ASSERT_TRUE (c >= 32 && c <= 126) << "name byte " << (int) c;
            ASSERT_NE (name[0], ' ');
            ASSERT_TRUE (names.insert (name).second) << name;

            // Must stop the test on failure, because the category is an array index on the next
            // line.
            ASSERT_LE (record[12], 7);
            ++categoriesPerBank[n / 100][record[12]];
        }

        // Each bank of 100 offers every category.
        for (int bank = 0; bank < 3; ++bank)
            for (int c = 0; c < 8; ++c)
                EXPECT_GE (categoriesPerBank[bank][c], 10) << "model " << m.variant << " bank " << bank << " category " << c;
    }
}

// Two records fill 632 bytes, so the zero padding starts at 13 + 632. An input of 100000 bytes is
// cut after 94800, and its last byte kept is at 94812, just before the closing text. The image
// size is the same both times.
TEST (FactoryImages, FramingPadsAndCutsPrograms)
{
    const Bytes few (316 * 2, 0x11);
    const auto image = karvex::buildFactoryImage (few.data(), few.size());
    ASSERT_EQ (image.size(), 94'852u);
    EXPECT_EQ (image[13], 0x11);
    EXPECT_EQ (image[13 + 632], 0);
    EXPECT_EQ (std::string (image.end() - 39, image.end()), "<VespiralDataVespiralData><VespiralData");

    const Bytes many (100'000, 0x22);
    const auto cut = karvex::buildFactoryImage (many.data(), many.size());
    ASSERT_EQ (cut.size(), 94'852u);
    EXPECT_EQ (cut[94'812], 0x22);
    EXPECT_EQ (cut[94'813], '<');
}
