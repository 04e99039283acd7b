#include "platform/engine/text_sprite.h"

#include "platform/core/errors.h"
#include "platform/display/text/bitmap_font.h"
#include "platform/display/texture/texture.h"
#include "platform/engine/material.h"

namespace lm::engine {
namespace {

constexpr Rgb OUTLINE_COLOR = 0x2F7AC6;
constexpr double OUTLINE_THICKNESS = 2;

/// The pixels of a glyph page are its units, so regions can be read against the page's own size.
Ref<display::BitmapFont> fontOf(const QImage& page, const QByteArray& descriptor) {
    if (page.isNull())
        throw Error("AtlasFont: the glyph page cannot be read");
    return make<display::BitmapFont>(display::Texture::fromImage(page), descriptor);
}

} // namespace

AtlasFont::AtlasFont(const QImage& page, const QByteArray& descriptor)
    : _font(fontOf(page, descriptor)), _texture(make<Texture>(page)), _pageSize(page.size()) {}

double AtlasFont::lineHeight() const {
    return _font->lineHeight();
}

void AtlasFont::onDispose() {
    _texture->dispose();
    _font->dispose();
    Object::onDispose();
}

TextSprite3D::TextSprite3D(Ref<AtlasFont> font, const QString& text, double textSize, std::uint32_t multiplyColor)
    : _font(std::move(font)), _text(text), _textSize(textSize), _multiplyColor(multiplyColor) {
    if (!_font)
        throw Error("TextSprite3D: there is no font");
}

void TextSprite3D::setText(const QString& text) {
    if (text != _text) {
        _text = text;
        _isLaidOut = false;
    }
}

void TextSprite3D::setTextSize(double size) {
    _textSize = size;
}

void TextSprite3D::setAlignment(int alignment) {
    const auto chosen = static_cast<Alignment>(std::clamp(alignment, 0, 2));
    if (chosen != _alignment) {
        _alignment = chosen;
        _isLaidOut = false;
    }
}

void TextSprite3D::setIgnoresInheritedScale(bool ignores) {
    if (ignores == _ignoresInheritedScale)
        return;
    _ignoresInheritedScale = ignores;
    refreshSceneTransform();
}

Matrix4 TextSprite3D::composeSceneTransform(const Matrix4* parentSceneTransform) const {
    if (!_ignoresInheritedScale || !parentSceneTransform)
        return Billboard::composeSceneTransform(parentSceneTransform);
    // The text faces the camera, so of its ancestors only their placing of it counts.
    return translation(transformPoint(*parentSceneTransform, position())) * withPosition(transform(), {});
}

Vector2 TextSprite3D::facingScale() const {
    return Billboard::facingScale() * (_textSize / _font->lineHeight());
}

Billboard::Extent TextSprite3D::extent() const {
    layOut();
    return _extent;
}

Vector2 TextSprite3D::size() const {
    const Extent covered = extent();
    return covered.isEmpty() ? Vector2(0) : (covered.max - covered.min) * facingScale();
}

Vector3 TextSprite3D::edgePoint(Side side, const Matrix4* cameraSceneTransform) const {
    const Extent covered = extent();
    const double x = side == Side::Left ? covered.min.x : covered.max.x;
    return transformPoint(facingTransform(cameraSceneTransform), {covered.isEmpty() ? 0 : x, 0, 0});
}

void TextSprite3D::layOut() const {
    if (_isLaidOut)
        return;
    _isLaidOut = true;
    const display::BitmapFont& font = _font->font();
    const QSizeF page = _font->pageSize();
    std::vector<float> positions, uvs;
    std::vector<std::uint32_t> indices;
    const QStringList lines = _text.split('\n');
    const double lineHeight = font.lineHeight();
    const double top = lines.size() * lineHeight / 2;
    _extent = {};
    bool hasInk = false;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QList<uint> characters = lines[row].toUcs4();
        double width = 0;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            if (const auto* glyph = font.glyph(characters[i]))
                width +=
                    glyph->advance + (i + 1 < characters.size() ? font.kerning(characters[i], characters[i + 1]) : 0);
        }
        double pen = _alignment == Left ? 0 : _alignment == Right ? -width : -width / 2;
        const double lineTop = top - row * lineHeight;
        _extent.min.x = hasInk ? std::min(_extent.min.x, pen) : pen;
        _extent.max.x = hasInk ? std::max(_extent.max.x, pen + width) : pen + width;
        hasInk = true;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const auto* glyph = font.glyph(characters[i]);
            if (!glyph)
                continue;
            if (!glyph->region.isEmpty()) {
                const auto first = static_cast<std::uint32_t>(positions.size() / 3);
                const double left = pen + glyph->offset.x(), right = left + glyph->region.width();
                const double upper = lineTop - glyph->offset.y(), lower = upper - glyph->region.height();
                const QRectF& region = glyph->region;
                const double u0 = region.left() / page.width(), u1 = region.right() / page.width();
                const double v0 = region.top() / page.height(), v1 = region.bottom() / page.height();
                for (const auto& [x, y, u, v] : {std::array{left, lower, u0, v1}, std::array{right, lower, u1, v1},
                                                 std::array{right, upper, u1, v0}, std::array{left, upper, u0, v0}}) {
                    positions.insert(positions.end(), {float(x), float(y), 0.F});
                    uvs.insert(uvs.end(), {float(u), float(v)});
                }
                indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            }
            pen += glyph->advance + (i + 1 < characters.size() ? font.kerning(characters[i], characters[i + 1]) : 0);
        }
    }
    if (hasInk && _extent.max.x > _extent.min.x) {
        _extent.min.y = -top;
        _extent.max.y = top;
    } else {
        _extent = {};
    }
    _positions = share(std::move(positions));
    _uvs = share(std::move(uvs));
    _indices = share(std::move(indices));
    _outline = _extent.isEmpty() ? nullptr : rectangleCorners(_extent, OUTLINE_COLOR, OUTLINE_THICKNESS);
}

Billboard::Picture TextSprite3D::picture() const {
    layOut();
    Picture drawn;
    if (!_indices->empty() && _font->texture()->sharedPixels()) {
        TriangleDraw quads{
            .base = {_positions, nullptr}, .target = {_positions, nullptr}, .uvs = _uvs, .indices = _indices};
        quads.surface.texture = {_font->texture()->sharedPixels(), true, false, true};
        quads.surface.color = glm::vec3(1);
        quads.surface.multiplier = glm::vec4(channelsOf(_multiplyColor & 0xFFFFFF), (_multiplyColor >> 24) / 255.F);
        quads.surface.blended = true;
        quads.surface.bothSides = true;
        drawn.quads = std::move(quads);
    }
    if (_showsBounds)
        drawn.outline = _outline;
    return drawn;
}

void TextSprite3D::onDispose() {
    _positions = _uvs = _outline = nullptr;
    _indices = nullptr;
    Billboard::onDispose();
}

} // namespace lm::engine
