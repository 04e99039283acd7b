#pragma once

#include "animator/structure/elements.h"
#include "foundation/tween/tween_object.h"
#include "platform/display/sliced_image.h"
#include "platform/display/sprite.h"
#include "platform/kit/buttons/button.h"

namespace lm {
class TextureManager;
}

namespace lm::player {

class UIBreadcrumbs;

/// One crumb of the trail: the rightmost, which names the selection, is of this class. Crumbs slide to their places
/// and stretch to their texts.
class ActiveButton : public kit::Button {
public:
    ActiveButton(TextureManager& textures, bool isActive = true);

    int newX = 0;
    /// The level shown; for the active crumb the number of crumbs before it.
    int id = 0;
    Ref<animator::ElementBase> data;
    Callback<> onTweenCallback;
    Callback<> onTweenedCallback;

    bool isHidden() const { return _isHidden; }
    /// Slides to `newX` over that many seconds, and is enabled at the end.
    void move(double seconds);
    void showCrumb();
    /// Loses its label, fades and slides to the left end, and becomes invisible unless it is shown again meanwhile.
    void hideCrumb();
    /// The background's width as drawn; it follows the measured width with an animation.
    double backgroundWidth() const;

protected:
    void layOutSkin(DisplayObject& skin) override;
    void onDispose() override;

private:
    void step();

    Ref<display::Scale3Image> _background, _hover;
    Ref<TweenObject> _move, _fade, _hideMove, _stretch, _stretchHover, _labelFade;
    bool _isHidden = false;
};

/// A crumb of an ancestor, kept in a pool that only grows: entry i always shows level i.
class InActiveButton : public ActiveButton {
public:
    explicit InActiveButton(TextureManager& textures) : ActiveButton(textures, false) {}

    bool isActive = false;
};

/// Where the selected scene element sits in the model's structure: one crumb per level, the top on the left. It stays
/// centred in the part of the stage that the text panel leaves free. Tapping a crumb posts "breadcrumb_selected" with
/// its element for the lesson module; the active crumb and crumbs of plain texts carry none.
///
/// A path given while the trail is off the stage shows when it enters; none takes the trail off its parent.
class UIBreadcrumbs : public display::Sprite {
public:
    UIBreadcrumbs();

    const std::optional<std::vector<Ref<animator::ElementBase>>>& breadcrumb() const { return _path; }
    void setBreadcrumb(const std::optional<std::vector<Ref<animator::ElementBase>>>& path);
    /// Plain texts; the trail forgets its element path.
    void setCrumbs(const QStringList& texts);
    const QStringList& crumbs() const { return _crumbs; }

    const Ref<ActiveButton>& activeCrumb() const { return _active; }
    const std::vector<Ref<InActiveButton>>& inactiveCrumbs() const { return _pool; }
    const Ref<display::Scale3Image>& shadow() const { return _shadow; }

protected:
    void onDispose() override;

private:
    void onFirstStage();
    void apply();
    void align();
    void centre();
    void fitShadow();
    void onCrumb(ActiveButton& crumb);

    Ref<TextureManager> _textures;
    std::optional<std::vector<Ref<animator::ElementBase>>> _path;
    QStringList _crumbs;
    Ref<ActiveButton> _active;
    std::vector<Ref<InActiveButton>> _pool;
    Ref<display::Scale3Image> _shadow;
    Ref<TweenObject> _shadowFade;
};

} // namespace lm::player
