/*
 * Maps each skin picture to its PNG bytes and turns those bytes into shared decoded images. A load
 * looks in JUCE's image cache first, then in the store of pictures decoded ahead, and decodes on
 * the calling thread only when neither has the image. A DecodedAhead object fills that store: its
 * constructor queues pictures and starts workers, and its destructor joins them and moves
 * leftovers to the cache. Loader and workers meet in one static Ahead object, where a mutex guards
 * the stages, the images and the queue.
 */
#include "ui/widgets/SkinPictures.h"

#include "KarvexBinaryData.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>

#if JUCE_LINUX
 #include <sched.h>
#endif

namespace karvex
{

namespace
{
    /** A picture handed over by the instrument bundle. Registered on the
        thread that creates the processor, read later on the message thread. */
    struct RegisteredPicture
    {
        // Null means that no picture is registered, whatever size holds.
        std::atomic<const void*> data { nullptr };
        std::atomic<int> size { 0 };

        void set (SkinPictureData d) noexcept
        {
            // Every new instance of the instrument hands the same pictures
            // over again, maybe while another instance's editor loads them:
            // clearing them for that moment would leave its slider bare.
            if (data.load() == d.data && size.load() == d.size)
                return;

            // Clear first, so a reader never pairs new bytes with an old size.
            data.store (nullptr);
            size.store (d.size);
            data.store (d.data);
        }

        SkinPictureData get() const noexcept
        {
            const auto* d = data.load();
            // The size is not looked at behind a null pointer, so a picture that is cleared, or
            // halfway through set, reads as absent.
            return d != nullptr ? SkinPictureData { d, size.load() } : SkinPictureData {};
        }
    };

    RegisteredPicture rateSliderResting, rateSliderPressed;

    // Pastes Size onto the name to find the length beside the bytes: logo_png gives
    // KarvexData::logo_png and KarvexData::logo_pngSize.
    #define KARVEX_SKIN_DATA(name) SkinPictureData { KarvexData::name, KarvexData::name##Size }
}

SkinPictureData SkinPictures::getData (SkinPicture picture)
{
    switch (picture)
    {
        case SkinPicture::bigKnobStrip:        return KARVEX_SKIN_DATA (big_knob_strip_png);
        case SkinPicture::knobStrip:           return KARVEX_SKIN_DATA (knob_strip_png);
        case SkinPicture::selectorStrip:       return KARVEX_SKIN_DATA (selector_strip_png);
        case SkinPicture::knobShadow:          return KARVEX_SKIN_DATA (knob_shadow_png);
        case SkinPicture::switchOn:            return KARVEX_SKIN_DATA (switch_on_png);
        case SkinPicture::switchOff:           return KARVEX_SKIN_DATA (switch_off_png);
        case SkinPicture::fourStateLeds:       return KARVEX_SKIN_DATA (four_state_leds_png);
        case SkinPicture::displayFrame:        return KARVEX_SKIN_DATA (display_frame_png);
        case SkinPicture::valueBox:            return KARVEX_SKIN_DATA (value_box_png);
        case SkinPicture::smallButtonOn:       return KARVEX_SKIN_DATA (small_button_on_png);
        case SkinPicture::smallButtonOff:      return KARVEX_SKIN_DATA (small_button_off_png);
        case SkinPicture::whiteKey:            return KARVEX_SKIN_DATA (white_key_png);
        case SkinPicture::whiteKeyDown:        return KARVEX_SKIN_DATA (white_key_down_png);
        case SkinPicture::blackKey:            return KARVEX_SKIN_DATA (black_key_png);
        case SkinPicture::blackKeyDown:        return KARVEX_SKIN_DATA (black_key_down_png);

        case SkinPicture::buttonFace16:        return KARVEX_SKIN_DATA (button_face_16_png);
        case SkinPicture::buttonFace18:        return KARVEX_SKIN_DATA (button_face_18_png);
        case SkinPicture::buttonFace20:        return KARVEX_SKIN_DATA (button_face_20_png);
        case SkinPicture::buttonFace22:        return KARVEX_SKIN_DATA (button_face_22_png);
        case SkinPicture::codedButtonFace16:   return KARVEX_SKIN_DATA (coded_button_face_16_png);
        case SkinPicture::codedButtonFace18:   return KARVEX_SKIN_DATA (coded_button_face_18_png);
        case SkinPicture::codedButtonFace20:   return KARVEX_SKIN_DATA (coded_button_face_20_png);
        case SkinPicture::codedButtonFace22:   return KARVEX_SKIN_DATA (coded_button_face_22_png);

        case SkinPicture::checkBoxChecked:     return KARVEX_SKIN_DATA (check_box_checked_png);
        case SkinPicture::checkBoxUnchecked:   return KARVEX_SKIN_DATA (check_box_unchecked_png);
        case SkinPicture::checkBoxPressed:     return KARVEX_SKIN_DATA (check_box_pressed_png);
        case SkinPicture::ledSwitch:           return KARVEX_SKIN_DATA (led_switch_png);
        case SkinPicture::windowTools:         return KARVEX_SKIN_DATA (window_tools_png);

        case SkinPicture::lcdPanel:            return KARVEX_SKIN_DATA (lcd_panel_png);
        case SkinPicture::scrollThumb:         return KARVEX_SKIN_DATA (scroll_thumb_png);
        case SkinPicture::listRow:             return KARVEX_SKIN_DATA (list_row_png);
        case SkinPicture::scrollBar:           return KARVEX_SKIN_DATA (scroll_bar_png);

        // These two depend on registration, so their bytes, and with them the cache key, can
        // change while the program runs.
        case SkinPicture::rateSlider:          return rateSliderResting.get();
        case SkinPicture::rateSliderPressed:   return rateSliderPressed.get();

        case SkinPicture::cornerField:         return KARVEX_SKIN_DATA (corner_field_png);
        case SkinPicture::cornerGrip:          return KARVEX_SKIN_DATA (corner_grip_png);

        case SkinPicture::textureVespiral:     return KARVEX_SKIN_DATA (texture_vespiral_png);
        case SkinPicture::textureTalvi:        return KARVEX_SKIN_DATA (texture_talvi_png);
        case SkinPicture::logo:                return KARVEX_SKIN_DATA (logo_png);
        case SkinPicture::aboutBadge:          return KARVEX_SKIN_DATA (about_badge_png);
        case SkinPicture::aboutArtwork:        return KARVEX_SKIN_DATA (about_artwork_png);

        case SkinPicture::bankFrameTop:        return KARVEX_SKIN_DATA (bank_frame_top_png);
        case SkinPicture::bankFrameBottom:     return KARVEX_SKIN_DATA (bank_frame_bottom_png);
        case SkinPicture::bankFrameLeft:       return KARVEX_SKIN_DATA (bank_frame_left_png);
        case SkinPicture::bankFrameRight:      return KARVEX_SKIN_DATA (bank_frame_right_png);
        case SkinPicture::categoryPadOn:       return KARVEX_SKIN_DATA (category_pad_on_png);
        case SkinPicture::categoryPadOff:      return KARVEX_SKIN_DATA (category_pad_off_png);

        case SkinPicture::closeIcon:           return KARVEX_SKIN_DATA (close_icon_png);
        case SkinPicture::envelopeFrame:       return KARVEX_SKIN_DATA (envelope_frame_png);

        case SkinPicture::wheelWell:           return KARVEX_SKIN_DATA (wheel_well_png);
        case SkinPicture::keyboardTitleBar:    return KARVEX_SKIN_DATA (keyboard_title_bar_png);
        case SkinPicture::velocityLabel:       return KARVEX_SKIN_DATA (velocity_label_png);
        case SkinPicture::wheelStrip:          return KARVEX_SKIN_DATA (wheel_strip_png);
        case SkinPicture::octaveStrip:         return KARVEX_SKIN_DATA (octave_strip_png);
        case SkinPicture::zoneKeys:            return KARVEX_SKIN_DATA (zone_keys_png);
        case SkinPicture::zoneKeysLit:         return KARVEX_SKIN_DATA (zone_keys_lit_png);

        case SkinPicture::presetBrowserRule:   return KARVEX_SKIN_DATA (preset_browser_rule_png);
        case SkinPicture::presetBrowserTrack:  return KARVEX_SKIN_DATA (preset_browser_track_png);
        case SkinPicture::presetBrowserPanel:  return KARVEX_SKIN_DATA (preset_browser_panel_png);
        case SkinPicture::presetBrowserThumb:  return KARVEX_SKIN_DATA (preset_browser_thumb_png);
        case SkinPicture::libraryBrowserRule:  return KARVEX_SKIN_DATA (library_browser_rule_png);
        case SkinPicture::libraryBrowserTrack: return KARVEX_SKIN_DATA (library_browser_track_png);
        case SkinPicture::libraryBrowserPanel: return KARVEX_SKIN_DATA (library_browser_panel_png);
        case SkinPicture::libraryBrowserThumb: return KARVEX_SKIN_DATA (library_browser_thumb_png);

        case SkinPicture::libraryButtonBody:    return KARVEX_SKIN_DATA (library_button_body_png);
        case SkinPicture::libraryButtonCap:     return KARVEX_SKIN_DATA (library_button_cap_png);
        case SkinPicture::libraryButtonBodyLit: return KARVEX_SKIN_DATA (library_button_body_lit_png);
        case SkinPicture::libraryButtonCapLit:  return KARVEX_SKIN_DATA (library_button_cap_lit_png);

        // Not a picture but the number of them; it falls through to the empty record below, so
        // load gives a null image for it.
        case SkinPicture::count:               break;
    }

    return {};
}

#undef KARVEX_SKIN_DATA

namespace
{
    // Counts calls of decode, on workers as well as on loading threads, hence atomic. A cache hit
    // leaves it alone.
    std::atomic<int> cacheMisses { 0 };

    // Expects data that passed isValid: load and the DecodedAhead constructor both test that
    // first. Gives a null image when JUCE cannot read the bytes.
    juce::Image decode (SkinPictureData d)
    {
        ++cacheMisses;
        return juce::ImageFileFormat::loadFrom (d.data, (size_t) d.size);
    }

    /** The pictures being decoded ahead (SkinPictures::DecodedAhead), and
        what the workers made of them until somebody loads it. */
    struct Ahead
    {
        enum class Stage { none, queued, decoding, decoded };

        std::mutex mutex;
        std::condition_variable changed;
        // Indexed by the picture's enum value. The empty braces set every entry to none, the first
        // enumerator.
        std::array<Stage, (size_t) SkinPicture::count> stage {};
        std::array<juce::Image, (size_t) SkinPicture::count> decoded;
        std::vector<SkinPicture> queue;   // workers take from the back

        // One object for the whole process, built on first use; C++ makes that first call safe
        // from several threads at once.
        static Ahead& get()
        {
            static Ahead ahead;
            return ahead;
        }

        /** A worker's loop: the next queued picture, until none is left. */
        void work()
        {
            // Held for all bookkeeping and let go only around the decoding itself, so that workers
            // decode side by side and a loader can reach the stages meanwhile.
            std::unique_lock<std::mutex> lock (mutex);

            while (! queue.empty())
            {
                const auto picture = queue.back();
                queue.pop_back();
                // Stays valid while the lock is released below, because the array never moves its
                // elements.
                auto& s = stage[(size_t) picture];

                if (s != Stage::queued)   // the caller took it on itself
                    continue;

                // Set before unlocking, so that a load arriving now waits in take instead of
                // starting a second decode.
                s = Stage::decoding;
                lock.unlock();
                auto image = decode (SkinPictures::getData (picture));
                lock.lock();
                // Image and stage change under the same lock, so whoever sees decoded also finds
                // the image in its slot.
                decoded[(size_t) picture] = std::move (image);
                s = Stage::decoded;
                // One condition variable serves all pictures, so every waiter is woken and tests
                // the stage of its own picture again.
                changed.notify_all();
            }
        }

        /** For a load that missed the cache: the picture decoded ahead (after
            waiting for the worker at it), or a null image when nobody has
            started it, which the caller then decodes itself. */
        juce::Image take (SkinPicture picture)
        {
            std::unique_lock<std::mutex> lock (mutex);
            auto& s = stage[(size_t) picture];
            // Waits only while a worker is at this picture; for none, queued and decoded it goes
            // straight on.
            changed.wait (lock, [&s] { return s != Stage::decoding; });

            juce::Image image;

            if (s == Stage::decoded)
                image = std::move (decoded[(size_t) picture]);

            // Empties the slot in every case. Going from queued to none is what makes a worker
            // that pops this picture later skip it.
            decoded[(size_t) picture] = {};
            s = Stage::none;
            return image;
        }
    };
}

juce::Image SkinPictures::load (SkinPicture picture)
{
    const auto d = getData (picture);

    // Absent pictures end here, before their null address could serve as a cache key.
    if (! d.isValid())
        return {};

    const auto key = cacheKey (picture);

    if (auto cached = juce::ImageCache::getFromHashCode (key); cached.isValid())
        return cached;

    auto image = Ahead::get().take (picture);

    // Null when the picture was not listed, was still queued, or gave the worker no image; in each
    // case this thread decodes it.
    if (image.isNull())
        image = decode (d);

    juce::ImageCache::addImageToCache (image, key);
    return image;
}

SkinPictures::DecodedAhead::DecodedAhead (const std::vector<SkinPicture>& pictures)
{
    auto& ahead = Ahead::get();
    {
        // Held until all workers are started: they block on their first lock, so the queue cannot
        // shrink while it is filled, reversed and counted.
        const std::lock_guard<std::mutex> lock (ahead.mutex);

        for (auto picture : pictures)
        {
            if (! getData (picture).isValid() || juce::ImageCache::getFromHashCode (cacheKey (picture)).isValid())
                continue;

            ahead.stage[(size_t) picture] = Ahead::Stage::queued;
            // Appended in the caller's order: A, B, C is turned into C, B, A below, and pop_back
            // then yields A first.
            ahead.queue.push_back (picture);
        }

        // Workers take from the back: the picture needed first goes first;
        // one the caller reaches before any worker did, it decodes itself.
        std::reverse (ahead.queue.begin(), ahead.queue.end());

        // One core is left to the calling thread. With 8 usable cores and 5 pictures this is
        // min(7, 3, 5) = 3 workers; with one core it is 0, and every picture stays queued for its
        // loader.
        const int count = juce::jmin (usableCores() - 1, maxWorkers, (int) ahead.queue.size());

        // A picture still queued when its load comes is decoded by the
        // loader, so a worker that could not be started loses nothing.
        try
        {
            // If a start fails, the workers already running share the whole queue. The exception
            // must not leave the constructor: destroying the vector with unjoined threads would
            // end the program.
            for (int i = 0; i < count; ++i)
                workers.emplace_back ([&ahead] { ahead.work(); });
        }
        catch (const std::system_error&) {}
    }
}

SkinPictures::DecodedAhead::~DecodedAhead()
{
    // Must come before the lock below, since workers need the mutex to finish. They empty the
    // queue first, so this can last several decodes; afterwards no stage is still decoding.
    for (auto& w : workers)
        w.join();

    // What the workers decoded and nobody loaded yet goes to the cache, which
    // keeps it for a later load or lets it go when nobody asks.
    auto& ahead = Ahead::get();
    const std::lock_guard<std::mutex> lock (ahead.mutex);
    // Pictures are left here when no worker could be started; the next DecodedAhead must not
    // inherit them.
    ahead.queue.clear();

    for (size_t i = 0; i < ahead.stage.size(); ++i)
    {
        if (ahead.stage[i] == Ahead::Stage::decoded)
            juce::ImageCache::addImageToCache (ahead.decoded[i], cacheKey ((SkinPicture) i));

        // Also turns leftover queued entries back to none, and the next line drops the store's own
        // hold on the image.
        ahead.stage[i] = Ahead::Stage::none;
        ahead.decoded[i] = {};
    }
}

int SkinPictures::usableCores() noexcept
{
    // A host or a test may pin the process to fewer cores than the machine has.
   #if JUCE_LINUX
    cpu_set_t set;

    // Process id 0 asks about the calling thread. If the call fails, the general count below is
    // used.
    if (sched_getaffinity (0, sizeof (set), &set) == 0)
        return CPU_COUNT (&set);
   #endif

    // The standard library may answer 0 when it does not know the number; that counts as one core,
    // which means no workers.
    return juce::jmax (1, (int) std::thread::hardware_concurrency());
}

int SkinPictures::getCacheMisses() noexcept
{
    return cacheMisses.load();
}

// Tied to the address and not to the enum value, so a picture registered anew at another address
// gets a new key.
juce::int64 SkinPictures::cacheKey (SkinPicture picture)
{
    // The same key juce::ImageCache::getFromMemory files the picture under.
    return (juce::int64) (juce::pointer_sized_int) getData (picture).data;
}

void SkinPictures::registerRateSliderPictures (SkinPictureData resting, SkinPictureData pressed)
{
    rateSliderResting.set (resting);
    rateSliderPressed.set (pressed);
}

} // namespace karvex
