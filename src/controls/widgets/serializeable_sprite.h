#pragma once

#include "foundation/util/texture_manager.h"
#include "platform/display/sprite.h"

namespace lm {

class SpriteData;

/// A module's recordable 2D layer. The lesson recorder calls its hooks, which do nothing here.
class SerializeableSprite : public display::Sprite {
public:
    /// Once a tick while recording.
    virtual void saveFrame() {}
    /// Once a tick while playing back, and when the player jumps.
    virtual void restoreFrame(int /*frame*/ = -1) {}
    virtual void resetData() {}

    /// Saved with a recording.
    const Ref<SpriteData>& spriteData() const { return _spriteData; }
    void setSpriteData(Ref<SpriteData> data) { _spriteData = std::move(data); }

    /// Each adds a new child and hands it back.
    Ref<SerializeableSprite> createChild() { return addChild(make<SerializeableSprite>()); }
    Ref<display::Image> createImage(const QString& textureName) { return addChild(_textures->getImage(textureName)); }
    Ref<display::Scale9Image> createScale9Image(const QString& textureName, const QRectF& scale9Grid) {
        return addChild(_textures->getScale9Image(textureName, scale9Grid));
    }
    Ref<display::Scale3Image>
    createScale3Image(const QString& textureName, double firstRegionSize, double secondRegionSize,
                      TextureManager::Direction direction = TextureManager::Direction::Horizontal) {
        return addChild(_textures->getScale3Image(textureName, firstRegionSize, secondRegionSize, direction));
    }

protected:
    void onDispose() override {
        _textures->dispose();
        Sprite::onDispose();
    }

private:
    Ref<TextureManager> _textures = make<TextureManager>();
    Ref<SpriteData> _spriteData;
};

} // namespace lm
