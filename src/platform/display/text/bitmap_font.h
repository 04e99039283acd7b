#pragma once

#include "platform/display/texture/texture.h"

#include <map>

namespace lm::display {

/// A font whose glyphs are regions of one texture, white where they are to take the text's colour. Lengths are in
/// the texture's units. Register it (`fonts.h`) to use it in a `TextFormat`; a format size of 0 means its own size.
class BitmapFont : public Object {
public:
    struct Glyph {
        QRectF region;
        /// From the pen at the top of the line to the region's corner.
        QPointF offset;
        double advance = 0;
    };

    /// From a descriptor in the BMFont XML format. Throws when it is malformed or there is no texture.
    BitmapFont(Ref<Texture> texture, const QByteArray& xml);

    const QString& name() const { return _name; }
    double size() const { return _size; }
    double lineHeight() const { return _lineHeight; }
    double baseline() const { return _baseline; }
    const Ref<Texture>& texture() const { return _texture; }

    /// Null for a character that the font lacks.
    const Glyph* glyph(char32_t character) const;
    double kerning(char32_t first, char32_t second) const;

private:
    Ref<Texture> _texture;
    QString _name;
    double _size = 0, _lineHeight = 0, _baseline = 0;
    std::map<char32_t, Glyph> _glyphs;
    std::map<std::pair<char32_t, char32_t>, double> _kernings;
};

} // namespace lm::display
