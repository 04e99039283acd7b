#pragma once

#include "drawing/toolbar/toolbar.h"
#include "foundation/designpatterns/memento.h"
#include "foundation/util/color.h"

namespace lm {
class RemoteConnectorPanel;
class UISlider;
} // namespace lm
namespace lm::player {
class PlayerTimeDisplay;
}

namespace lm::drawing {

class ToolbarBrushSizeButton;
class ToolbarColorPickerButton;

/// The drawing toolbar's saved state: its colour, the pen or eraser and the shape it shows, the brush size and which of
/// the two tool buttons is selected. Stored under the class alias "DrawingsToolbarMemento".
class DrawingsToolbarMemento final : public IMemento {
public:
    Color color;
    QString btnBrushId;
    QString btnShapeId;
    double btnBrushSize = 0.1;
    bool isBtnEraseSelected = false;
    bool isBtnBrushSelected = true;
    bool isBtnShapeSelected = false;
    const PropertyTable& properties() const override;
};

/// The toolbar's two colour events, each with the colour.
struct ToolbarEventType {
    static constexpr EventType<Color> ON_COLOR_CHANGE{"onColorChange"};
    static constexpr EventType<Color> ON_COLOR_PICK{"onColorPick"};
};

/// The drawing overlay's toolbar: record and stop, undo and redo, colour, brush size, pen and eraser, line, rectangle
/// and ellipse, new drawing, and a remote-control switch, in one of four arrangements. It only presents controls and
/// raises events; the overlay acts on them.
class DrawingsToolbar final : public Toolbar {
public:
    static constexpr unsigned MODULE_DRAWING_TOOLS = 0;
    static constexpr unsigned WHITEBOARD_DRAWING_TOOLS = 1;
    static constexpr unsigned CONTROLLER_DRAWING_TOOLS = 2;
    static constexpr unsigned NO_DRAWING_TOOLS = 3;
    explicit DrawingsToolbar(unsigned layout = WHITEBOARD_DRAWING_TOOLS);

    unsigned toolbarLayout() const { return _layout; }
    void setToolbarLayout(unsigned layout);

    ToolbarButton& btnStop() const { return *_btnStop; }
    ToolbarButton& btnRecord() const { return *_btnRecord; }
    ToolbarButton& btnUndo() const { return *_btnUndo; }
    ToolbarButton& btnRedo() const { return *_btnRedo; }
    ToolbarBrushSizeButton& btnBrushSize() const { return *_btnBrushSize; }
    ToolbarButton& btnBrush() const { return *_btnBrush; }
    ToolbarButton& btnShape() const { return *_btnShape; }
    ToolbarButton& btnNew() const { return *_btnNew; }
    ToolbarColorPickerButton& btnColorPicker() const { return *_btnColorPicker; }
    ToolbarButton& btnRemote() const { return *_btnRemote; }
    player::PlayerTimeDisplay& timeDisplay() const { return *_timeDisplay; }

    const Color& color() const { return _color; }
    void setColor(const Color& color);
    const QString& id() const { return _id; }
    void setId(const QString& id) { _id = id; }

    void setButtonOrderPosition(ToolbarButton& button, int index);
    void resetButtonsOrder();
    void switchGroups();
    void excludeButton(ToolbarButton& button);
    void includeButton(ToolbarButton& button);
    /// The buttons on the strip, first group then second, as laid out.
    std::vector<ToolbarButton*> shownButtons() const;

    Ref<DrawingsToolbarMemento> getMemento() const;
    void restoreFromMemento(const Ref<DrawingsToolbarMemento>& memento);

    void align() override;
    void layout() override;

protected:
    void construct() override;
    double roomAfterFirstGroup() const override;
    void onDispose() override;

private:
    using List = std::vector<Ref<ToolbarButton>>;
    void setButtonLabel(ToolbarButton& button, const QString& label);
    void onRemoteSwitch();
    void unselectRemote();

    unsigned _layout;
    Color _color{0x999999};
    QString _id;
    Ref<ToolbarButton> _btnRemote, _btnStop, _btnRecord, _btnUndo, _btnRedo, _btnBrush, _btnShape, _btnNew;
    Ref<ToolbarBrushSizeButton> _btnBrushSize;
    Ref<ToolbarColorPickerButton> _btnColorPicker;
    Ref<player::PlayerTimeDisplay> _timeDisplay;
    List _firstList, _secondList;
    List* _first = &_firstList;
    List* _second = &_secondList;
    std::vector<Weak<ToolbarButton>> _excluded;
    /// The connector that the remote switch opened, while it is up.
    Weak<RemoteConnectorPanel> _connector;
    bool _autoLayout = true;
    bool _isDisposing = false;
};

/// Play, pause, save and discard of a recording, with a seek slider over the strip and a time display, both shown only
/// when the strip is horizontal.
class CanvasAnimationPlaybackToolbar final : public Toolbar {
public:
    explicit CanvasAnimationPlaybackToolbar(const QString& direction = "horizontal");

    ToolbarButton& btnPlay() const { return *_btnPlay; }
    ToolbarButton& btnPause() const { return *_btnPause; }
    ToolbarButton& btnSave() const { return *_btnSave; }
    ToolbarButton& btnDiscard() const { return *_btnDiscard; }
    UISlider& slider() const { return *_slider; }
    player::PlayerTimeDisplay& timeDisplay() const { return *_timeDisplay; }

    std::uint32_t totalTime() const { return _totalTime; }
    void setTotalTime(std::uint32_t milliseconds);
    void setPlayState();
    void setPauseState();
    void reset();
    void align() override;

protected:
    void construct() override;
    void onDispose() override;
    double roomAfterFirstGroup() const override;

private:
    Ref<ToolbarButton> _btnPlay, _btnPause, _btnSave, _btnDiscard;
    Ref<UISlider> _slider;
    Ref<player::PlayerTimeDisplay> _timeDisplay;
    std::uint32_t _totalTime = 0;
};

} // namespace lm::drawing
