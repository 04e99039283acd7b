/*
 * Puts a strip with two panel buttons and a sliding knob beside a 3D model and ties it to the
 * model's elements and labels. Binding a scene controller fills the cached element lists and lays
 * out the track; a drag, wheel turn or key then passes through `moveKnobBy` to the layers' alpha
 * and a notification. `alignOnStage` places the tool, an open callout and the area covered over
 * the labels together. A global list of weak references lets the static save and restore functions
 * reach the live tools. The controller at the end pairs one tool with a breadcrumb trail that
 * follows the selection.
 */
#include "player/display/ui_display_tool.h"

#include "animator/labels/label_controller.h"
#include "animator/structure/elements.h"
#include "animator/structure/scene_element_controller.h"
#include "controls/buttons/icon_buttons.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/texture_manager.h"
#include "input/accessibility/accessibility.h"
#include "model/records/tool_tip_properties.h"
#include "platform/codec/json.h"
#include "platform/core/global.h"
#include "platform/display/image.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/sliced_image.h"
#include "platform/display/stage.h"
#include "platform/kit/popups/callout.h"
#include "platform/kit/popups/pop_ups.h"
#include "player/panels/breadcrumbs/ui_breadcrumbs.h"
#include "player/panels/search/ui_search_panel.h"
#include "player/panels/settings/ui_settings_panel.h"
#include "services/lang/term.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/application_module.h"

namespace lm::player {

using display::TouchEvent;
using display::TouchPhase;

namespace {

/// The stage events through which the tool asks the bars whether the labels are on.
constexpr EventType<> INFORM_LABEL_MODE{"__top_secret_informLabelMode__"};
constexpr EventType<bool> INFORMING_LABEL_MODE{"__top_secret_informing_LabelMode__"};

// Holds the tools in order of creation without keeping them alive; `onDispose` takes a tool out
// again, and readers skip references that have expired.
Global<std::vector<Weak<UIDisplayTool>>> tools;

// Layout numbers here are design pixels and must be multiplied by this factor once. At a scale of
// 2 the knob's top of 182 becomes 364.
double s() {
    return uiScale();
}

} // namespace

// Copies the live tools out, so that a caller's loop runs over its own list and not over the
// global one. The pointers do not own, so they are for immediate use.
std::vector<UIDisplayTool*> UIDisplayTool::DISPLAY_TOOLS() {
    std::vector<UIDisplayTool*> live;
    for (const auto& tool : static_cast<std::vector<Weak<UIDisplayTool>>&>(tools))
        if (tool)
            live.push_back(tool.get());
    return live;
}

// The knob has to exist before `setItemCount` runs, because that call lifts it to the front. Stage
// listeners wait for ADDED_TO_STAGE, as there may be no stage yet while the tool is being built.
UIDisplayTool::UIDisplayTool() : _textures(make<TextureManager>()) {
    // The knob is a button that slides along its track, and the reader says it for what it does.
    [[maybe_unused]] static const bool knobIsSaidAsASlider = [] {
        // The initialiser of a function's static runs once, so the role is registered with the
        // first tool and not again with later ones.
        Accessibility::addRole(
            [](const display::DisplayObject& object) {
                return dynamic_cast<const UIDisplayToolSlider*>(&object) != nullptr;
            },
            termKey("ROLE_SLIDER"));
        return true;
    }();
    static_cast<std::vector<Weak<UIDisplayTool>>&>(tools).push_back(this);
    _background = addChild(_textures->getScale3Image("display-tool-bgr", 190 * s(), 20 * s(),
                                                     display::Scale3Textures::Direction::Vertical));
    // This height is provisional: `setItemCount(4)` at the end of the layout sets it to 180 + 400
    // + 40 = 620 design pixels.
    _background->setSize(BackgroundWidth * s(), 600 * s());
    // The wheel reaches the object under the pointer: turning it away from the user moves the knob up.
    _background->on(display::MouseEvent::MOUSE_WHEEL, this,
                    [this](display::MouseEvent& event) { moveKnobBy(-event.delta); });
    const auto separator = addChild(_textures->getImage("display-tool-separator1"));
    separator->setX(18 * s());
    separator->setY(86 * s());
    const auto panelButton = [this](const QString& name, double y, const QString& tooltip) {
        auto button =
            addChild(make<IconButton>("display-tool-icon-" + name + "-up", "display-tool-icon-" + name + "-hover",
                                      "display-tool-icon-" + name + "-hover"));
        button->setIsToggle(true);
        button->setX(28 * s());
        button->setY(y * s());
        button->setTooltip(tooltip);
        // The button is captured as a plain pointer, since a counted reference inside the button's
        // own listener would keep the button alive.
        button->on(kit::Button::TRIGGERED, this, [this, raw = button.get()] { onPanelButton(*raw); });
        return button;
    };
    _searchButton = panelButton("search", 26, term("SEARCH_AND_FILTERS"));
    _settingsButton = panelButton("settings", 108, term("SETTINGS"));
    // The tooltips stand to the left of the tool, in the tool's blue.
    auto tooltip = make<ToolTipProperties>();
    tooltip->align = ToolTipProperties::ALIGN_LEFT;
    tooltip->offsetX = toInt(-24 * s());
    tooltip->backgroundColor = 0x385571;
    tooltip->backgroundCornerRadiusTopLeft = tooltip->backgroundCornerRadiusBottomLeft = 10 * s();
    _searchButton->setTooltipProperties(tooltip);
    _settingsButton->setTooltipProperties(tooltip->clone());
    _knob = addChild(make<UIDisplayToolSlider>("display-tool-slider"));
    _knob->setTooltip(term("TOOLTIP::LAYER_SLIDER"));
    _knob->setSpeech(term("SPEECH::LAYER_SLIDER"));
    // A clone is needed because the knob's offset differs: writing 4 into the shared properties
    // would also move the tooltip of the search button, which holds the original object.
    auto knobTooltip = tooltip->clone();
    knobTooltip->offsetX = toInt(4 * s());
    _knob->setTooltipProperties(knobTooltip);
    _knob->setY(KnobTop * s());
    _knob->on(TouchEvent::TOUCH, this, [this](TouchEvent& event) {
        // The movement is measured in the tool's coordinates, the same space as the knob's y, so
        // it can be added to that y directly.
        if (const auto* touch = event.touchOn(_knob.get(), TouchPhase::Moved))
            moveKnobBy(touch->movementIn(this).y());
    });
    _knob->on(UIDisplayToolSlider::KEY_UP, this, [this] { moveKnobBy(-5); });
    _knob->on(UIDisplayToolSlider::KEY_DOWN, this, [this] { moveKnobBy(5); });
    setItemCount(4);

    NotificationCenter::addEventListener(NotificationCenter::ON_SCREENSHOT_START, this, [this] { setVisible(false); });
    NotificationCenter::addEventListener(NotificationCenter::ON_SCREENSHOT_END, this, [this] { setVisible(true); });
    NotificationCenter::addEventListener(NotificationCenter::ON_BOTTOM_BAR_RESIZE, this, &UIDisplayTool::alignOnStage);
    // The menu bar slides out as a show begins for longer than the player's bar takes to leave, so the tool follows
    // it to the end rather than stopping where it stood when the bottom bar last changed.
    NotificationCenter::addEventListener(NotificationCenter::ON_LUMETRAS_TABBAR_TWEEN, this,
                                         &UIDisplayTool::alignOnStage);
    // Forgets the filter states along with the knob position, so the next saved state has null
    // under "groups" unless new states have arrived by then.
    NotificationCenter::addEventListener(NotificationCenter::RESET_UIDISPLAY_TOOL, this, [this] {
        _groupStates.reset();
        resetUI();
    });
    // The settings panel's change arrives as event data and is kept for the next search panel and
    // for saving. An event that carries no group states leaves the held ones as they are.
    NotificationCenter::addEventListener(NotificationCenter::ON_MODIFIED_LPL_MODEL_VISUALIZATION_BY_SETTINGS_PANEL,
                                         this, [this](NotificationEvent& event) {
                                             if (const auto* states = event.data<GroupStates>())
                                                 _groupStates = *states;
                                         });
    // The stage listeners are added on each arrival and dropped on each removal. Without the
    // removal a tool put back on the stage would be laid out twice for one resize.
    on(ADDED_TO_STAGE, this, [this] {
        stage()->on(display::Stage::RESIZE, this, &UIDisplayTool::alignOnStage);
        stage()->on(INFORMING_LABEL_MODE, this, [this](bool mode) { _labelMode = mode; });
        alignOnStage();
    });
    on(REMOVED_FROM_STAGE, this, [this] { stage()->offAll(Owner(this)); });
}

double UIDisplayTool::knobTop() const {
    return KnobTop * s();
}

// The lowest y of the knob, which moves with the number of slots. With four slots at scale 1 it is
// 182 + 400 - 40 = 542, a travel of 360; with five it is 642.
double UIDisplayTool::knobBottom() const {
    return (KnobTop + _itemCount * Slot - 40) * s();
}

// The count sets both the height of the background and the knob's lower limit, so it must change
// whenever the track does. The knob goes to the front because track pictures added after it would
// otherwise cover it.
void UIDisplayTool::setItemCount(int count) {
    _itemCount = count;
    _background->setHeight((180 + count * Slot + 40) * s());
    setChildIndex(_knob, numChildren() - 1);
}

void UIDisplayTool::clearTrack() {
    // Every picture of the former binding goes: icons, separators and the plain marks alike.
    for (const auto& item : std::exchange(_trackItems, {}))
        removeChild(item, true);
}

// Track pictures take no touches, which leaves drags to the knob and the wheel to the background
// beneath them. The y is floored to keep the picture on a whole pixel.
void UIDisplayTool::addTrackItem(Ref<display::DisplayObject> item, double y) {
    item->setTouchable(false);
    item->setY(std::floor(y));
    _trackItems.push_back(addChild(std::move(item)));
}

// The first layer decides the look: with an icon there, the track has one slot per layer,
// otherwise it gets the plain marks. Slot k begins at 90 + k * 100, so three layers have slots at
// 190, 290 and 390 and separators at 290 and 390, where one slot meets the next. A later layer
// without an icon keeps its slot empty.
void UIDisplayTool::layOutTrack(const std::vector<Ref<animator::ElementBase>>& layers) {
    clearTrack();
    if (!layers.empty() && layers.front()->icon) {
        for (int k = 1; k <= int(layers.size()); ++k) {
            if (k < int(layers.size())) {
                auto separator = _textures->getImage("display-tool-separator2");
                separator->setX(18 * s());
                addTrackItem(separator, (190 + k * Slot) * s());
            }
            if (const auto& texture = layers[k - 1]->icon) {
                // The lesson's atlas gives its icons in design pixels, like every other picture of the tool.
                auto icon = make<display::Image>(texture);
                icon->setScale(s());
                icon->setAlpha(0.8);
                icon->setX(18 * s());
                addTrackItem(icon, (90 + k * Slot) * s() + (Slot * s() - icon->height()) / 2);
            }
        }
        setItemCount(int(layers.size()));
        return;
    }
    // The plain track has four or five slots whatever the number of layers: two layers give 4 and
    // seven give 5.
    const int count = std::clamp(int(layers.size()), 4, 5);
    auto plus = _textures->getImage("lpl-player-alpha-plus");
    auto minus = _textures->getImage("lpl-player-alpha-minus");
    const double x = std::floor(2 * s() + (_background->width() - 14 * s() - plus->width()) / 2);
    for (const auto& mark : {plus, minus}) {
        mark->setAlpha(0.8);
        mark->setX(x);
    }
    const double plusY = 190 * s() + (Slot * s() - plus->height()) / 2;
    const double minusY = (90 + count * Slot) * s() + (Slot * s() - minus->height()) / 2;
    addTrackItem(plus, plusY);
    addTrackItem(minus, minusY);
    auto bar = _textures->getScale3Image("lpl-player-alpha-bar", 8 * s(), 40 * s(),
                                         display::Scale3Textures::Direction::Vertical);
    bar->setAlpha(0.8);
    bar->setX(x + (plus->width() - bar->width()) / 2);
    // The bar fills the space between the marks. Both ends are floored just as `addTrackItem`
    // floors the pictures, so rounding leaves no gap, and the height is held at zero if the marks
    // meet.
    bar->setHeight(std::max(0.0, std::floor(minusY) - std::floor(plusY + plus->height())));
    addTrackItem(bar, plusY + plus->height());
    setItemCount(count);
}

// The cached lists and groups are emptied first, so nothing of the former model remains reachable
// when the new controller is null or lacks a group. `_systems` supplies the searchable elements
// and the id by which a saved state finds this tool; `_layersGroup` is what the knob fades.
void UIDisplayTool::setElementSceneController(const Ref<animator::SceneElementController>& controller) {
    _controller = controller;
    _filterGroups.clear();
    _searchElements.clear();
    _displayLayers.clear();
    _systems = _layersGroup = nullptr;
    if (controller) {
        if (const auto filters = controller->getGroup("filter_groups"))
            _filterGroups = filters->children();
        if ((_systems = controller->systemsGroup()))
            _searchElements = _systems->descendants();
        if ((_layersGroup = controller->layersGroup())) {
            _displayLayers = _layersGroup->children();
            layOutTrack(_displayLayers);
        }
    }
    alignOnStage();
}

void UIDisplayTool::setLabelController(const Ref<animator::LabelController>& controller) {
    // The former labels are released here because `coverLabels` speaks only to the current
    // controller, and they would otherwise stay cut off at the tool's edge.
    if (_labels && _labels != controller)
        _labels->setCovered(std::nullopt);
    _labels = controller;
    coverLabels();
}

void UIDisplayTool::coverLabels() {
    const auto view = _labels ? _labels->view() : nullptr;
    if (!view)
        return;
    // The panel stands over the labels' view, and their texts end where it begins.
    _labels->setCovered(stage() && visible() ? std::optional(_background->boundsIn(view.get())) : std::nullopt);
}

void UIDisplayTool::setAlign(const QString& align) {
    // Values other than the two sides are ignored, so the code that tests for "left" can treat
    // everything else as "right".
    if ((align != "left" && align != "right") || align == _align)
        return;
    _align = align;
    alignOnStage();
}

// The chooser and the gender switcher exclude each other: turning one on turns the other off,
// while turning one off leaves the other alone, so both can be off.
void UIDisplayTool::setShowModelChooser(bool show) {
    _showModelChooser = show;
    if (show)
        _showGenderSwitcher = false;
}

void UIDisplayTool::setShowGenderSwitcher(bool show) {
    _showGenderSwitcher = show;
    if (show)
        _showModelChooser = false;
}

// Centres the tool between the tab bar and the bottom bar. With a stage 1080 high, a bottom bar of
// 80 and a top of 60, 940 is free, and a tool 620 high stands at 60 + 160 = 220. A tool taller
// than the free space would get a negative share, so y is held at the top. The callout and the
// labels come last because they read the new position.
void UIDisplayTool::alignOnStage() {
    if (!stage())
        return;
    const auto& native = nativeStage();
    const double bottomBar = ApplicationModule::instance() ? ApplicationModule::instance()->bottomBarHeight() : 0;
    const double top = LumetraTabBar::BOTTOM();
    const double free = std::floor(native.stageHeight() - bottomBar - top);
    setX(_align == "left" ? native.stageWidth() - _background->width() - 20 * s() : 20 * s());
    setY(std::max(top, top + std::floor((free - _background->height()) / 2)));
    layOutCallout();
    coverLabels();
}

// Only the knob moves here; the layers keep their alpha and no notification goes out, unlike in
// `moveKnobBy`.
void UIDisplayTool::resetUI() {
    _knob->setY(KnobTop * s());
}

void UIDisplayTool::resetSlider() {
    _knob->setY(knobTop());
}

// The common path for drag, wheel and arrow keys. The clamp keeps the knob on its track, so the
// alpha derived from it stays within 0 and 1. Listeners hear of the change after the layers have
// it, even when the knob was already at its limit.
void UIDisplayTool::moveKnobBy(double offset) {
    _knob->setY(std::clamp(_knob->y() + offset, knobTop(), knobBottom()));
    applyAlpha();
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_MODIFIED_LPL_MODEL_VISUALIZATION);
}

void UIDisplayTool::applyAlpha() {
    if (!_layersGroup)
        return;
    const double span = knobBottom() - knobTop();
    // The top of the track means opaque and the bottom transparent, in steps of a hundredth. With
    // a travel of 360, a knob 90 below the top gives 1 - 0.25 = 0.75, and one 5 below gives 0.986,
    // rounded to 0.99.
    const double alpha = roundHalfUp((1 - (_knob->y() - knobTop()) / span) * 100) / 100;
    _layersGroup->setAlpha(alpha);
    _groupStates.reset();
}

// Either button opens its panel here, provided no callout is still held. The panel receives its
// data before `openPanel` shows it, and the button is remembered so that closing can release it.
void UIDisplayTool::onPanelButton(IconButton& pressed) {
    if (_callout) {
        // A second panel never opens over the first: the press only takes the button back.
        after(0ms, [this, raw = &pressed] {
            if (!isDisposed())
                raw->setIsSelected(false);
        });
        return;
    }
    if (const auto former = _pressed.lock(); former && former.get() != &pressed)
        former->setIsSelected(false);
    _pressed = ref(&pressed);
    if (&pressed == _searchButton.get()) {
        auto panel = make<UISearchPanel>();
        // The list is handed over by address, so it is the tool's own member and not a copy;
        // rebinding the controller refills that same list.
        panel->setSearchElements(&_searchElements);
        panel->setGroups(_filterGroups);
        panel->layoutCallback = {this, &UIDisplayTool::layOutCallout};
        panel->setGroupStates(_groupStates);
        openPanel(pressed, panel);
    } else {
        auto panel = make<UISettingsPanel>();
        panel->setShowModelChooser(_showModelChooser);
        panel->setShowGenderSwitcher(_showGenderSwitcher);
        panel->setDisplayTool(Weak<IDisplayTool>(this));
        panel->setDisplayLayers(_displayLayers);
        panel->layoutCallback = {this, &UIDisplayTool::layOutCallout};
        openPanel(pressed, panel);
        panel->update();
    }
}

// Shows the panel at the height of at least four slots and hides the knob while it is open.
// `_callout` must be set before `layOutCallout` is called, since that method reads the callout
// from there and returns if it is missing.
void UIDisplayTool::openPanel(IconButton& pressed, Ref<display::DisplayObject> panel) {
    panel->setAlpha(0);
    panel->setHeight((180 + std::max(int(_displayLayers.size()), 4) * Slot + 40) * s());
    // The panel draws its own frame, and stands beside the tool rather than at the button that opened it.
    const auto callout = make<kit::Callout>(panel, pressed, kit::Callout::AnySide);
    callout->addStyleName(kit::Callout::NON_SKINNED_STYLE);
    kit::addPopUp(callout, false);
    callout->validate();
    callout->detachFromOrigin();
    callout->on(kit::Callout::CLOSE, this, &UIDisplayTool::onCalloutClosed);
    _callout = callout;
    TweenUtil::fade(panel, 1, 0.4);
    _knob->setVisible(false);
    layOutCallout();
}

// Does nothing until the callout has both a parent and content, so it may be called at any time,
// as the resize handler and the panels' layout callback do. The corner is computed in global
// coordinates and then converted, because the callout lives under a different parent from the
// tool.
void UIDisplayTool::layOutCallout() {
    const auto callout = _callout.lock();
    if (!callout || !callout->content() || !callout->parent() || !stage())
        return;
    callout->validate();
    const QPointF topLeft = localToGlobal({0, 0});
    const double x =
        _align == "left" ? topLeft.x() - callout->content()->width() : topLeft.x() + _background->width() + 20 * s();
    callout->setPosition(callout->parent()->globalToLocal({x, topLeft.y()}));
}

void UIDisplayTool::onCalloutClosed() {
    if (const auto pressed = std::exchange(_pressed, nullptr).lock())
        pressed->setIsSelected(false);
    // The reference is held for another 100 ms, so a press within that time still counts as made
    // over an open panel and opens nothing. At 150 ms the knob returns, unless a new panel has
    // opened in between and needs it hidden.
    after(100ms, [this] { _callout = nullptr; });
    after(150ms, [this] {
        if (_callout)
            return;
        _knob->setAlpha(0);
        _knob->setVisible(true);
        TweenUtil::fade(_knob, 1, 0.4);
    });
}

// The question goes out as a stage event and the answer comes back through the listener that fills
// `_labelMode`. Callers read the value straight afterwards, so only an answer given during the
// dispatch counts; off the stage it stays empty.
void UIDisplayTool::askLabelMode() {
    // An answer heard before is no answer now.
    _labelMode.reset();
    if (auto* on = stage())
        on->dispatch(INFORM_LABEL_MODE);
}

// Collects what `restore` reads back. Absent things are written as null and not left out: the
// group id without systems, the groups without filter states, and the label mode without an
// answer.
Value UIDisplayTool::stateEntry() {
    askLabelMode();
    auto elements = Value::list();
    for (const auto& element : _searchElements)
        elements.asList()->items.push_back(Value::map({{"id", element->id},
                                                       {"alpha", element->alpha()},
                                                       {"visible", element->visible()},
                                                       {"isSelected", element->isSelected()},
                                                       {"color", element->representativeColor()}}));
    auto labels = Value::map();
    if (_labels)
        for (const auto& [id, opened] : _labels->retriveLabelsVisibility())
            labels.set(id, opened);
    return Value::map(
        {{"elements", elements},
         {"groupId", _systems ? Value(_systems->id) : Value(nullptr)},
         {"groups", _groupStates ? _groupStates->toValue() : Value(nullptr)},
         {"labelController", Value::map({{"isLabelModeOn", _labelMode ? Value(*_labelMode) : Value(nullptr)},
                                         {"isEditMode", _labels && _labels->isEditMode()},
                                         {"labels", labels}})}});
}

QString UIDisplayTool::serializeElementStates() {
    auto models = Value::list();
    for (auto* tool : DISPLAY_TOOLS())
        models.asList()->items.push_back(tool->stateEntry());
    return codec::jsonText(Value::map({{"models", models}}));
}

// The elements come first, because the knob is then placed from the alpha the layers group ends up
// with. This reverses `applyAlpha`: 0.75 on a travel of 360 puts the knob 90 below the top. The
// knob is set directly, so no alpha is written back and no knob notification goes out.
void UIDisplayTool::restore(const Value& entry) {
    askLabelMode();
    applyElementRecords(entry["elements"], _searchElements);
    // The knob follows the layers to where the state leaves them, as though it had faded them there itself.
    if (_layersGroup)
        _knob->setY(knobTop() + (1 - std::clamp(_layersGroup->shownAlpha(), 0.0, 1.0)) * (knobBottom() - knobTop()));
    const auto labelState = entry["labelController"];
    if (_labels) {
        // Starts with every present label closed and then takes over the stored values for known
        // ids. With labels a and b and a stored map of a and x both true, a opens, b closes and x
        // is dropped.
        auto hash = Value::map();
        for (const auto& [id, opened] : _labels->retriveLabelsVisibility())
            hash.set(id, false);
        if (const auto stored = labelState["labels"]; stored.isMap())
            for (const auto& [id, opened] : _labels->retriveLabelsVisibility())
                if (stored.contains(id))
                    hash.set(id, stored[id].toBool());
        _labels->restoreLabelsVisibility(hash);
    }
    // A state that does not say whether its labels were on leaves them as the lesson's labels have just shown them.
    if (const auto stored = labelState["isLabelModeOn"]; stored.isBool() && _labelMode != stored.toBool())
        NotificationCenter::dispatchEvent(_labels, stored.toBool() ? NotificationCenter::LBLEVT___SHOW_LABELS
                                                                   : NotificationCenter::LBLEVT___HIDE_LABELS);
    _groupStates = GroupStates::fromValue(entry["groups"]);
}

void UIDisplayTool::applyElementRecords(const Value& records, const std::vector<Ref<animator::ElementBase>>& elements) {
    for (const auto& record : records.items()) {
        if (!record.isMap())
            continue;
        const QString id = record["id"].toString();
        const auto found = std::ranges::find_if(elements, [&](const auto& element) { return element->id == id; });
        if (found == elements.end())
            continue;
        const auto& element = *found;
        const double alpha = record["alpha"].toNumber();
        // A stored alpha that is no number leaves the element's own; one out of range is held to it.
        if (std::isfinite(alpha))
            element->setAlpha(std::clamp(alpha, 0.0, 1.0));
        element->setVisible(record["visible"].toBool());
        // `select` takes no wanted value, so it is called only where the element's selection
        // differs from the record.
        if (element->isSelected() != record["isSelected"].toBool())
            element->select();
        if (record.contains("color") && std::isfinite(record["color"].toNumber()))
            element->setRepresentativeColor(record["color"].toNumber());
    }
}

// An entry goes to each tool whose systems group has its id, so two tools showing the same model
// both take it. Tools without a systems group are passed over.
void UIDisplayTool::deserializeElementStates(const QString& json) {
    if (json.isEmpty())
        return;
    const auto state = codec::tryParseJson(json.toUtf8());
    for (const auto& entry : state["models"].items())
        for (auto* tool : DISPLAY_TOOLS())
            if (tool->_systems && tool->_systems->id == entry["groupId"].toString())
                tool->restore(entry);
}

// The bus and stage listeners go first, so that no event reaches a tool that is being taken down.
// The tool then leaves the global list, together with any expired references, and is no longer
// saved or restored.
void UIDisplayTool::onDispose() {
    NotificationCenter::bus().offAll(Owner(this));
    if (auto* on = stage())
        on->offAll(Owner(this));
    if (const auto open = _callout.lock())
        open->close();
    clearTrack();
    std::erase_if(static_cast<std::vector<Weak<UIDisplayTool>>&>(tools),
                  [this](const Weak<UIDisplayTool>& tool) { return !tool || tool.get() == this; });
    _textures->dispose();
    Sprite::onDispose();
}

// The breadcrumb trail is made here but stays off the container until an element is selected; the
// tool goes onto it at once.
UIDisplayToolController::UIDisplayToolController(display::Container& container) : _tool(make<UIDisplayTool>()) {
    auto breadcrumbs = make<UIBreadcrumbs>();
    breadcrumbs->setY(LumetraTabBar::HEIGHT() + 20 * uiScale());
    _breadcrumbs = breadcrumbs;
    setViewContainer(&container);
}

void UIDisplayToolController::setViewContainer(display::Container* container) {
    if (container == _container.get())
        return;
    _container = container;
    if (container)
        container->addChildAt(_tool, 0);
    else
        _tool->removeFromParent();
}

const QString& UIDisplayToolController::align() const {
    return _tool->align();
}

void UIDisplayToolController::setAlign(const QString& align) {
    _tool->setAlign(align);
}

display::DisplayObject* UIDisplayToolController::breadcrumbs() const {
    return _breadcrumbs.get();
}

// Listeners on the former controller are dropped before it is replaced. The pair of selection
// listeners is added only if nobody yet listens for ELEMENT_SELECTED, so a controller shared by
// several views has one handler for its breadcrumb. The knob and the trail then start afresh.
void UIDisplayToolController::setElementSceneController(const Ref<animator::SceneElementController>& controller) {
    if (_controller)
        _controller->offAll(Owner(this));
    _controller = controller;
    _tool->setElementSceneController(controller);
    if (controller && !controller->hasListener(animator::ElementEvent::ELEMENT_SELECTED)) {
        controller->on(animator::ElementEvent::ELEMENT_SELECTED, this, &UIDisplayToolController::onSelected);
        controller->on(animator::ElementEvent::ELEMENT_UNSELECTED, this, [this] { _breadcrumbs->removeFromParent(); });
    }
    _tool->resetUI();
    as<UIBreadcrumbs>(_breadcrumbs)->setBreadcrumb(std::nullopt);
}

// Whether the trail was showing is noted before anything changes. An empty selection is reported
// only if it took the trail off the stage, so clearing a selection that showed nothing stays
// silent.
void UIDisplayToolController::onSelected(const Ref<animator::ElementBase>& element) {
    const bool wasShown = _breadcrumbs->stage() != nullptr;
    const auto container = _container.lock();
    if (element && _controller) {
        if (!_breadcrumbs->parent() && container)
            container->addChild(_breadcrumbs);
        as<UIBreadcrumbs>(_breadcrumbs)->setBreadcrumb(_controller->getBreadcrumb(element));
    } else {
        _breadcrumbs->removeFromParent();
    }
    if (element || (wasShown && !_breadcrumbs->stage()))
        NotificationCenter::dispatchEvent(this, NotificationCenter::ON_MODIFIED_LPL_MODEL_VISUALIZATION, element);
}

void UIDisplayToolController::setLabelController(const Ref<animator::LabelController>& controller) {
    _tool->setLabelController(controller);
}

void UIDisplayToolController::setShowModelChooser(bool show) {
    _tool->setShowModelChooser(show);
}

void UIDisplayToolController::setShowGenderSwitcher(bool show) {
    _tool->setShowGenderSwitcher(show);
}

void UIDisplayToolController::onDispose() {
    if (_controller)
        _controller->offAll(Owner(this));
    _breadcrumbs->removeFromParent();
    _breadcrumbs->dispose();
    _tool->removeFromParent();
    _tool->dispose();
    Object::onDispose();
}

} // namespace lm::player
