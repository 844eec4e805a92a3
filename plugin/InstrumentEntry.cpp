// Entry point of the Vespiral Karvex Instrument bundle.
#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/SkinPictures.h"

#include "KarvexInstrumentBinaryData.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The rate slider's pictures are embedded in this bundle only; hand them
    // to the skin before anything can build the slider.
    karvex::SkinPictures::registerRateSliderPictures (
        { KarvexInstrumentData::rate_slider_png, KarvexInstrumentData::rate_slider_pngSize },
        { KarvexInstrumentData::rate_slider_pressed_png, KarvexInstrumentData::rate_slider_pressed_pngSize });

    return new karvex::KarvexAudioProcessor (karvex::BuildVariant::instrument);
}
