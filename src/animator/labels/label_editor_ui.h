#pragma once

#include "platform/display/sprite.h"
#include "platform/kit/buttons/button.h"
#include "platform/kit/lists/picker_list.h"

namespace lm {
class LMTextArea;
}
namespace lm::display {
class Quad;
}
namespace lm::gestures {
class PanGesture;
}

namespace lm::animator {

class Label3DBase;

/// A square button of the label editor: the recorder's dark skins under one of the editor's icons.
class LabelEditorButton : public kit::Button {
public:
    static inline const QString STYLE_NAME = "LABELEDITOR_BUTTON";
    static double DEFAULT_WIDTH();
    static double DEFAULT_HEIGHT() { return DEFAULT_WIDTH(); }

    LabelEditorButton();
    /// Size, padding and skins by state.
    static void buttonInitializer(LabelEditorButton& button);
};

/// A swatch of one colour on a white bordered tile.
class ColorSwatch : public display::Sprite {
public:
    ColorSwatch(Rgb color, double width, double height);

    Rgb color() const;
    void setColor(Rgb color);

private:
    Ref<display::Quad> _fill;
};

/// The colour selector of the label editor: a button with a swatch that opens the colour table in four columns.
class ColorSelector : public kit::PickerList {
public:
    static constexpr double LAYOUT_PADDING = 10;
    static constexpr double LAYOUT_GAP = 5;
    static constexpr int NUM_COLUMNS = 4;
    static constexpr Rgb SELECTED_SKINCOLOR = 0xFF6600;
    static double COLORBOX_WIDTH();
    static double COLORBOX_HEIGHT();

    explicit ColorSelector(std::vector<Rgb> colors);

    /// Selects the first entry whose colour equals the value's low 24 bits, or none; the button shows the value either
    /// way.
    void setSelectedColor(std::uint32_t color);
    std::uint32_t selectedColor() const { return _current; }
    /// The colour of the selected entry, if one is selected.
    std::optional<Rgb> selectedEntry() const;
    bool isOpened() const { return isOpen(); }
    const Ref<ColorSwatch>& swatch() const { return _swatch; }

protected:
    void refreshButton() override;
    void onDispose() override;

private:
    std::vector<Rgb> _colors;
    std::uint32_t _current = 0xDDDDDD;
    Ref<ColorSwatch> _swatch;
};

/// The floating panel in which the user edits the selected 3D label: its text, a smaller or larger text, its colour,
/// a trash button and a close button. Every edit acts on the label at once and is announced on the bus as
/// "LBLEVT___ON_LABEL_CHANGE". The panel is dragged by its background, and each showing brings it back inside the
/// stage's margins. The label controller makes it and listens to its two events.
class LabelEditorUI : public display::Sprite {
public:
    static constexpr EventType<> PANEL_CLOSE{"PANEL_CLOSED"};
    static constexpr EventType<Ref<Object>> LABEL_REMOVE{"LABEL_REMOVED"};
    static constexpr double TEXT_RESIZE_FACTOR = 1.25;
    static constexpr Rgb TEXT_COLOR = 0x555555;

    LabelEditorUI();

    bool hasChanges() const { return _changed; }
    void resetChangeState() { _changed = false; }
    const Ref<Label3DBase>& label() const { return _label; }

    void show(const Ref<Label3DBase>& label);
    void hide();
    void setVisible(bool visible) override;
    /// Hides it unless the colour list is open.
    void unselect();
    void refreshEditor();
    void destroy();

    /// Leading white space goes, and every run of line breaks, or of white space that ends in a line feed, becomes
    /// one line feed.
    static QString validateText(const QString& text);

    LMTextArea& textField() const { return *_textField; }
    ColorSelector& colorSelector() const { return *_colors; }
    kit::Button& sizeDownButton() const { return *_sizeDown; }
    kit::Button& sizeUpButton() const { return *_sizeUp; }
    kit::Button& trashButton() const { return *_trash; }
    kit::Button& closeButton() const { return *_close; }
    const Ref<display::Quad>& background() const { return _background; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void onTextChange();
    void onColorChange();
    void resize(double factor);
    void changed();
    void place();
    void onPanBegin();
    void onPanChange();
    void onPanEnd();
    Ref<LabelEditorButton> addButton(const QString& icon, double x, double y, void (LabelEditorUI::*action)());
    void sizeDown() { resize(1 / TEXT_RESIZE_FACTOR); }
    void sizeUp() { resize(TEXT_RESIZE_FACTOR); }
    void trash();

    Ref<display::Quad> _background;
    Ref<LMTextArea> _textField;
    Ref<ColorSelector> _colors;
    Ref<LabelEditorButton> _sizeDown, _sizeUp, _trash, _close;
    Ref<gestures::PanGesture> _pan;
    std::vector<Ref<kit::Control>> _controls;
    Ref<Label3DBase> _label;
    bool _changed = false;
    bool _isRefreshing = false;
    std::optional<QPointF> _dragOffset;
    bool _isDestroyed = false;
};

} // namespace lm::animator
