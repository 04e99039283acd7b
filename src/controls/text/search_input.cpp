/*
 * Builds a text input from a skin, a border and a magnifier. The constructor sets what depends
 * only on the interface scale, while draw() fits the border and centres the magnifier, as these
 * follow the input's actual size.
 */
#include "controls/text/search_input.h"

#include "foundation/globals/globals.h"
#include "theme/lumetras_fonts.h"
#include "theme/textures.h"

namespace lm {

SearchInput::SearchInput(bool hasRoundedCorners, double size, Rgb color) : _hasRoundedCorners(hasRoundedCorners) {
    const double u = uiScale();
    setFormats(valueOr(size, fonts().adjustFontSize(Unset)), color, color);

    Ref<DisplayObject> skin;
    if (hasRoundedCorners)
        skin = make<display::Scale3Image>(display::Scale3Textures{Textures::named("input-round"), 32 * u, 8 * u});
    else
        skin = make<display::Scale9Image>(textures().whiteSkinTexture);
    skin->setSize(264 * u, 64 * u);
    setSkins({.normal = skin});

    _border = addChild(make<display::Scale9Image>(Textures::sliced("rounded-rectangle-6", 8)));
    _border->setVisible(false);
    _magnifier = addChild(make<display::Image>(textures().glassTexture));
    _magnifier->setX((hasRoundedCorners ? 20 : 13) * u);
    // The text starts 12 design pixels after the magnifier, so the magnifier must be placed first:
    // at scale 1, with x at 13 and an image 30 wide, the left padding is 43 + 12 = 55.
    setPadding({.top = 4 * u, .right = 24 * u, .bottom = 4 * u, .left = _magnifier->bounds().right() + 12 * u});
}

bool SearchInput::showBorder() const {
    return _border->visible();
}

void SearchInput::setShowBorder(bool show) {
    _border->setVisible(show);
}

Rgb SearchInput::showColor() const {
    return _border->color();
}

void SearchInput::setShowColor(Rgb color) {
    _border->setColor(color);
}

void SearchInput::setHasBackground(bool hasBackground) {
    // A repeated value does nothing, so it does not undo what setShowBorder() chose.
    if (std::exchange(_hasBackground, hasBackground) != hasBackground)
        setShowBorder(hasBackground);
}

void SearchInput::draw() {
    TextInput::draw();
    _border->setSize(actualWidth(), actualHeight());
    // Rounded down to a whole pixel: (64 - 31) / 2 = 16.5 gives 16.
    _magnifier->setY(std::floor((actualHeight() - _magnifier->height()) / 2));
}

} // namespace lm
