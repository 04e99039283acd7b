#pragma once

#include "platform/display/texture/texture.h"

#include <QStringList>

#include <map>

namespace lm::display {

/// Named regions of one texture.
class TextureAtlas : public Object {
public:
    explicit TextureAtlas(Ref<Texture> texture);
    /// Reads `<SubTexture name x y width height [frameX frameY frameWidth frameHeight]/>` elements, in the pixels of
    /// the texture's source. Throws for malformed XML.
    TextureAtlas(Ref<Texture> texture, const QByteArray& xml);

    const Ref<Texture>& texture() const { return _texture; }
    /// In the texture's units.
    void addRegion(const QString& name, const QRectF& region, const std::optional<QRectF>& frame = {});

    /// Null for an unknown name.
    Ref<Texture> getTexture(const QString& name) const;
    /// Sorted by name.
    QStringList names(const QString& prefix = {}) const;
    std::vector<Ref<Texture>> getTextures(const QString& prefix = {}) const;

private:
    Ref<Texture> _texture;
    std::map<QString, Ref<Texture>> _regions;
};

} // namespace lm::display
