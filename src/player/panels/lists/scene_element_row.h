#pragma once

#include "model/events/list_events.h"
#include "platform/display/image.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/quad.h"
#include "platform/display/text/text_field.h"
#include "platform/kit/lists/list_row.h"

namespace lm {
class TextureManager;
}

namespace lm::player {

/// One row of the drill-down lists of scene elements: the row's label, an eye on an element that can be shown or
/// hidden, and an arrow on a group that has a list of its own. It changes nothing but its row's `isVisible`: it turns
/// taps into "toggle_visibility", "toggle_selection" and "onItemIconTouch", with itself as data, and its owner does
/// the rest.
///
/// | Row | Tap on | Result |
/// |---|---|---|
/// | element | eye | shown or hidden; toggle_visibility |
/// | element | name | shown; toggle_selection |
/// | group | anywhere but the arrow | switched on or off; toggle_visibility |
/// | any with children | arrow | switched on; then onItemIconTouch |
/// | not toggleable | anywhere | switched on, toggle_selection, unless it is on already |
class SceneElementRow : public kit::GroupItemRenderer {
public:
    static constexpr double Height = 88;
    static constexpr Rgb LabelColor = 0x6F6F6F;
    static constexpr Rgb SelectedLabelColor = 0x34597B;

    SceneElementRow();

    /// The row's item, or null.
    Ref<ListItem> model() const { return dataAs<ListItem>(); }
    /// Whether a row with children may show itself switched on; none allows every row.
    std::function<bool(const ListItem&)> callbackAllowSelection;

    const display::TextField& label() const { return *_label; }
    /// Null while the row shows none.
    const display::DisplayObject* eye() const { return _eye && _eye->visible() ? _eye.get() : nullptr; }
    const display::DisplayObject* arrow() const { return _arrow->visible() ? _arrow.get() : nullptr; }
    bool showsGroupHighlight() const { return _highlight->visible(); }
    bool showsMarker() const { return _marker->visible(); }

protected:
    void initialize() override;
    void commitData() override;
    void postLayout() override;
    void onDispose() override;

private:
    enum class Part { None, Eye, Arrow, Name };

    bool elementIsSelected() const;
    bool mayShowSelected() const;
    void onTouch(display::TouchEvent& event);
    void tap(Part part);
    void setVisibleFlag(bool visible);
    void raise(const EventType<UIListViewEvent>& type);
    void refreshLook();

    Ref<TextureManager> _textures;
    Ref<display::Quad> _background, _highlight, _line, _separator, _marker;
    Ref<display::TextField> _label;
    Ref<display::Image> _eye;
    QString _eyeTexture;
    Ref<display::Image> _arrow;
    Part _pressed = Part::None;
    int _touchId = -1;
};

} // namespace lm::player
