#pragma once

#include "platform/display/sprite.h"

#include "platform/core/value.h"
#include "player/panels/search/group_states.h"
#include "player/panels/settings/display_tool_interface.h"

namespace lm {
class IconButton;
class TextureManager;
namespace display {
class Scale3Image;
}
namespace kit {
class Callout;
}
} // namespace lm

namespace lm::animator {
class ElementBase;
class ElementGroup;
class LabelController;
class SceneElementController;
} // namespace lm::animator

namespace lm::player {

class UIDisplayToolSlider;

/// The narrow tool beside a lesson model's 3D view: a search-and-filters button and a settings button, each opening
/// its panel in a callout, and a layer slider whose knob fades the layers of the model's structure away one after
/// another, with the layers' icons (or a plain plus, bar and minus) along its track.
///
/// The static pair `serializeElementStates` and `deserializeElementStates` saves and restores the visual state of
/// every live tool as JSON text, which slides and lesson projects keep. A tool lives until its controller disposes it.
class UIDisplayTool final : public display::Sprite, public IDisplayTool {
public:
    /// In design pixels.
    static constexpr double KnobTop = 182, Slot = 100, BackgroundWidth = 100;

    UIDisplayTool();

    static std::vector<UIDisplayTool*> DISPLAY_TOOLS();
    static QString serializeElementStates();
    /// Empty text does nothing.
    static void deserializeElementStates(const QString& json);
    /// Gives each element the stored alpha, visibility, selection and colour of the record with its id; records without
    /// such an element, and anything that is no record, are skipped.
    static void applyElementRecords(const Value& records, const std::vector<Ref<animator::ElementBase>>& elements);

    void setElementSceneController(const Ref<animator::SceneElementController>& controller);
    void setLabelController(const Ref<animator::LabelController>& controller);
    const QString& align() const { return _align; }
    /// "left" stands at the stage's right edge and opens to the left; "right" the other way round.
    void setAlign(const QString& align);
    bool showModelChooser() const { return _showModelChooser; }
    void setShowModelChooser(bool show);
    bool showGenderSwitcher() const { return _showGenderSwitcher; }
    void setShowGenderSwitcher(bool show);

    void resetUI();
    void resetSlider() override;
    void resetSelections() override { _groupStates.reset(); }
    /// The knob moved to that y; the layers take their alpha.
    void moveKnobBy(double offset);

    /// For tests and for the panels.
    const Ref<UIDisplayToolSlider>& knob() const { return _knob; }
    const Ref<IconButton>& searchButton() const { return _searchButton; }
    const Ref<IconButton>& settingsButton() const { return _settingsButton; }
    double knobTop() const;
    double knobBottom() const;
    int itemCount() const { return _itemCount; }
    /// Every picture along the track: layer icons, separators and the plain marks.
    const std::vector<Ref<display::DisplayObject>>& trackItems() const { return _trackItems; }
    const std::vector<Ref<animator::ElementBase>>& searchElements() const { return _searchElements; }
    const std::optional<GroupStates>& groupStates() const { return _groupStates; }
    std::optional<bool> labelMode() const { return _labelMode; }
    kit::Callout* openCallout() const { return _callout.get(); }

protected:
    void onDispose() override;

private:
    void clearTrack();
    void addTrackItem(Ref<display::DisplayObject> item, double y);
    void layOutTrack(const std::vector<Ref<animator::ElementBase>>& layers);
    void setItemCount(int count);
    void alignOnStage();
    /// Tells the labels where the tool stands over their view.
    void coverLabels();
    /// An open panel stands level with the tool's top, on the side that `align` opens to.
    void layOutCallout();
    void applyAlpha();
    void onPanelButton(IconButton& pressed);
    void openPanel(IconButton& pressed, Ref<display::DisplayObject> panel);
    void onCalloutClosed();
    void askLabelMode();
    Value stateEntry();
    void restore(const Value& entry);

    Ref<TextureManager> _textures;
    Ref<display::Scale3Image> _background;
    Ref<IconButton> _searchButton, _settingsButton;
    Ref<UIDisplayToolSlider> _knob;
    std::vector<Ref<display::DisplayObject>> _trackItems;
    Ref<animator::SceneElementController> _controller;
    Ref<animator::LabelController> _labels;
    Ref<animator::ElementGroup> _systems, _layersGroup;
    std::vector<Ref<animator::ElementBase>> _searchElements, _filterGroups, _displayLayers;
    std::optional<GroupStates> _groupStates;
    std::optional<bool> _labelMode;
    QString _align = "left";
    bool _showModelChooser = false, _showGenderSwitcher = false;
    int _itemCount = 4;
    Weak<kit::Callout> _callout;
    Weak<IconButton> _pressed;
    double _grip = 0;
};

/// Makes the display tool on a container, binds it to the loaded model's structure and shows the breadcrumb of the
/// element selected.
class UIDisplayToolController final : public Object {
public:
    explicit UIDisplayToolController(display::Container& container);

    void setElementSceneController(const Ref<animator::SceneElementController>& controller);
    void setLabelController(const Ref<animator::LabelController>& controller);
    bool showModelChooser() const { return _tool->showModelChooser(); }
    void setShowModelChooser(bool show);
    bool showGenderSwitcher() const { return _tool->showGenderSwitcher(); }
    void setShowGenderSwitcher(bool show);
    const QString& align() const;
    void setAlign(const QString& align);
    display::Container* viewContainer() const { return _container.get(); }
    /// The tool goes behind the container's other children; none takes it off the stage.
    void setViewContainer(display::Container* container);
    const Ref<UIDisplayTool>& view() const { return _tool; }
    display::DisplayObject* breadcrumbs() const;

protected:
    void onDispose() override;

private:
    void onSelected(const Ref<animator::ElementBase>& element);

    Weak<display::Container> _container;
    Ref<UIDisplayTool> _tool;
    Ref<display::DisplayObject> _breadcrumbs;
    Ref<animator::SceneElementController> _controller;
};

} // namespace lm::player
