#pragma once

#include "shell/panels.h"

namespace lm {

class HTMLEditor;
class ISpeaker;
class TextButton;
class TweenObject;
class Spinner;
namespace display {
class GpuStage;
class Quad;
class Scale9Image;
} // namespace display
namespace kit {
class Button;
}

/// What a panel was like, to bring it back later.
struct HTMLPanelMemento {
    bool visible = true;
    bool isHidden = false;
    double x = 0;
    double width = 0;
    QString content;
    QRectF webviewBounds;
    std::optional<double> lastX;
    int lastWidth = 0;

    QString toString() const;
};

/// The text panel at a module's left edge, below the top menu bar: the editor page, with a handle on its right edge
/// that resizes it, a tab that folds it to a strip and back, and a row of buttons at its bottom (discard, edit, read
/// aloud). It slides in from the left when it first reaches the stage.
///
/// Only one slide runs at a time: `collapse`, `expand`, `toggle` and `show` wait for none, except that `show` stops a
/// hide. `hideImmediately` takes the panel away at once without counting it as hidden.
class HTMLPanel final : public IHTMLPanel {
public:
    static constexpr double SlideSeconds = 0.4;

    /// A width of -1 takes a third of the stage.
    explicit HTMLPanel(bool editable = true, double width = -1);

    void show(bool expandIfNecessary = false) override;
    void hide() override;
    void hideImmediately() override;
    void collapse() override;
    void expand() override;
    void toggle() override;
    /// A step of the handle's drag.
    void resizeBy(double delta);
    /// Lays the panel out to the stage again.
    void updateSize();
    void checkCollapsedStatus();

    HTMLPanelMemento storeState();
    /// The given state, else the one stored last; nothing without either.
    void restoreState(const std::optional<HTMLPanelMemento>& state = std::nullopt);

    bool editable() const override { return _editable; }
    void setEditable(bool editable) override;
    bool editMode() const override;
    void setEditMode(bool editMode) override;
    void setFocus();

    double marginBottom() const { return _marginBottom; }
    void setMarginBottom(double margin) override;
    double right() const override;
    bool isHidden() const override { return _isHidden; }
    bool isHiding() const override { return _isHiding; }
    bool isCollapsed() const override { return _isCollapsed; }
    bool isSliding() const { return _slide != nullptr; }
    double minWidth() const { return _minWidth; }
    bool hasCollapseWidth() const { return x() < 0; }
    bool isReadingAloud() const;

    double width() const override { return _width; }
    void setWidth(double width) override;
    double height() const override;
    void setHeight(double height) override;
    void setVisible(bool visible) override;

    void setContent(const QString& html) override;
    QString getContent() const override;
    void getEditorsContent(ContentCallback callback) override;
    /// The editor inside, for what the panel does not pass on.
    const Ref<HTMLEditor>& editor() const { return _editor; }

    /// The label of the read-aloud button's current state, for those who look.
    QString readAloudLabel() const;

protected:
    void construct() override;
    void onDispose() override;

private:
    void onAddedToStage();
    void build();
    void alignComponents();
    void onStageResize();
    void slideTo(double x, Callback<> onEnd = {});
    void stopSlide();
    void onSlideStep();
    void onSlideEnd();
    void rememberExpandedState();
    void toggleEditMode();
    void confirmDiscard();
    void toggleReading();
    void startReading();
    void stopReading();
    void releaseSpeaker();
    void updateLabels();
    /// Brings the buttons to the edit mode.
    void followMode();
    void notifyResize();
    void beginHandleDrag(display::DisplayObject& handle, double slope, QPointF start);
    double hiddenX() const;

    Ref<HTMLEditor> _editor;
    Ref<display::Scale9Image> _background;
    Ref<display::Quad> _line;
    Ref<TextButton> _discardButton;
    Ref<TextButton> _editButton;
    Ref<TextButton> _readButton;
    Ref<display::Quad> _separator1;
    Ref<display::Quad> _separator2;
    Ref<kit::Button> _handle;
    Ref<kit::Button> _tab;
    Ref<Spinner> _spinner;
    Ref<TweenObject> _slide;
    Callback<> _onSlideEnd;
    Ref<ISpeaker> _speaker;
    std::optional<HTMLPanelMemento> _memento;
    std::optional<double> _lastX;
    int _lastWidth = 0;
    double _width = 0;
    double _minWidth = 0;
    double _marginBottom = 0;
    bool _editable = true;
    bool _isHidden = false;
    bool _isHiding = false;
    bool _isCollapsed = false;
    bool _isBuilt = false;
    bool _wasHiddenForDrawing = false;
    bool _handleMoved = false;
    QPointF _dragStart;
    Weak<display::GpuStage> _keyStage;
    double _slideTarget = 0;
};

} // namespace lm
