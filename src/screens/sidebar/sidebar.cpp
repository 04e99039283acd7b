/*
 * Shows the column of file and view actions and carries out their presses. The table of
 * descriptions links each item to its event name, picture, place and action; the constructor and
 * setHas() build the bar's buttons from it, and act() looks up the pressed one in it. Save and
 * interaction mode first open a callout through offer(), and the chosen index then goes to a
 * handler. Showing, hiding and leaving the stage all move x through slideTo() or jumpTo(), while
 * _restingX remembers where the sidebar should return to.
 */
#include "screens/sidebar/sidebar.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/toggle_buttons.h"
#include "dialogs/modals/prompts.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "model/events/shell_events.h"
#include "model/monitoring/network_monitor.h"
#include "platform/display/filters.h"
#include "platform/display/stage.h"
#include "platform/kit/base/image_loader.h"
#include "platform/kit/popups/callout.h"
#include "projects/flows/open_commands.h"
#include "projects/pictures/print_screen_handler.h"
#include "projects/project_details.h"
#include "projects/project_handler.h"
#include "screens/menu/interaction_mode.h"
#include "screens/menu/option_list.h"
#include "screens/sidebar/controller_bar.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "shell/modules/application_module.h"
#include "shell/modules/apps_handler.h"
#include "shell/navigation/application_screen.h"
#include "shell/stage/deep_3d_view.h"
#include "theme/textures.h"

namespace lm {

namespace {

void switchBackground() {
    if (auto* view = Deep3DView::instance())
        view->switchBackground();
}

// Larger than any length of the bar, so the item lands behind those already there.
constexpr int AtTheEnd = std::numeric_limits<int>::max();

struct Description {
    const char* event;
    /// Null for the current interaction mode's.
    const char* picture;
    // The key of a term, translated only when the button is made.
    const char* speech;
    /// Where it is inserted.
    int index;
    /// Null for the items that open a callout or raise an event.
    void (*action)();
};

/// In the order of `Sidebar::Item`.
constexpr Description Descriptions[] = {
    {"new", "new", termKey("NEW"), 0, [] { make<CMDOpenTemplatesOrNewProject>()->execute(); }},
    {"open", "open", termKey("OPEN"), 1, [] { make<CMDOpenFileChooser>()->execute(); }},
    {"save", "save", termKey("SAVE"), 2, nullptr},
    {"record", "recorder", termKey("RECORD_ANIMATION"), 4, nullptr},
    {"screenshot", "screenshot", termKey("TAKE_SCREENSHOT"), AtTheEnd, PrintScreenHandler::makeScreenShot},
    {"info", "info", termKey("PROJECT_DETAILS"), AtTheEnd, ProjectDetails::show},
    {"help", "help", termKey("HELP"), AtTheEnd, [] { Modal::alert(Message::NOT_IMPLEMENTED_IN_BETA()); }},
    {"touch", nullptr, termKey("INTERACTION_MODE"), AtTheEnd, nullptr},
    {"bgrswitch", "bgr-switch", termKey("BACKGROUND"), AtTheEnd, switchBackground},
};

// The enum value is the index into the table, so a new item needs its row at the same place in
// both.
const Description& describe(Sidebar::Item item) {
    return Descriptions[static_cast<int>(item)];
}

// The options keep the order of InteractionMode::all(), because chooseInteractionMode() uses the
// chosen index in that same list.
Ref<OptionList> interactionModes() {
    OptionList::Options options;
    for (const auto& mode : InteractionMode::all())
        options.push_back(OptionList::option(mode.label(), Textures::named(mode.upIcon())));
    return make<OptionList>(options);
}

void saveTo(const QString& destination, bool isEditable, bool asNewFile) {
    const auto* module = ApplicationModule::instance();
    // The project is fetched when the user has chosen, not when the prompt opened; if it is gone
    // by then, nothing is saved.
    const auto project = module ? module->projectFile() : nullptr;
    if (!project)
        return;
    // Set before the project is handed to one of the four save calls below. Only the destinations
    // other than LOCAL need a connection.
    project->saveAsEditableProject = isEditable;
    if (destination == PromptAskWhereToSave::LOCAL)
        asNewFile ? ProjectHandler::saveLocalAs(project) : ProjectHandler::saveLocal(project);
    else if (NetworkMonitor::checkOrInformAboutConnection())
        asNewFile ? ProjectHandler::saveAs(project) : ProjectHandler::save(project);
}

/// Takes the index in `Collection::saveOptions`.
void askWhereToSave(int option) {
    const auto& running = moduleCatalog().running;
    // The prompt may answer after this function has returned, so the option is captured by value.
    // Option 1 saves as a new file, any other saves to the existing one.
    const PromptAskWhereToSave::Choice save(Owner::none(), [option](const QString& destination, bool isEditable) {
        saveTo(destination, isEditable, option == 1);
    });
    PromptAskWhereToSave::show(save, running && running->fileTypeId == AppsHandler::PLAYER_ID());
}

} // namespace

// Null also when the registered sidebar is of another class.
Sidebar* Sidebar::instance() {
    return dynamic_cast<Sidebar*>(ISidebar::instance.get().get());
}

Sidebar::Sidebar()
    : _bar(addChild(make<ControllerBar>(ControllerBar::LEFT, false, false))), _handle(addChild(make<kit::Button>())) {
    // A single-module build loads its module without being asked for it.
    const auto& module =
        ApplicationScreen::APP_INFO ? ApplicationScreen::APP_INFO.get() : AppsHandler::MAIN_APP_MODULE();
    // Without a module only the five general items below are added.
    const bool hasProjects = module && module->createsProjects;
    setHas(Item::New, hasProjects && module->fileTypeId != AppsHandler::PLAYER_ID());
    setHas(Item::Open, hasProjects);
    setHas(Item::Save, hasProjects);
    setHas(Item::Record, module && module->createsAnimations);
    for (const Item item : {Item::Screenshot, Item::Info, Item::Help, Item::InteractionMode, Item::BackgroundSwitch})
        setHas(item, true);
    _bar->on(ControllerBarEvent::SELECTED, this, &Sidebar::act);

    _handle->editSkins() = {.normal = makeIcon("sb-dragger-up"), .down = makeIcon("sb-dragger-down")};
    _handle->setSpeech(term("SIDEBAR_HANDLE"));
    // Only a bar that has fully arrived at 0 counts as open. A press in the middle of a slide, at
    // x = -40 for example, therefore shows it.
    _handle->on(kit::Button::TRIGGERED, this, [this] { x() >= 0 ? hide() : show(); });
    setFilter(make<display::DropShadowFilter>(1));
}

void Sidebar::onDispose() {
    // Closing the callout runs deselectAll() on the bar, so this comes before the base class's own
    // disposal.
    if (const auto callout = _callout.lock())
        callout->close();
    Sprite::onDispose();
}

bool Sidebar::has(Item item) const {
    return _bar->indexOfEvent(describe(item).event) >= 0;
}

void Sidebar::setHas(Item item, bool isPresent) {
    // Keeps an item from being added twice, and makes sure that the removal below finds an index
    // other than -1.
    if (has(item) == isPresent)
        return;
    const Description& description = describe(item);
    if (isPresent) {
        // For "new" this gives "sb-new-", completed to "sb-new-up" and "sb-new-down".
        const QString icon =
            QString("sb-%1-").arg(description.picture ? description.picture : InteractionMode::current().picture);
        _bar->addButtonAt(make<ControllerBarItem>(description.event, icon + "up", icon + "down",
                                                  ControllerBarItem::Kind::Momentary, term(description.speech)),
                          description.index);
    } else {
        _bar->removeButton(_bar->itemAt(_bar->indexOfEvent(description.event)));
    }
    layOut();
}

void Sidebar::enableButton(const QString& event, bool isEnabled) {
    if (const auto item = _bar->itemAt(_bar->indexOfEvent(event))) {
        // The state is kept in the item, from which each draw copies it to the tab. An item that
        // setHas() removes and adds again is a new one, and starts enabled.
        item->isEnabled = isEnabled;
        _bar->invalidate(kit::Invalid::State);
    }
}

// Centers the bar on the stage and the handle on the bar, in whole pixels: on a stage 900 high, a
// bar of 500 stands at 200, and a handle of 101 at 199 within it.
void Sidebar::layOut() {
    if (!stage())
        return;
    const QSizeF bar = kit::measure(_bar.get());
    _handle->setPosition(bar.width(), std::floor((bar.height() - kit::measure(_handle.get()).height()) / 2));
    setY(std::floor((stage()->stageHeight() - bar.height()) / 2));
}

double Sidebar::hiddenX() const {
    // The handle stands at the bar's right edge, so with a scale of 1 and a bar 84 wide, x = -94
    // leaves it at -10: slightly cut, but still there to be pressed.
    return -kit::measure(_bar.get()).width() - 10 * uiScale();
}

void Sidebar::show() {
    slideTo(_restingX = 0);
    dispatch(SidebarEvent::OPEN);
}

void Sidebar::hide() {
    slideTo(_restingX = hiddenX());
    dispatch(SidebarEvent::CLOSE);
}

void Sidebar::setHideState() {
    jumpTo(-kit::measure(_bar.get()).width());
}

void Sidebar::removeFromStage() {
    // Goes further by the handle's width, so that the handle disappears too. _restingX is left
    // alone, since backToStage() returns to it, whether the sidebar was open or hidden.
    slideTo(hiddenX() - _handle->width(), {this, [this] { setVisible(false); }});
}

void Sidebar::backToStage() {
    setVisible(true);
    slideTo(_restingX);
}

void Sidebar::slideTo(double x, const Callback<>& onArrival) {
    // The running slide is ended first, or two tweens would set x at the same time.
    disposeAndClear(_slide);
    _slide = TweenUtil::animate(this, "x", toInt(x), 0.4, onArrival);
}

void Sidebar::jumpTo(double x) {
    disposeAndClear(_slide);
    setX(_restingX = x);
}

void Sidebar::act(const ControllerBarEvent& event) {
    // The event is sent on as a new one under the sidebar's own name. False means that a listener
    // prevented the default and takes care of the press itself.
    if (!dispatchEvent(ControllerBarEvent(event.type(), event.action, event.index, event.selectedButton)))
        return;
    if (event.action == "save")
        return offer(Collection::saveOptions(), event, askWhereToSave);
    if (event.action == "touch")
        return offer(interactionModes(), event, {this, &Sidebar::chooseInteractionMode});
    if (event.action == "record")
        dispatch(SidebarEvent::RECORD);
    // "record" passes through here without effect, as its row has no action.
    for (const auto& description : Descriptions)
        if (event.action == description.event && description.action)
            description.action();
}

void Sidebar::offer(const Ref<OptionList>& options, const ControllerBarEvent& press, const Callback<int>& onChoice) {
    const auto callout = kit::Callout::show(options, *press.selectedButton, {kit::Side::Right});
    _callout = callout;
    // The button stays pressed for as long as the callout is open; its CLOSE event releases it,
    // whether or not something was chosen.
    _bar->setDownState(press.index);
    callout->on(kit::Callout::CLOSE, _bar, &ControllerBar::deselectAll);
    // The callout owns this handler, so the reference to it is valid whenever the handler runs. It
    // closes before the choice is acted on, so a prompt opened by the choice does not compete with
    // it.
    options->onChoice({callout, [&open = *callout, onChoice](int index) {
                           open.close();
                           onChoice(index);
                       }});
}

void Sidebar::chooseInteractionMode(int index) {
    const InteractionMode& mode = InteractionMode::all().at(index);
    mode.apply();
    // The item may be absent, in which case the mode still applies and setHas() picks its picture
    // when the item is added.
    const int place = _bar->indexOfEvent("touch");
    if (const auto item = _bar->itemAt(place)) {
        item->setIcons(mode.upIcon(), mode.downIcon());
        _bar->dataProvider()->updateItemAt(place);
    }
}

} // namespace lm
