/*
 * Lays text out as textured quads from a glyph page and shows it on a billboard. A sprite first
 * lays out its whole text, then, if a span limits it, a version with lines moved or cut to fit;
 * both are made on demand and dropped by the setters that affect them. Finished layouts are shared
 * between sprites through a map of weak references, so equal texts in one font use the same
 * buffers. Layouts are in the font's units, and the facing scale turns them into scene units.
 */
#include "platform/engine/text_sprite.h"

#include "platform/core/errors.h"
#include "platform/display/text/bitmap_font.h"
#include "platform/display/text/shown_text.h"
#include "platform/display/texture/texture.h"
#include "platform/engine/material.h"

#include <map>
#include <tuple>

namespace lm::engine {
namespace {

constexpr Rgb OUTLINE_COLOR = 0x2F7AC6;
constexpr double OUTLINE_THICKNESS = 2;

/// The pixels of a glyph page are its units, so regions can be read against the page's own size.
Ref<display::BitmapFont> fontOf(const QImage& page, const QByteArray& descriptor) {
    // A null page has no size, and layOut divides by the page's width and height.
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
    // Checked once here, because facingScale and wholeLines use the font without a test.
    if (!_font)
        throw Error("TextSprite3D: there is no font");
}

// One finished layout, not changed once it is filed, since several sprites may hold it.
struct TextSprite3D::Glyphs {
    /// What is drawn, lines joined by line feeds.
    QString text;
    /// Where each line starts and how wide it is.
    std::vector<std::pair<double, double>> lines;
    Extent extent;
    Floats positions;
    Floats uvs;
    Indices indices;
    Floats outline;
};

namespace {

/// A layout's font, text, alignment and the starts of its lines when a span cut them.
using GlyphsKey = std::tuple<const AtlasFont*, QString, int, std::vector<double>>;

/// The glyphs that some sprite still holds. A font in a key lives as long as the glyphs: their sprites hold it.
std::map<GlyphsKey, std::weak_ptr<const void>>& glyphSets() {
    static std::map<GlyphsKey, std::weak_ptr<const void>> sets;
    return sets;
}

/// Files new glyphs, forgetting those that no sprite holds any more once they could be as many as those held.
void keep(GlyphsKey key, const std::shared_ptr<const void>& glyphs) {
    // Sweeping only when the map has doubled keeps the cost per new entry small: if 50 of 64
    // entries survive, the next sweep comes at 100; if 10 do, at 64 again.
    static std::size_t sweepAt = 64;
    auto& sets = glyphSets();
    if (sets.size() >= sweepAt) {
        std::erase_if(sets, [](const auto& entry) { return entry.second.expired(); });
        sweepAt = std::max<std::size_t>(64, 2 * sets.size());
    }
    sets[std::move(key)] = glyphs;
}

// How far the pen moves past one character, with the kerning towards the next, if there is one. A
// character without a glyph counts as 0. Both widthOf and layOut use this, so a measured width
// matches the drawn line.
double advanceOf(const display::BitmapFont& font, const QList<uint>& characters, qsizetype index) {
    const auto* glyph = font.glyph(characters[index]);
    if (!glyph)
        return 0;
    return glyph->advance +
           (index + 1 < characters.size() ? font.kerning(characters[index], characters[index + 1]) : 0);
}

double widthOf(const display::BitmapFont& font, const QList<uint>& characters) {
    double width = 0;
    for (qsizetype index = 0; index < characters.size(); ++index)
        width += advanceOf(font, characters, index);
    return width;
}

/// The beginning of a line that fits in `room` with the ellipsis after it, or the ellipsis alone.
QString cutToRoom(const display::BitmapFont& font, const QList<uint>& characters, double room,
                  const QString& ellipsis) {
    // Finds how many characters fit without the ellipsis, then gives up one at a time until it
    // fits too. With characters 10 wide, an ellipsis of 12 and a room of 50, it starts from 5 (62
    // wide), tries 4 (52) and returns 3 (42).
    qsizetype kept = 0;
    for (double used = 0; kept < characters.size(); ++kept) {
        used += advanceOf(font, characters, kept);
        if (used > room)
            break;
    }
    for (; kept >= 0; --kept) {
        QString line = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kept);
        // Trailing spaces go, so that the ellipsis sits directly after the last word.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        line += ellipsis;
        // At 0 characters the ellipsis is returned even if it is wider than the room, which also
        // ends the loop.
        if (kept == 0 || widthOf(font, line.toUcs4()) <= room)
            return line;
    }
    return ellipsis;
}

} // namespace

std::size_t TextSprite3D::glyphSetCount() {
    // Expired entries linger until a sweep, so they are removed before counting.
    std::erase_if(glyphSets(), [](const auto& entry) { return entry.second.expired(); });
    return glyphSets().size();
}

void TextSprite3D::setText(const QString& text) {
    if (text != _text) {
        _text = text;
        _whole = _glyphs = nullptr;
    }
}

void TextSprite3D::setTextSize(double size) {
    _textSize = size;
    // The span is in scene units, the glyphs in the font's.
    if (_span)
        _glyphs = nullptr;
}

void TextSprite3D::setShownSpan(const std::optional<std::pair<double, double>>& span) {
    _span = span;
    // The whole layout does not depend on the span and stays; only the version fitted to it is
    // made again.
    _glyphs = nullptr;
}

void TextSprite3D::setAlignment(int alignment) {
    const auto chosen = static_cast<Alignment>(std::clamp(alignment, 0, 2));
    if (chosen != _alignment) {
        _alignment = chosen;
        _whole = _glyphs = nullptr;
    }
}

void TextSprite3D::setIgnoresInheritedScale(bool ignores) {
    if (ignores == _ignoresInheritedScale)
        return;
    _ignoresInheritedScale = ignores;
    // composeSceneTransform reads this flag, so the transform has to be composed anew.
    refreshSceneTransform();
}

// When inherited scale is ignored, the parent's transform is applied to the position alone. The
// sprite's own transform then follows with its position blanked, or that would count twice.
Matrix4 TextSprite3D::composeSceneTransform(const Matrix4* parentSceneTransform) const {
    if (!_ignoresInheritedScale || !parentSceneTransform)
        return Billboard::composeSceneTransform(parentSceneTransform);
    // The text faces the camera, so of its ancestors only their placing of it counts.
    return translation(transformPoint(*parentSceneTransform, position())) * withPosition(transform(), {});
}

Vector2 TextSprite3D::facingScale() const {
    // With a text size of 24 and a line height of 32, one font unit becomes 0.75 of the
    // billboard's own scale.
    return Billboard::facingScale() * (_textSize / _font->lineHeight());
}

Billboard::Extent TextSprite3D::extent() const {
    return glyphs().extent;
}

Vector2 TextSprite3D::size() const {
    const Extent covered = extent();
    return covered.isEmpty() ? Vector2(0) : (covered.max - covered.min) * facingScale();
}

// Gives a point on the left or right edge of the text, in scene space: at middle height, or level
// with `toward` as far as the text reaches. Text without an extent gives the sprite's origin.
Vector3 TextSprite3D::edgePoint(Side side, const Matrix4* cameraSceneTransform,
                                const std::optional<Vector3>& toward) const {
    const Extent covered = extent();
    const Matrix4 facing = facingTransform(cameraSceneTransform);
    if (covered.isEmpty())
        return transformPoint(facing, {});
    const double x = side == Side::Left ? covered.min.x : covered.max.x;
    double y = 0;
    if (toward) {
        const Vector3 seen = transformPoint(inverted(facing), *toward);
        // The check for a finite value covers a facing transform that cannot be inverted, as at
        // scale 0. For text from -16 to 16, a point seen at 40 gives 16.
        y = std::isfinite(seen.y) ? std::clamp(seen.y, covered.min.y, covered.max.y) : 0;
        // Seen among the lines, a point at its own height would lead the line through the letters: the foot is
        // clear of them, however many lines there are.
        const bool isAmongTheLines =
            seen.x > covered.min.x && seen.x < covered.max.x && seen.y > covered.min.y && seen.y < covered.max.y;
        if (isAmongTheLines)
            y = covered.min.y;
    }
    return transformPoint(facing, {x, y, 0});
}

QString TextSprite3D::shownText() const {
    return glyphs().text;
}

std::shared_ptr<const TextSprite3D::Glyphs> TextSprite3D::layOut(const AtlasFont& atlas, const QStringList& lines,
                                                                 const std::vector<double>& starts) {
    const display::BitmapFont& font = atlas.font();
    const QSizeF page = atlas.pageSize();
    std::vector<float> positions, uvs;
    std::vector<std::uint32_t> indices;
    const double lineHeight = font.lineHeight();
    // Centres the block on y = 0, with y pointing up: two lines of height 32 start at 32 and 0,
    // and the block ends at -32.
    const double top = lines.size() * lineHeight / 2;
    auto made = std::make_shared<Glyphs>();
    made->text = lines.join('\n');
    Extent extent;
    bool hasInk = false;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QList<uint> characters = lines[row].toUcs4();
        const double width = widthOf(font, characters);
        double pen = starts[row];
        made->lines.emplace_back(pen, width);
        const double lineTop = top - row * lineHeight;
        // The first line sets the range outright, so that the initial values of the extent do not
        // widen it.
        extent.min.x = hasInk ? std::min(extent.min.x, pen) : pen;
        extent.max.x = hasInk ? std::max(extent.max.x, pen + width) : pen + width;
        hasInk = true;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const auto* glyph = font.glyph(characters[i]);
            if (!glyph)
                continue;
            // A glyph without pixels, such as a space may be, gets no quad but still moves the pen
            // below.
            if (!glyph->region.isEmpty()) {
                // Three floats make a vertex, so this is the index of the quad's first corner.
                const auto first = static_cast<std::uint32_t>(positions.size() / 3);
                const double left = pen + glyph->offset.x(), right = left + glyph->region.width();
                const double upper = lineTop - glyph->offset.y(), lower = upper - glyph->region.height();
                const QRectF& region = glyph->region;
                const double u0 = region.left() / page.width(), u1 = region.right() / page.width();
                const double v0 = region.top() / page.height(), v1 = region.bottom() / page.height();
                // Corners run counter-clockwise from the lower left. The page's v grows downwards
                // while y grows upwards, so the lower edge takes v1.
                for (const auto& [x, y, u, v] : {std::array{left, lower, u0, v1}, std::array{right, lower, u1, v1},
                                                 std::array{right, upper, u1, v0}, std::array{left, upper, u0, v0}}) {
                    positions.insert(positions.end(), {float(x), float(y), 0.F});
                    uvs.insert(uvs.end(), {float(u), float(v)});
                }
                indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            }
            pen += advanceOf(font, characters, i);
        }
    }
    // Lines that are all of zero width at one place leave the extent empty, which extent users
    // test for.
    if (hasInk && extent.max.x > extent.min.x) {
        extent.min.y = -top;
        extent.max.y = top;
    } else {
        extent = {};
    }
    made->extent = extent;
    made->positions = share(std::move(positions));
    made->uvs = share(std::move(uvs));
    made->indices = share(std::move(indices));
    made->outline = extent.isEmpty() ? nullptr : rectangleCorners(extent, OUTLINE_COLOR, OUTLINE_THICKNESS);
    return made;
}

const TextSprite3D::Glyphs& TextSprite3D::wholeLines() const {
    if (_whole)
        return *_whole;
    // The font's own ellipsis when it has one, else three full stops, which every font of ours has.
    const QString ellipsis = _font->font().glyph(display::Ellipsis.front().unicode()) ? display::Ellipsis : "...";
    const QString shown = display::shownPart(_text, {MostLines, MostLineCharacters, false}, ellipsis);
    // The key holds the shortened text, so long texts that are shown alike share a layout. The
    // starts stay empty because font, text and alignment already decide them.
    GlyphsKey key{_font.get(), shown, int(_alignment), {}};
    // An entry may be found after its glyphs have gone. The lock then gives null, and the text is
    // laid out again and replaces the entry.
    if (const auto found = glyphSets().find(key); found != glyphSets().end())
        if (auto held = std::static_pointer_cast<const Glyphs>(found->second.lock()))
            return *(_whole = std::move(held));

    const QStringList lines = shown.split('\n');
    std::vector<double> starts;
    for (const QString& line : lines) {
        const double width = widthOf(_font->font(), line.toUcs4());
        // The origin is the line's left end, right end or middle: a width of 100 starts at 0, -100
        // or -50.
        starts.push_back(_alignment == Left ? 0 : _alignment == Right ? -width : -width / 2);
    }
    std::shared_ptr<const Glyphs> made = layOut(*_font, lines, starts);
    keep(std::move(key), made);
    return *(_whole = std::move(made));
}

// Gives the layout to draw, fitted to the span if there is one. The reference is good only while
// this sprite keeps the layout, so it must not be held across a setter.
const TextSprite3D::Glyphs& TextSprite3D::glyphs() const {
    if (_glyphs)
        return *_glyphs;
    const Glyphs& whole = wholeLines();
    const double scale = facingScale().x;
    // The negated comparisons also catch NaN. Without a usable scale or span, the whole layout is
    // drawn.
    if (!_span || !(scale > 0) || !std::isfinite(scale) || !(_span->first < _span->second))
        return *(_glyphs = _whole);
    // Brings the span into font units: at scale 0.5, -20 to 60 becomes -40 to 120.
    const double from = _span->first / scale, to = _span->second / scale;
    const display::BitmapFont& font = _font->font();
    const QString ellipsis = font.glyph(display::Ellipsis.front().unicode()) ? display::Ellipsis : "...";
    QStringList lines = whole.text.split('\n');
    std::vector<double> starts;
    bool cut = false;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const auto [pen, width] = whole.lines[row];
        const bool reachesPast = pen < from || pen + width > to;
        const bool isSeen = pen < to && pen + width > from;
        // Lines that fit, lie wholly outside the span or have no width keep their place and text.
        if (!reachesPast || !isSeen || width <= 0) {
            starts.push_back(pen);
            continue;
        }
        cut = true;
        // A line that begins before the span slides right rather than losing its first letters,
        // and is cut only if it then runs past the end. With a span of -40 to 30, a line at -50 of
        // width 100 moves to -40, would end at 60, and is cut to a room of 70.
        const double start = std::max(pen, from);
        starts.push_back(start);
        if (start + width > to)
            lines[row] = cutToRoom(font, lines[row].toUcs4(), to - start, ellipsis);
    }
    if (!cut)
        return *(_glyphs = _whole);
    // The starts belong to the key here, since the same lines may be moved to other places by
    // another span.
    GlyphsKey key{_font.get(), lines.join('\n'), int(_alignment), starts};
    if (const auto found = glyphSets().find(key); found != glyphSets().end())
        if (auto held = std::static_pointer_cast<const Glyphs>(found->second.lock()))
            return *(_glyphs = std::move(held));
    std::shared_ptr<const Glyphs> made = layOut(*_font, lines, starts);
    keep(std::move(key), made);
    return *(_glyphs = std::move(made));
}

Billboard::Picture TextSprite3D::picture() const {
    const Glyphs& drawn = glyphs();
    Picture picture;
    // Without quads or page pixels there is nothing to texture, but the outline below may still be
    // shown.
    if (!drawn.indices->empty() && _font->texture()->sharedPixels()) {
        TriangleDraw quads{.base = {drawn.positions, nullptr},
                           .target = {drawn.positions, nullptr},
                           .uvs = drawn.uvs,
                           .indices = drawn.indices};
        quads.surface.texture = {_font->texture()->sharedPixels(), true, false, true};
        quads.surface.color = glm::vec3(1);
        // The top byte is the opacity: 0x80FFFFFF is white at 128 / 255, about 0.5, and 0xFFFFFF
        // without a top byte is fully transparent.
        quads.surface.multiplier = glm::vec4(channelsOf(_multiplyColor & 0xFFFFFF), (_multiplyColor >> 24) / 255.F);
        quads.surface.blended = true;
        quads.surface.bothSides = true;
        picture.quads = std::move(quads);
    }
    if (_showsBounds)
        picture.outline = drawn.outline;
    return picture;
}

void TextSprite3D::onDispose() {
    // Letting go of the layouts allows their shared entries to expire. The font is left alone, as
    // other sprites may use it.
    _whole = _glyphs = nullptr;
    Billboard::onDispose();
}

} // namespace lm::engine
