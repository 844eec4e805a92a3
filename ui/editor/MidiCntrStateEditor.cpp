// What the model keeps for the editor window (it draws with the skin, so it is
// compiled with the window): its opening size and zoom read
// from the settings, the skin store and the two background images. All of it
// outlives the window, so a window opened again finds it ready.
#include "model/MidiCntrState.h"

#include "model/EditorGeometry.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

int MidiCntrState::getEditorWidth() const noexcept
{
    return EditorGeometry::openingWidth (getSettingInt (SettingsBlock::editorWidth), displayArea);
}

int MidiCntrState::getEditorHeight() const noexcept
{
    return EditorGeometry::openingHeight (getSettingInt (SettingsBlock::editorHeight), displayArea, maxEditorScale);
}

float MidiCntrState::getEditorScale() const noexcept
{
    return EditorGeometry::scaleFromSaved (getSettingInt (SettingsBlock::editPageZoom), maxEditorScale);
}

ZysResor& MidiCntrState::getSkin()
{
    if (skin == nullptr)
        skin = std::make_shared<ZysResor>();

    return *skin;
}

namespace
{
    /** The image cache's key for a variant's tile: one past its texture's
        data, which no other picture's data starts at. */
    juce::int64 tileKey (int variant)
    {
        return SkinPictures::cacheKey (SkinPictures::textureFor (variant)) + 1;
    }
}

const juce::Image& MidiCntrState::getBackgroundTile()
{
    const int variant = modelVariant == 1 ? 1 : 0;

    if (backgroundTile.isNull() || backgroundTileVariant != variant)
    {
        // Another instance's tile, while any instance holds it.
        auto tile = juce::ImageCache::getFromHashCode (tileKey (variant));

        if (tile.isNull())
        {
            const auto texture = SkinPictures::load (SkinPictures::textureFor (variant));
            tile = juce::Image (juce::Image::ARGB, backgroundTileSize, backgroundTileSize, true);

            if (texture.isValid())
            {
                juce::Graphics g (tile);
                g.drawImage (texture, 0, 0, backgroundTileSize, backgroundTileSize,
                             0, 300, backgroundTileSize, backgroundTileSize);
            }

            juce::ImageCache::addImageToCache (tile, tileKey (variant));
        }

        backgroundTile = tile;
        backgroundTileVariant = variant;
    }

    return backgroundTile;
}

bool MidiCntrState::backgroundTileNeedsTexture() const
{
    const int variant = modelVariant == 1 ? 1 : 0;

    return (backgroundTile.isNull() || backgroundTileVariant != variant)
           && juce::ImageCache::getFromHashCode (tileKey (variant)).isNull();
}

namespace
{
    /** A picture to tile: one without alpha starts as anything the tiles,
        which cover every pixel, then replace. */
    juce::Image pictureToTile (int width, int height, juce::Image::PixelFormat format)
    {
        return juce::Image (format, juce::jmax (1, width), juce::jmax (1, height), format == juce::Image::ARGB);
    }

    void drawTiles (juce::Image& image, const juce::Image& tile, int width, int height)
    {
        juce::Graphics g (image);

        for (int y = 0; y < height; y += tile.getHeight())
            for (int x = 0; x < width; x += tile.getWidth())
                g.drawImageAt (tile, x, y);
    }

    juce::Image tiled (const juce::Image& tile, int width, int height)
    {
        auto image = pictureToTile (width, height, juce::Image::ARGB);
        drawTiles (image, tile, width, height);
        return image;
    }

    bool everyPixelOpaque (const juce::Image& image)
    {
        if (! image.hasAlphaChannel())
            return true;

        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
                if (data.getPixelPointer (x, y)[juce::PixelARGB::indexA] != 0xff)
                    return false;

        return true;
    }
}

namespace
{
    /** The window's background before it is drawn: the picture, made at its
        size, and the tile drawn into it. */
    struct MainBackgroundParts
    {
        juce::Image image, tile;
        int width, height;
    };

    MainBackgroundParts mainBackgroundParts (const juce::Image& tile, int width, int height)
    {
        // Tiles with no see-through pixel make a background with none, kept
        // without its alpha: drawn, it then replaces what lay under it instead
        // of being blended with it, which gives the same pixels at less cost.
        // The tile itself then goes without its alpha too, and its rows are
        // copied instead of blended.
        if (everyPixelOpaque (tile) && tile.getWidth() > 0 && tile.getHeight() > 0)
            return { pictureToTile (width, height, juce::Image::RGB), tile.convertedToFormat (juce::Image::RGB), width, height };

        return { pictureToTile (width, height, juce::Image::ARGB), tile, width, height };
    }

    juce::Image drawMainBackground (MainBackgroundParts parts)
    {
        drawTiles (parts.image, parts.tile, parts.width, parts.height);

        juce::Graphics g (parts.image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x1AC3C3C3), 40.0f, 232.0f,
                                                 juce::Colour (0xBB030403), 3000.0f, 1000.0f, false));
        g.fillRect (0, 0, parts.width, parts.height);
        return parts.image;
    }
}

void MidiCntrState::buildMainBackground (int width, int height)
{
    getSkin().setMainBackground (drawMainBackground (mainBackgroundParts (getBackgroundTile(), width, height)));
}

void MidiCntrState::buildMainBackgroundAside (int width, int height)
{
    // The tile comes from the image cache, which only this thread touches,
    // and the builder only reads it, as every other instance's window may.
    // The pictures are made here too: memory taken on a thread of its own
    // stays with that thread's allocator once freed, and the window's
    // background is freed at every closing.
    getSkin().buildMainBackgroundAside ([parts = mainBackgroundParts (getBackgroundTile(), width, height)]
                                        { return drawMainBackground (parts); });
}

void MidiCntrState::buildPanelBackground (int width, int height)
{
    getSkin().panelBackground = tiled (getBackgroundTile(), width, height);
}

} // namespace karvex
