#pragma once

#include "platform/display/input/keyboard_event.h"
#include "platform/kit/lists/list_row.h"

namespace lm {

class LMImageLoader;
class TweenObject;

namespace display {
class TouchEvent;
}

/// A row that takes the keyboard focus. Space flips its selection when it comes up, unless Escape came between.
template <class Row>
class SelectsOnSpace : public Row {
public:
    SelectsOnSpace() { this->setIsFocusEnabled(true); }

protected:
    void onKeyDown(display::KeyboardEvent& event) override {
        if (event.key == Key::Space && !event.isRepeat)
            _isSpaceDown = true;
        else if (event.key == Key::Escape)
            _isSpaceDown = false;
    }
    void onKeyUp(display::KeyboardEvent& event) override {
        if (event.key == Key::Space && std::exchange(_isSpaceDown, false))
            this->setIsSelected(!this->isSelected());
    }
    void onFocusOut() override { _isSpaceDown = false; }

private:
    bool _isSpaceDown = false;
};

/// The base of a grid's tiles. It follows one touch at a time; scrolling or a new item ends that touch without a tap.
class TileRenderer : public SelectsOnSpace<kit::ItemRenderer> {
public:
    TileRenderer();

    void setOwner(kit::List* owner) override;
    void setData(const kit::Item& data) override;

protected:
    enum class Pointer { Away, Hovering, Pressing };

    Pointer pointer() const { return _pointer; }
    virtual void onPointerChange() {}
    virtual void onTap() { setIsSelected(true); }
    /// The owner began or ceased to scroll.
    virtual void onScrolling(bool /*isScrolling*/) {}

private:
    void onTouch(const display::TouchEvent& event);
    void setPointer(Pointer pointer);
    void abandonTouch();

    Pointer _pointer = Pointer::Away;
    int _touchId = -1;
};

/// A tile with a thumbnail that waits for scrolling to end and then fades in.
class ThumbnailTile : public TileRenderer {
protected:
    /// The height of the dark strip along the picture's lower edge, in design pixels.
    static constexpr double CaptionHeight = 66;

    /// The picture's size, in design pixels.
    explicit ThumbnailTile(QSizeF size);

    /// What lies over the picture and takes no touches: the shadow around it, the caption's strip and a white border.
    Ref<display::Sprite> makeDecor() const;

    /// Empties the thumbnail for the next item.
    void resetThumbnail();
    /// Ends a fade, and gives the thumbnail its resting alpha.
    void settleThumbnail();
    virtual double thumbnailAlpha() const { return 1; }
    void onScrolling(bool isScrolling) override;

    /// In pixels.
    const QSizeF pictureSize;
    /// Covers the picture's area, and is clipped to it. Subclasses add it where it belongs among their children.
    const Ref<LMImageLoader> thumbnail;

private:
    void fadeIn();

    Ref<TweenObject> _fade;
};

} // namespace lm
