// The bundle's library as any VST3 host meets it, before JUCE's hosting is
// involved: the entry points of its platform, the factory's vendor, and its two
// classes with their identifiers. Hosts store the identifiers in their projects
// to find the plug-in again, so they must not depend on the platform the library
// was built for.
#include "BundleUnderCheck.h"

#include <gtest/gtest.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <map>

using namespace karvex::hostcheck;

namespace
{
using GetFactoryProc = Steinberg::IPluginFactory* (PLUGIN_API*) ();
using ExitProc = bool (PLUGIN_API*) ();

#if JUCE_WINDOWS
constexpr const char* entryName = "InitDll";
constexpr const char* exitName = "ExitDll";
using EntryProc = bool (PLUGIN_API*) ();
#else
constexpr const char* entryName = "ModuleEntry";
constexpr const char* exitName = "ModuleExit";
using EntryProc = bool (PLUGIN_API*) (void*);
#endif

constexpr int classIdSize = 16;
constexpr int nameCharactersInClassId = 9;

/** A class identifier as the VST3 SDK writes it out: 32 hex digits, the same
    on every platform. Where the SDK is COM-compatible (Windows) the first
    three fields are held little-endian. */
std::string classIdText (const Steinberg::TUID id)
{
   #if COM_COMPATIBLE
    constexpr int order[classIdSize] = { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 };
   #else
    constexpr int order[classIdSize] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
   #endif
    juce::String text;
    for (int i : order)
        text << juce::String::toHexString ((int) (unsigned char) id[i]).paddedLeft ('0', 2);
    return text.toUpperCase().toStdString();
}

/** The identifiers of a plug-in that may replace its VST2 predecessor: "VST"
    for the audio component or "VSE" for the edit controller, the plug-in's
    four-character code, and the first nine characters of its name in lower
    case (zeros where the name is shorter). */
std::string expectedClassId (const char* kind, const BundleUnderCheck& b)
{
    juce::String text;
    auto add = [&text] (int c) { text << juce::String::toHexString (c).paddedLeft ('0', 2); };

    for (const char* c = kind; *c != 0; ++c)
        add (*c);
    for (int i = 0; i < 4; ++i)
        add (b.pluginCode[i]);

    const juce::String name (b.name);
    for (int i = 0; i < nameCharactersInClassId; ++i)
    {
        const auto c = i < name.length() ? (int) name[i] : 0;
        add (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text.toUpperCase().toStdString();
}

class BundleLibrary : public ::testing::TestWithParam<BundleUnderCheck>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::File (GetParam().binaryPath).existsAsFile()) << GetParam().binaryPath;
        ASSERT_TRUE (library.open (GetParam().binaryPath)) << GetParam().binaryPath;
        entry = (EntryProc) library.getFunction (entryName);
        exit = (ExitProc) library.getFunction (exitName);
        getFactory = (GetFactoryProc) library.getFunction ("GetPluginFactory");
    }

    bool enter()
    {
       #if JUCE_WINDOWS
        return entry();
       #else
        return entry (library.getNativeHandle());
       #endif
    }

    juce::DynamicLibrary library;
    EntryProc entry = nullptr;
    ExitProc exit = nullptr;
    GetFactoryProc getFactory = nullptr;
};
} // namespace

TEST_P (BundleLibrary, ExportsTheEntryPointsOfItsPlatform)
{
    ASSERT_NE (getFactory, nullptr) << "GetPluginFactory";
    ASSERT_NE (entry, nullptr) << entryName;
    ASSERT_NE (exit, nullptr) << exitName;
    EXPECT_TRUE (enter());
    EXPECT_TRUE (exit());
}

TEST_P (BundleLibrary, FactoryHasItsVendorAndOneComponentAndOneController)
{
    ASSERT_TRUE (entry != nullptr && exit != nullptr && getFactory != nullptr);
    ASSERT_TRUE (enter());

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Brivane");

    struct Found { std::string name, id; };
    std::map<std::string, Found> byCategory;
    const auto numClasses = factory->countClasses();
    for (Steinberg::int32 i = 0; i < numClasses; ++i)
    {
        Steinberg::PClassInfo classInfo;
        if (factory->getClassInfo (i, &classInfo) == Steinberg::kResultOk)
            byCategory[classInfo.category] = { classInfo.name, classIdText (classInfo.cid) };
    }
    factory->release();
    EXPECT_TRUE (exit());

    EXPECT_EQ (numClasses, 2);
    ASSERT_EQ (byCategory.count ("Audio Module Class"), 1u);
    ASSERT_EQ (byCategory.count ("Component Controller Class"), 1u);

    const auto& b = GetParam();
    EXPECT_EQ (byCategory["Audio Module Class"].name, b.name);
    EXPECT_EQ (byCategory["Audio Module Class"].id, expectedClassId ("VST", b));
    EXPECT_EQ (byCategory["Component Controller Class"].id, expectedClassId ("VSE", b));
}

INSTANTIATE_TEST_SUITE_P (Bundles, BundleLibrary, ::testing::ValuesIn (bundlesUnderCheck),
                          [] (const auto& testInfo) { return testNameOf (testInfo.param); });
