/*
 * Builds the login form as one column of rows at fixed design heights and keeps it centred on the
 * stage. The constructor creates the parts once; later changes of text, focus or network state
 * only adjust the button and the rows' opacity. A resize of the stage invalidates the layout, and
 * the next draw measures the column and places it anew.
 */
#include "screens/login/login_view.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/text_button.h"
#include "controls/text/font_awesome.h"
#include "foundation/globals/globals.h"
#include "platform/display/stage.h"
#include "platform/display/text/text_field.h"
#include "platform/runtime/desktop.h"
#include "screens/login/links.h"
#include "screens/pages/page_parts.h"
#include "services/lang/term.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {
namespace {

constexpr double RestingAlpha = 0.5;
constexpr double IconSize = 48;
constexpr double RowHeight = 76;

// Both states of the check get the same area under their icon, so they take the same room. An icon
// of size 48, inset by 2, ends at 50, within the 56 by 52.
Ref<display::DisplayObject> tickBox(const QString& iconId) {
    const auto box = make<display::Sprite>();
    box->addChild(makeHitArea(px(56), px(52)));
    box->addChild(FontAwesome::icon(iconId, px(IconSize), palette::White))->setPosition(px(2), px(2));
    return box;
}

} // namespace

LoginView::LoginView() : _inputWidth(px(700)) {
    const auto logo = addChild(make<display::Image>(Textures::named("lumetras-logo")));
    // One factor for both axes keeps the logo's proportions: at an input width of 700, a logo 350
    // wide is scaled by 2.
    logo->setScale(_inputWidth / logo->width());

    // Tab follows the order of the children.
    _inputUser = addInput("fa-user", 0, term("USER_EMAIL"), 300);
    _inputPassword = addInput("fa-lock", 4, term("PASSWORD"), 400);
    _inputPassword->textEditor().setDisplayAsPassword(true);
    addRememberCheck();
    addEnterButton();
    addForgotLink();
    // Comes last, because it reads both inputs and sets the button, which must exist by then.
    updateEnterButton();
}

void LoginView::setEnableAutoCheck(bool enable) {
    _autoCheck = enable;
    updateEnterButton();
}

// The opacity belongs to the row, not to the control, so an icon and a line added to it later
// brighten and dim along with the control.
Ref<display::Sprite> LoginView::addRow(const Ref<kit::Control>& control, double designY) {
    const auto row = addChild(make<display::Sprite>());
    row->setY(px(designY));
    row->setAlpha(RestingAlpha);
    row->addChild(control)->addStyleName("login");
    // The row holds the control and the control holds this handler, so a strong reference to the
    // row would keep both alive in a cycle.
    control->on(FOCUS_IN, row, [row = row.get()] { row->setAlpha(1); });
    control->on(FOCUS_OUT, row, [row = row.get()] { row->setAlpha(RestingAlpha); });
    return row;
}

Ref<LMInput> LoginView::addInput(const QString& iconId, double iconX, const QString& prompt, double designY) {
    const auto input = make<LMInput>(Unset, palette::White, false, false);
    input->setPrompt(prompt);
    input->setSpeech(prompt);
    input->setX(px(50));
    // What the icon's column leaves over: in design units, 700 - 50 = 650.
    input->setSize(_inputWidth - input->x(), px(RowHeight));
    input->on(CHANGE, this, &LoginView::updateEnterButton);

    const auto row = addRow(input, designY);
    const auto icon = row->addChild(FontAwesome::icon(iconId, px(IconSize), palette::White));
    // Centres the icon by its real height; one 48 high in the row of 76 starts at 14.
    icon->setPosition(px(iconX), roundHalfUp((px(RowHeight) - icon->height()) / 2));
    row->addChild(make<display::Quad>(_inputWidth, px(2), palette::White))->setY(px(RowHeight));
    return input;
}

void LoginView::addRememberCheck() {
    _checkRemember = make<LMCheck>();
    _checkRemember->editIcons() = {.normal = tickBox("fa-square-o"), .selected = tickBox("fa-check-square-o")};
    _checkRemember->setLabel(term("SAVE_LOGIN_AND_PASSWORD"));
    _checkRemember->setGap(px(10));
    _checkRemember->setUseHandCursor(true);
    addRow(_checkRemember, 500);
    // Moves the check within its row, which itself starts at 500, so it stands at 520 in design
    // units.
    _checkRemember->setY(px(20));
}

void LoginView::addEnterButton() {
    _btnEnter = addChild(makeFormButton(palette::Amber, palette::Ink));
    _btnEnter->setLabel(term("ENTER").toUpper());
    _btnEnter->setY(px(700));
    _btnEnter->setSize(_inputWidth + px(10), px(100));
}

void LoginView::addForgotLink() {
    _forgotLink =
        addChild(make<TextButton>(term("FORGOT_LOGIN"), true, palette::White, palette::White, palette::White));
    _forgotLink->setY(px(900));
    _forgotLink->setAlpha(RestingAlpha);
    _forgotLink->setIsFocusEnabled(false);
    // Without a site there is no page to open. The hidden link's position still counts in the
    // height that draw reports.
    _forgotLink->setVisible(!Links::FORGOT_LOGIN->isEmpty());
    // Shared by both ways of leaving the link, so that dragging off it does not leave it bright.
    const Callback<> rest{this, [this] { _forgotLink->setAlpha(RestingAlpha); }};
    _forgotLink->touchHandler()
        .onHover({this, [this] { _forgotLink->setAlpha(1); }})
        .onOut(rest)
        .onDragOut(rest)
        .onTap([] { runtime::desktop().openUrl(Links::FORGOT_LOGIN, {}); });
}

void LoginView::updateEnterButton() {
    // With the automatic check off, empty inputs are no obstacle, which is what lets an offline
    // user go on without a login. With it on, a name without a password keeps the button disabled.
    _btnEnter->setIsEnabled(!_autoCheck || (!_inputUser->text().isEmpty() && !_inputPassword->text().isEmpty()));
}

void LoginView::initialize() {
    Control::initialize();
    // Waits until here because the constructor runs before the view is on a stage.
    stage()->on(display::Stage::RESIZE, this, [this] { invalidate(kit::Invalid::Layout); });
}

void LoginView::draw() {
    const QSizeF link = kit::measure(_forgotLink.get());
    _forgotLink->setX(roundHalfUp((_inputWidth - link.width()) / 2));
    // Must precede the use of actualSize below, which the position is worked out from.
    setMeasuredSize(_inputWidth, _forgotLink->y() + link.height());

    const QSizeF spare = stage()->stageSize() - actualSize();
    // Three quarters of the half puts the column a little above the middle: with 200 by 400 to
    // spare it goes to 100, 150 rather than 100, 200.
    setPosition(roundHalfUp(spare.width() / 2), roundHalfUp(spare.height() / 2 * 0.75));
}

} // namespace lm
