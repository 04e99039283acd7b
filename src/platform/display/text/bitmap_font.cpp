/*
 * Reads a glyph table from an XML descriptor once, in the constructor, and afterwards answers
 * lookups from two maps, one by character and one by pair of characters.
 */
#include "platform/display/text/bitmap_font.h"

#include "platform/codec/xml.h"
#include "platform/core/errors.h"

namespace lm::display {

BitmapFont::BitmapFont(Ref<Texture> texture, const QByteArray& xml) : _texture(std::move(texture)) {
    if (!_texture)
        throw Error("BitmapFont: the texture is missing");
    using codec::XmlElement;
    const auto whole = [](const XmlElement& element, const char* name) {
        return toInt(parseNumber(element.attribute(name)));
    };
    // Descriptor lengths are divided by the texture's scale, so 48 at a scale of 2 becomes 24.
    // This needs `_texture`, hence the check for null above.
    const auto length = [&](const XmlElement& element, const char* name) {
        return whole(element, name) / _texture->scale();
    };

    const XmlElement root = XmlElement::parse(xml);
    _name = root.child("info").attribute("face");
    // Some generators write the size with a minus sign.
    _size = std::abs(length(root.child("info"), "size"));
    _lineHeight = length(root.child("common"), "lineHeight");
    _baseline = length(root.child("common"), "base");
    if (_size <= 0 || _lineHeight <= 0)
        throw Error("BitmapFont: the descriptor gives no size or no line height");

    for (const auto& c : root.child("chars").children("char")) {
        const QRectF region(length(c, "x"), length(c, "y"), length(c, "width"), length(c, "height"));
        // The region is cut to the texture's area, so a glyph that lies wholly outside gets an
        // empty one, yet keeps its advance. A repeated id replaces the earlier glyph.
        _glyphs[whole(c, "id")] = {
            region & QRectF({}, _texture->size()), {length(c, "xoffset"), length(c, "yoffset")}, length(c, "xadvance")};
    }
    for (const auto& pair : root.child("kernings").children("kerning"))
        _kernings[{whole(pair, "first"), whole(pair, "second")}] = length(pair, "amount");
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t character) const {
    const auto found = _glyphs.find(character);
    return found == _glyphs.end() ? nullptr : &found->second;
}

// The order of the pair matters, and a pair that the descriptor does not list has no kerning.
double BitmapFont::kerning(char32_t first, char32_t second) const {
    const auto found = _kernings.find({first, second});
    return found == _kernings.end() ? 0 : found->second;
}

} // namespace lm::display
