#pragma once

#include <QString>

namespace lm::kit {
class Button;
}

namespace lm::player {

/// What the logic of both lesson bars needs of a button, whichever bar drew it. Whatever implements this must be a
/// `kit::Button`, which `button()` hands back for listening to its events.
class LPLButton {
public:
    /// The plain up state, as after the pointer left.
    virtual void setUpState() = 0;
    virtual bool isEnabled() const = 0;
    virtual void setIsEnabled(bool isEnabled) = 0;
    /// Whether it takes touches at all; unlike a disabled button, an untouchable one keeps its look.
    virtual bool touchable() const = 0;
    virtual void setTouchable(bool touchable) = 0;
    virtual bool isSelected() const = 0;
    virtual void setIsSelected(bool isSelected) = 0;
    /// Six texture names. A plain button ignores the selected three.
    virtual void setIcons(const QString& up, const QString& hover, const QString& down, const QString& selectedUp,
                          const QString& selectedDown, const QString& selectedHover) = 0;
    /// The recorder's dark buttons answer true: the camera lock then shows white icons while selected.
    virtual bool hasWhiteSelectedIcons() const { return false; }

    virtual kit::Button& button() = 0;

protected:
    ~LPLButton() = default;
};

} // namespace lm::player
