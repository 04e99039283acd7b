/*
 * Keeps one shared texture and a sorted map from names to textures cut out of it. Regions arrive
 * through addRegion, called directly or for each SubTexture element of an XML description. Lookups
 * hand out the stored references, so repeated requests for a name share one object.
 */
#include "platform/display/texture/texture_atlas.h"

#include "platform/codec/xml.h"
#include "platform/core/errors.h"

namespace lm::display {

TextureAtlas::TextureAtlas(Ref<Texture> texture) : _texture(std::move(texture)) {
    if (!_texture)
        throw Error("TextureAtlas: the texture is missing");
}

TextureAtlas::TextureAtlas(Ref<Texture> texture, const QByteArray& xml) : TextureAtlas(std::move(texture)) {
    for (const auto& element : codec::XmlElement::parse(xml).children("SubTexture")) {
        const auto length = [&](const char* name) {
            // The XML counts source pixels, so 64 in an atlas of scale 2 becomes 32 units.
            return toInt(parseNumber(element.attribute(name))) / _texture->scale();
        };
        // A frame whose width or height is not above zero counts as absent.
        const QRectF frame(length("frameX"), length("frameY"), length("frameWidth"), length("frameHeight"));
        addRegion(element.attribute("name"), {length("x"), length("y"), length("width"), length("height")},
                  frame.isEmpty() ? std::optional<QRectF>() : frame);
    }
}

void TextureAtlas::addRegion(const QString& name, const QRectF& region, const std::optional<QRectF>& frame) {
    // Clipping trims a region that sticks out: x 90 with width 20 in a texture 100 wide keeps
    // width 10. A repeated name replaces the earlier entry.
    _regions[name] = Texture::fromRegion(_texture, region & QRectF({}, _texture->size()), frame);
}

Ref<Texture> TextureAtlas::getTexture(const QString& name) const {
    const auto found = _regions.find(name);
    return found == _regions.end() ? nullptr : found->second;
}

QStringList TextureAtlas::names(const QString& prefix) const {
    QStringList result;
    for (const auto& [name, texture] : _regions)
        if (name.startsWith(prefix))
            result.append(name);
    return result;
}

std::vector<Ref<Texture>> TextureAtlas::getTextures(const QString& prefix) const {
    std::vector<Ref<Texture>> result;
    for (const QString& name : names(prefix))
        result.push_back(getTexture(name));
    return result;
}

} // namespace lm::display
