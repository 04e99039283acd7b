#pragma once

#include "platform/engine/billboard.h"

namespace lm::display {
class BitmapFont;
}

namespace lm::engine {

class Texture;

/// A font whose glyphs are regions of one picture, white where the text takes its colour, for texts in the scene.
/// Many texts share one; the picture reaches the GPU once. Lengths are the picture's pixels.
class AtlasFont : public Object {
public:
    /// From the page and its descriptor in the BMFont XML form. Throws when either is unusable.
    AtlasFont(const QImage& page, const QByteArray& descriptor);

    const display::BitmapFont& font() const { return *_font; }
    const Ref<Texture>& texture() const { return _texture; }
    QSizeF pageSize() const { return _pageSize; }
    double lineHeight() const;

protected:
    /// Lets go of the page and of the GPU's copy of it.
    void onDispose() override;

private:
    Ref<display::BitmapFont> _font;
    Ref<Texture> _texture;
    QSizeF _pageSize;
};

/// A text in the scene, drawn with the glyphs of an atlas font and always facing the camera.
///
/// `textSize` is the height of a line in scene units. With `setIgnoresInheritedScale(true)` the text keeps that size
/// whatever the scale of its ancestors, and its own scale alone applies; its place still follows them. Lines break at
/// line feeds only. Characters that the font lacks are left out.
///
/// A text in the scene annotates something: it shows at most `MostLines` lines of `MostLineCharacters` characters,
/// and a longer one is drawn cut, ending in an ellipsis, while `text()` stays whole. Given the stretch that its view
/// shows (`setShownSpan`), a line that reaches past either end of it is drawn from the view's left edge at the
/// earliest and cut with an ellipsis where the view ends, so its beginning stays in sight; bounds, picking and edge
/// points follow what is drawn. Sprites of one font, text, alignment and cut share their glyphs, so a text used many
/// times costs what it is drawn as once.
class TextSprite3D : public Billboard {
public:
    enum Alignment { Left = 0, Center = 1, Right = 2 };
    static constexpr int MostLines = 8;
    static constexpr int MostLineCharacters = 80;
    enum class Side { Left, Right };

    explicit TextSprite3D(Ref<AtlasFont> font, const QString& text = {}, double textSize = 40,
                          std::uint32_t multiplyColor = 0xFFFFFFFF);

    QString kind() const override { return "TextSprite3D"; }

    const Ref<AtlasFont>& font() const { return _font; }
    const QString& text() const { return _text; }
    void setText(const QString& text);
    double textSize() const { return _textSize; }
    void setTextSize(double size);
    /// 0xAARRGGBB, multiplied into the glyphs.
    std::uint32_t multiplyColor() const { return _multiplyColor; }
    void setMultiplyColor(std::uint32_t argb) { _multiplyColor = argb; }
    /// Left: the text starts at its position; centre: it is centred there; right: it ends there. Lines are centred
    /// on the position vertically in every case.
    Alignment alignment() const { return _alignment; }
    void setAlignment(int alignment);
    void setIgnoresInheritedScale(bool ignores);
    /// The stretch of its facing plane that its view shows, from the left edge to the right, in scene units along the
    /// camera's right from its position; none draws every line whole. Whoever aims it sets this again as the camera
    /// or the view changes.
    const std::optional<std::pair<double, double>>& shownSpan() const { return _span; }
    void setShownSpan(const std::optional<std::pair<double, double>>& span);
    /// A thin frame around the text, as a mark of selection.
    bool showsBounds() const { return _showsBounds; }
    void setShowsBounds(bool shows) { _showsBounds = shows; }

    /// A point of the text's left or right edge, in scene space, as the given camera or the last one sees it: the
    /// middle, or the point nearest in height to `toward`, a scene point at the text's depth, so that a line drawn
    /// from there stays clear of the letters; for a point among the lines, the edge's foot.
    Vector3 edgePoint(Side side, const Matrix4* cameraSceneTransform = nullptr,
                      const std::optional<Vector3>& toward = std::nullopt) const;
    /// Width and height of the text in scene units.
    Vector2 size() const;
    /// The text as it is drawn: all of it, or its cut beginning, its lines cut where the view ends.
    QString shownText() const;
    /// How many sprites' glyphs there are now, each drawn once however many sprites share it.
    static std::size_t glyphSetCount();

    Extent extent() const override;

protected:
    Picture picture() const override;
    Vector2 facingScale() const override;
    Matrix4 composeSceneTransform(const Matrix4* parentSceneTransform) const override;
    void onDispose() override;

private:
    /// The glyph quads of one text in one font and alignment, in the font's units; shared by every sprite of them.
    struct Glyphs;

    const Glyphs& glyphs() const;
    /// The lines as the text holds them, each set by the alignment: what a shown span is held against.
    const Glyphs& wholeLines() const;
    /// Lines that start where they are told, in the font's units, centred on the origin vertically.
    static std::shared_ptr<const Glyphs> layOut(const AtlasFont& atlas, const QStringList& lines,
                                                const std::vector<double>& starts);

    Ref<AtlasFont> _font;
    QString _text;
    double _textSize;
    std::uint32_t _multiplyColor;
    Alignment _alignment = Center;
    bool _ignoresInheritedScale = false;
    bool _showsBounds = false;
    std::optional<std::pair<double, double>> _span;
    // Found again after a change of text or alignment; those drawn, after a change of span or size too.
    mutable std::shared_ptr<const Glyphs> _whole;
    mutable std::shared_ptr<const Glyphs> _glyphs;
};

} // namespace lm::engine
