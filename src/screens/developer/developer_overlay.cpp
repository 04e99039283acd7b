/*
 * Builds a form from the current settings and puts the choices into effect when they are applied.
 * The form is made once the overlay is on the stage, since it needs the stage's size. One table of
 * switches feeds the check boxes, the copying back in apply() and the elements in writeFile().
 * apply() changes the settings in memory, starts a login at the chosen server and then saves the
 * file without waiting for the answer. The overlay slides out on success, on cancel or through the
 * callback of the failure alert, and disposes itself at the end of the slide.
 */
#include "screens/developer/developer_overlay.h"

#include "controls/buttons/small_buttons.h"
#include "controls/text/lm_label.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "foundation/tween/tween_util.h"
#include "model/config/config.h"
#include "model/records/module_info.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/lists/picker_list.h"
#include "platform/kit/navigation/panel.h"
#include "screens/developer/camera_inspector.h"
#include "screens/pages/page_parts.h"
#include "services/lang/term.h"
#include "shell/lumetra.h"
#include "shell/navigation/screen_manager.h"
#include "webapi/current/account_commands.h"
#include "webapi/legacy/session_commands.h"

namespace lm {
namespace {

constexpr double SlideSeconds = 0.4;
constexpr double RowHeight = 70;
constexpr double FooterHeight = 100;

// Ties a check box to an element of the developer file and to the setting itself. The function
// returns a reference, so the same entry serves for reading and for writing.
struct Switch {
    const char* caption;
    const char* element;
    bool& (*value)();
};

// _checks is matched to this table by index. A new entry here gets its row, its copying and its
// element without further code.
constexpr Switch Switches[] = {
    {"Use local Modules:", "useLocalModules", []() -> bool& { return Config::developer().useLocalModules; }},
    {"Refresh Modules:", "refreshModules", []() -> bool& { return Config::developer().refreshModules; }},
    {"Simulate Mobile:", "simulateMobile", []() -> bool& { return session().simulateMobile; }},
    {"Measure downloads:", "checkMeasureDownloadTime",
     []() -> bool& { return Config::developer().measureDownloadTime; }},
    {"Simulate Single App:", "simulateSingleApp", []() -> bool& { return Config::developer().simulateSingleApp; }},
    {"Check for updates:", "checkForUpdates", []() -> bool& { return Config::developer().checkForUpdates; }},
};

QString flagText(bool flag) {
    return flag ? "true" : "false";
}

void logOut() {
    if (Config::USES_NEW_API())
        make<CMDUserLogout>()->execute();
    else
        make<WSCMDLogout>()->execute();
}

/// CANCEL at the left, APPLY at the right.
class Footer final : public kit::Control {
public:
    const Ref<DisplayObject> background = addChild(make<display::Quad>(1, px(FooterHeight), 0x333333));
    const Ref<kit::Button> cancel = addChild(make<SmallRedButton>("CANCEL"));
    const Ref<kit::Button> apply = addChild(make<SmallYellowButton>("APPLY"));

private:
    void draw() override {
        // The footer asks for a height only and takes its width from outside. With px(40) as 40, a
        // width of 1000 and an APPLY button 200 wide, that button lands at 760.
        setMeasuredSize(0, background->height());
        background->setWidth(actualWidth());
        for (const auto& button : {cancel, apply})
            button->setY(roundHalfUp((actualHeight() - kit::measure(button.get()).height()) / 2));
        cancel->setX(px(40));
        apply->setX(actualWidth() - px(40) - apply->width());
    }
};

} // namespace

DeveloperOverlay::DeveloperOverlay() {
    // Listening once keeps a second adding to the stage from building the form again.
    once(ADDED_TO_STAGE, this, &DeveloperOverlay::build);
}

void DeveloperOverlay::build() {
    const auto backdrop = make<display::Quad>(1, 1, 0x000000);
    backdrop->setAlpha(0.8);
    _panel = make<kit::Panel>();
    _panel->setBackgroundSkin(backdrop);
    _panel->header().setTitle("DEVELOPER SETTINGS");
    _panel->setHorizontalScrollPolicy(kit::ScrollPolicy::Off);
    _panel->setFooter(createFooter());
    _rows = addChild(_panel)->content().addChild(make<kit::LayoutGroup>());

    addPickers();
    for (const Switch& entry : Switches)
        _checks.push_back(addCheck(entry.caption, entry.value()));
    // This box is left out of _checks, so apply() ignores it. It acts at once on a change in
    // either direction, and init() does nothing while the window is open.
    addCheck("Inspect Camera:", false)->on(kit::Control::CHANGE, this, &CameraInspector::init);

    layout();
    stage()->on(display::Stage::RESIZE, this, &DeveloperOverlay::layout);
    // Ahead of the pickers and dialogs, so that an Escape meant for them is seen while they are still open.
    nativeStage().on(display::KeyboardEvent::KEY_DOWN, this, &DeveloperOverlay::onKeyDown, {.priority = 1000});
    // Starts one stage height above the top edge: on a stage 800 high, y runs from -800 to 0.
    setY(-stage()->stageHeight());
    _slide = TweenUtil::moveTo(this, 0, 0, SlideSeconds);
}

Ref<kit::Control> DeveloperOverlay::createFooter() {
    const auto footer = make<Footer>();
    onPress(*footer->cancel, {this, &DeveloperOverlay::close});
    onPress(*footer->apply, {this, &DeveloperOverlay::apply});
    return footer;
}

void DeveloperOverlay::addRow(const QString& caption, const Ref<kit::Control>& control) {
    // Each row adds two children, a label and a control, so half their number is the index of the
    // new row. It must be read before the label is added. With px(n) as n, the rows start at 0,
    // 100, 180 and so on: the extra 20 sets the first row apart from the rest.
    const int index = _rows->numChildren() / 2;
    const double top = index * (px(RowHeight) + 10) + (index > 0 ? px(20) : 0);
    const auto label = _rows->addChild(make<LMLabel>(px(40), 0xFFFFFF, false, TextAlign::Right));
    label->setWidth(px(440));
    label->setText(caption);
    _rows->addChild(control)->setX(label->width() + px(20));
    control->setSpeech(caption);
    // Label and control are each centred in the row by their measured height: one 50 high in a row
    // of 70 starts 10 below the row's top.
    for (kit::Control* part : {static_cast<kit::Control*>(label.get()), control.get()})
        part->setY(top + roundHalfUp((px(RowHeight) - kit::measure(part).height()) / 2));
}

Ref<kit::PickerList> DeveloperOverlay::addPicker(const QString& caption, const QStringList& labels,
                                                 qsizetype selected) {
    const auto entries = make<kit::ListCollection>();
    for (const QString& label : labels)
        entries->addItem(make<kit::ListEntry>(label));
    auto picker = make<kit::PickerList>();
    picker->setDataProvider(entries);
    // A lookup that finds nothing passes -1, which becomes the first entry.
    picker->setSelectedIndex(std::max(0, static_cast<int>(selected)));
    picker->setWidth(px(860));
    picker->button().labelRenderer().setTruncates(true);
    picker->list().setMinWidth(px(860));
    addRow(caption, picker);
    return picker;
}

Ref<kit::Check> DeveloperOverlay::addCheck(const QString& caption, bool isOn) {
    auto check = make<kit::Check>();
    check->setIsSelected(isOn);
    addRow(caption, check);
    return check;
}

void DeveloperOverlay::addPickers() {
    QStringList servers, addresses;
    for (const DevServer& server : Config::DEV_SERVICES()) {
        servers << server.label;
        addresses << server.url;
    }
    _pickerAPIURL = addPicker("API URL:", servers, addresses.indexOf(Path::DOMAIN_SERVICES()));

    // "None" takes index 0 in both lists, so an index of the picker can be used directly in
    // _classNames.
    QStringList modules{"None"};
    _classNames = QStringList{""};
    for (const auto& module : moduleCatalog().modules) {
        modules << module->name;
        _classNames << module->className;
    }
    _pickerModule = addPicker("Autoload Module:", modules, _classNames.indexOf(Config::WORKING_MODULE()));
}

void DeveloperOverlay::layout() {
    const auto [width, height] = stage()->stageSize();
    _panel->setSize(width, height);
    // The rows start px(600) left of the middle: with px(n) as n, a stage 1600 wide puts them at
    // 200.
    _rows->setPosition(roundHalfUp(width / 2) - px(600), px(100));
}

void DeveloperOverlay::onKeyDown(const display::KeyboardEvent& event) {
    if (event.key == Key::Escape && !Modal::current() && !_pickerAPIURL->isOpen() && !_pickerModule->isOpen())
        close();
}

void DeveloperOverlay::close() {
    // A login's answer may ask for closing after the user has already cancelled, so a repeated
    // call must do nothing.
    if (std::exchange(_isClosing, true) || isDisposed())
        return;
    // A slide still under way is ended first, or two tweens would move the overlay at once.
    disposeAndClear(_slide);
    _slide = TweenUtil::moveTo(this, 0, -stage()->stageHeight(), SlideSeconds, {this, &DeveloperOverlay::dispose});
}

void DeveloperOverlay::apply() {
    // With no server selected there is nothing to apply, so this returns before any setting is
    // touched.
    if (_pickerAPIURL->selectedIndex() < 0)
        return;
    for (std::size_t i = 0; i < _checks.size(); ++i)
        Switches[i].value() = _checks[i]->isSelected();

    // The index fits because addPickers() listed the servers in this same order.
    const DevServer server = Config::DEV_SERVICES().at(_pickerAPIURL->selectedIndex());
    Config::developer().useSuggestedServices = false;
    // API version, address and session are switched before logInAgain(), so that the login is
    // created with the new server's values in place.
    Config::setApiVersion(server.apiVersion);
    Path::setDomainServices(server.url);
    User::getInstance().deleteSessionID();
    // The new server has no business with a token that another one issued.
    session().apiToken.clear();

    logInAgain();
    writeFile(server);
}

// The answer counts even when the overlay has been closed meanwhile, so the handlers have no owner.
void DeveloperOverlay::logInAgain() {
    // This callback belongs to the overlay, while the ones around it have no owner. The event and
    // the change of screen therefore do not hang on the overlay.
    const Callback<> closeOverlay{this, &DeveloperOverlay::close};
    const Callback<> success{Owner::none(), [closeOverlay] {
                                 closeOverlay();
                                 nativeStage().dispatch(LumetrasEvent::DEVELOPER_SETTINGS_CHANGED);
                             }};
    const Callback<> backToLogin{Owner::none(), [closeOverlay] {
                                     logOut();
                                     closeOverlay();
                                     ScreenManager::getInstance().setScreen(ScreenData::LOGIN());
                                 }};
    const ErrorHandler failure{Owner::none(), [backToLogin] {
                                   Modal::alert("Por favor, fazer login para aplicar as configurações.", backToLogin);
                               }};

    // The credentials come from the configuration, not from the user who was logged in before.
    const auto [login, password, isEncrypted] = Config::getDevCredentials();
    if (Config::USES_NEW_API())
        make<CMDUserLogin>(login, password, success, failure, isEncrypted)->execute();
    else
        make<WSCMDLogin>(login, password, success, failure, isEncrypted)->execute();
}

// Records the choice in the settings' XML and saves it. The switches are read from the live
// settings, so apply() must have copied the check boxes into them before this runs.
void DeveloperOverlay::writeFile(const DevServer& chosen) const {
    const codec::XmlElement root = Config::DEVELOPER_SETTINGS();
    // Every server of the services is rewritten, which also takes the flag away from the former
    // default.
    for (const auto& server : root.select("services//server"))
        server.setAttribute("isDefault", flagText(server == chosen.element));
    for (const auto& server : root.select("login//server"))
        server.setAttribute("isDefault", "false");
    root.child("services").setAttribute("useServerSuggestedService", "false");

    for (const Switch& entry : Switches)
        root.ensureChild(entry.element).setText(flagText(entry.value()));
    root.ensureChild("catchGlobalErrors").setText(flagText(Config::CATCH_GLOBAL_ERRORS()));

    const auto workingModule = root.ensureChild("workingModule");
    // Index 0 writes the empty name of "None" with active "false"; index 3 writes the third
    // module's class name with "true". An index outside the list gives an empty name instead of
    // failing.
    workingModule.setText(_classNames.value(_pickerModule->selectedIndex()));
    workingModule.setAttribute("active", flagText(_pickerModule->selectedIndex() > 0));

    if (!Config::developer().save())
        Modal::alert(term("DEVELOPER_FILE_NOT_WRITTEN"));
}

} // namespace lm
