/*
 * Builds the controls of the bar once it is on the stage, arranges them in one row or two by the
 * stage width, and glides the bar between three resting heights: below the stage, shown, and
 * raised to reveal the slides panel. `_isHidden` and `_showingSlidesPanel` say which of these
 * applies; the methods that start a move set them first, so a resize can aim a running glide at
 * the right place. Every step of a glide reports the bar's height to the application module, and
 * the caption is placed again when a bar resize is announced. The slides panel comes from a slot,
 * hangs beneath the background as a child of the bar, and drives the slide buttons and the count
 * through its events.
 */
#include "player/bar/player_ui.h"

#include "controls/widgets/ui_layout_group.h"
#include "dialogs/feedback/mini_counter.h"
#include "dialogs/modals/confirm_promise.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "platform/display/sliced_image.h"
#include "platform/display/stage.h"
#include "platform/kit/layout/anchor_layout.h"
#include "player/bar/time_tracker.h"
#include "player/buttons/camera_buttons.h"
#include "player/buttons/player_button.h"
#include "player/buttons/player_speed_control.h"
#include "player/buttons/player_time_display.h"
#include "player/subtitles/subtitles_renderer.h"
#include "services/lang/term.h"
#include "shell/modules/application_module.h"

namespace lm::player {

namespace {

constexpr Rgb Grey = 0xA9A9A9, Orange = 0xF89303, DarkRed = 0x7C2B2A, Red = 0x990000, LineGrey = 0x999999;

double u() {
    return uiScale();
}

// Cuts a design length to whole pixels after scaling: at a scale of 1.5, 25 becomes 37, not 37.5.
double scaled(double design) {
    return std::trunc(design * u());
}

// Only groups with a linear layout are changed. The layout is altered in place, so the group is
// invalidated to make its next validation use the new padding.
void setPadding(kit::LayoutGroup& group, double sides) {
    if (const auto line = as<kit::LinearLayout>(group.layout())) {
        line->setPadding({.right = sides, .left = sides});
        group.invalidate();
    }
}

/// The slides' own pictures come with their library; without it the slide buttons stay hidden and blank.
QString slideIcon(const QString& name) {
    return playerSlots().createSlidesPanel ? name : QString();
}

double groupWidth(const kit::Control& group) {
    return group.actualWidth();
}

} // namespace

// Only stores the options. The controls are built when the bar reaches the stage, because
// `build()` reads the stage's size; until then the members for the controls are empty.
PlayerUI::PlayerUI(bool hasEditButton, Callback<> readyCallback, bool showOnCreationEnd, bool hasOpenButton)
    : _hasEditButton(hasEditButton), _hasOpenButton(hasOpenButton), _showOnCreationEnd(showOnCreationEnd),
      _readyCallback(std::move(readyCallback)), _textures(make<TextureManager>()) {
    setLayout(make<kit::AnchorLayout>());
    once(ADDED_TO_STAGE, this, [this] {
        stage()->on(display::Stage::RESIZE, this, &PlayerUI::resize);
        NotificationCenter::addEventListener(NotificationCenter::ON_BOTTOM_BAR_RESIZE, this, &PlayerUI::placeCaption);
        build();
        // Runs after `build()`, so the receiver finds every control in place. Taking the callback
        // out of the member first means it cannot run twice, and what it captured is released
        // afterwards.
        std::exchange(_readyCallback, nullptr)();
    });
}

// The bar's y at which the whole background is in view: 920 for a background 80 high on a stage of
// 1000. Two rows make the background taller and so the resting place higher.
double PlayerUI::shownY() const {
    return stage()->stageHeight() - (_background ? _background->height() : scaled(BarHeight));
}

// Higher than the shown place by a fixed room, which the panel below the background then fills.
double PlayerUI::slidesY() const {
    return shownY() - scaled(SlidesRoom);
}

// Half the time tracker sticks out above the bar's top edge, so the bar goes that much below the
// stage. With a tracker 31 high and a stage of 1000, the bar rests at 1016 and the tracker's top
// lies at 1000, just out of view.
double PlayerUI::hiddenY() const {
    return stage()->stageHeight() + roundHalfUp(_timeTracker->height() / 2);
}

// The button is first a child of the bar and validated there, and only then moves into the group,
// so the group receives a button that has already been built.
Ref<PlayerButton> PlayerUI::addButton(UILayoutGroup& group, bool isToggle, const QString& up, const QString& down,
                                      const QString& hover, const QString& selectedUp, const QString& selectedDown,
                                      const QString& selectedHover) {
    auto button = addChild(make<PlayerButton>(isToggle, up, down, hover, selectedUp, selectedDown, selectedHover));
    button->setMinTouchSize(50, 50);
    button->validate();
    group.addChild(button);
    return button;
}

Ref<display::Quad> PlayerUI::addSeparator(UILayoutGroup& group) {
    return group.addChild(TextureManager::getColorImage(scaled(2), scaled(40), LineGrey));
}

// The order of adding is the order of depth: the background comes before the groups, so that they
// lie on top of it. `resize()` comes last because it measures the finished groups.
void PlayerUI::build() {
    const double w = stage()->stageWidth();
    // The shadow shows only for still scenes, which have no tracker to mark the bar's top edge.
    _shadow = addChild(_textures->getScale3Image("subtitleTimelineBackground", 4 * u(), 12 * u()));
    _shadow->setSize(w, _shadow->height());
    _shadow->setY(std::floor(-6 * u()));
    _background = addChild(TextureManager::getColorImage(scaled(100), scaled(100), 0xFFFFFF));
    _timeTracker = addChild(make<TimeTracker>());
    _timeTracker->setWidth(w);
    _timeTracker->validate();
    // Centres the tracker on the bar's top edge. The `validate()` before it is needed for the
    // height to be known; `hiddenY()` relies on this same offset.
    _timeTracker->setY(-roundHalfUp(_timeTracker->height() / 2));
    _caption = make<SubtitlesRenderer>();
    // Index 0 puts the caption behind the shadow and the background, so the bar covers it where
    // they overlap.
    addChildAt(_caption, 0);

    const auto group = [this](double paddingLeft, double paddingRight) {
        return addChild(make<UILayoutGroup>(kit::Direction::Horizontal, scaled(Gap), paddingLeft, paddingRight));
    };

    // The slide-show group.
    _slideGroup = group(scaled(Margin), scaled(Margin));
    _btnSlides = addButton(*_slideGroup, true, slideIcon("slides_panel/slides"), slideIcon("slides_panel/slides"),
                           slideIcon("slides_panel/slides"), slideIcon("slides_panel/slides"),
                           slideIcon("slides_panel/slides"), slideIcon("slides_panel/slides"));
    _btnSlides->setColorDefault(Grey);
    _btnSlides->setColorDown(Orange);
    _btnSlides->setColorHover(Orange);
    _btnSlides->setSelectedColor(Orange);
    _btnSlides->setSelectedColorDown(DarkRed);
    _btnSlides->setSelectedColorHover(DarkRed);
    _counter = _btnSlides->addChild(make<MiniCounter>());
    // On the icon's top right corner, which it covers, so that the frame does not cut the count.
    const QRectF icon = _btnSlides->currentIcon()->boundsIn(_btnSlides.get());
    _counter->setPosition(std::round(icon.right() - 4 * u()), std::round(icon.top() + 2 * u()));
    _counter->setLabelColor(Grey);
    _counter->setCounter(0);
    _btnSlides->stateChangeCallback = {this, [this](kit::ButtonState state) { followSlidesButton(int(state)); }};
    addSeparator(*_slideGroup);
    const auto slideButton = [this](const QString& icon) {
        auto button = addButton(*_slideGroup, false, icon, icon, icon);
        button->setColorDefault(Grey);
        button->setColorDown(Orange);
        button->setColorHover(Orange);
        // Takes no room in the row until someone includes it, so at first the group is laid out
        // around the slides button and its separator.
        button->setIncludeInLayout(false);
        return button;
    };
    _btnPlaySlides = slideButton(slideIcon("slides_panel/start-slide-show"));
    _btnAddSlide = slideButton(slideIcon("slides_panel/add-slide"));
    _btnSlideAddText = slideButton(slideIcon("slides_panel/text"));
    _btnMoveSlides = addButton(*_slideGroup, true, slideIcon("slides_panel/move-slides"), slideIcon("ok-down"),
                               slideIcon("slides_panel/move-slides"), slideIcon("ok-down"), slideIcon("ok-down"),
                               slideIcon("ok-down"));
    _btnMoveSlides->setColorDefault(Grey);
    _btnMoveSlides->setColorHover(Orange);
    _btnMoveSlides->setScaleDownIcon(0.6);
    _btnMoveSlides->setScaleSelectedIcon(0.6);
    _btnMoveSlides->setScaleSelectedDownIcon(0.6);
    _btnMoveSlides->setScaleSelectedHoverIcon(0.6);
    _btnMoveSlides->setIncludeInLayout(false);
    _btnSlideRefresh = slideButton("lpl-player-refresh-slide");
    // Stays off until the panel reports an unsaved change of the slide; see `onSlideGotDirty()`.
    _btnSlideRefresh->setIsEnabled(false);
    // The slide buttons outlive the panel, which exists only from `openSlidesPanel()` until it is
    // disposed of, so each handler checks for it.
    _btnAddSlide->on(kit::Button::TRIGGERED, this, [this] {
        if (_slidesPanel)
            _slidesPanel->createSlide();
    });
    _btnSlideAddText->on(kit::Button::TRIGGERED, this, [this] {
        if (_slidesPanel)
            _slidesPanel->openHTMLTextPanel();
    });
    _btnSlideRefresh->on(kit::Button::TRIGGERED, this, [this] {
        if (_slidesPanel)
            _slidesPanel->updateCurrentSlide();
    });
    // Inverts the mode read from the panel, not the button's own selected state, so the panel
    // stays the one place that knows whether ordering is on.
    _btnMoveSlides->on(kit::Button::TRIGGERED, this, [this] {
        if (_slidesPanel)
            _slidesPanel->setEnableSlidesOrderingModus(!_slidesPanel->enableSlidesOrderingModus());
    });
    if (!playerSlots().createSlidesPanel) {
        // Without the slides there is nothing for this group to offer.
        _btnSlides->setIncludeInLayout(false);
        _slideGroup->setIncludeInLayout(false);
    }
    _slideGroup->setAnchors({.top = scaled(Top), .left = scaled(Margin)});

    // The right group, with the camera controls.
    _rightGroup = group(scaled(Margin), scaled(Margin));
    _cameraGroup = _rightGroup->addChild(make<UILayoutGroup>(kit::Direction::Horizontal, scaled(Gap)));
    _btnCameraReset = addButton(*_cameraGroup, false, "lpl-player-camera-reset-up", "lpl-player-camera-reset-hover",
                                "lpl-player-camera-reset-hover");
    _btnZoomOut = addButton(*_cameraGroup, false, "lpl-player-zoom-out-up", "lpl-player-zoom-out-down",
                            "lpl-player-zoom-out-down");
    _btnZoomIn =
        addButton(*_cameraGroup, false, "lpl-player-zoom-in-up", "lpl-player-zoom-in-down", "lpl-player-zoom-in-down");
    const auto selectedOnly = [this](UILayoutGroup& target, const QString& name) {
        const QString up = "lpl-player-" + name + "-up", selected = "lpl-player-" + name + "-selected";
        return addButton(target, true, up, selected, selected, selected, selected, selected);
    };
    _btnCameraMove = selectedOnly(*_cameraGroup, "camera-move");
    _btnCameraRotate = selectedOnly(*_cameraGroup, "camera-rotate");
    // Belongs to the right group itself and not to the camera group, so it stays in the row when
    // the camera group is taken out.
    _btnCameraLock = addButton(*_rightGroup, true, "lpl-player-camera-locked-up", "lpl-player-camera-locked-hover",
                               "lpl-player-camera-locked-hover", "lpl-player-camera-locked-hover",
                               "lpl-player-camera-locked-hover", "lpl-player-camera-locked-hover");
    _cameraSeparator = addSeparator(*_rightGroup);
    // Four pictures serve six states: the down picture is used again for selected and pressed, the
    // selected one again for selected and hovered.
    const auto sixIcons = [this](const QString& name) {
        const QString base = "lpl-player-" + name;
        return addButton(*_rightGroup, true, base + "-up", base + "-down", base + "-hover", base + "-selected",
                         base + "-down", base + "-selected");
    };
    _btnSubtitles = sixIcons("subtitle");
    _btnLabels = sixIcons("label");
    _btnAddLabels =
        addButton(*_rightGroup, true, "lpl-player-addlabel-up", "lpl-player-addlabel-down", "lpl-player-addlabel-hover",
                  "lpl-player-addlabel-down", "lpl-player-addlabel-down", "lpl-player-addlabel-down");
    _btnAddLabels->setIncludeInLayout(false);
    _separatorEdit = _rightGroup->addChild(make<ItemSeparator>(scaled(2), scaled(40)));
    _btnEdit =
        addChild(make<PlayerButton>(false, "lpl-player-edit-up", "lpl-player-edit-hover", "lpl-player-edit-hover"));
    _btnOpen =
        addChild(make<PlayerButton>(false, "lpl-player-open-up", "lpl-player-open-hover", "lpl-player-open-hover"));
    // Both buttons are made whether wanted or not, so other methods can use them without a check.
    // They join the right group and its layout only when the options below ask for them.
    for (const auto& button : {_btnEdit, _btnOpen}) {
        button->setMinTouchSize(50, 50);
        button->validate();
        button->setIncludeInLayout(false);
    }
    if (_hasEditButton) {
        _rightGroup->addChild(_btnEdit);
        _btnEdit->setIncludeInLayout(true);
    }
    if (_hasOpenButton) {
        addSeparator(*_rightGroup);
        _rightGroup->addChild(_btnOpen);
        _btnOpen->setIncludeInLayout(true);
    }
    _rightGroup->setAnchors({.top = scaled(Top), .right = scaled(Margin)});

    // The playback group. The time display and the speed control reach the stage first, so that they build their parts.
    _playbackGroup = group(0, scaled(Margin));
    _btnLoop = selectedOnly(*_playbackGroup, "loop");
    _btnPlay = addButton(*_playbackGroup, true, "lpl-player-play-up", "lpl-player-play-down", "lpl-player-play-down",
                         "lpl-player-pause-up", "lpl-player-pause-down", "lpl-player-pause-down");
    _timeDisplay = make<PlayerTimeDisplay>();
    // A lesson is stepped frame by frame, so the bar shows the milliseconds too.
    _timeDisplay->setShowMilliseconds(true);
    addChild(_timeDisplay);
    _speedController = addChild(make<PlayerSpeedControl>());
    _btnBackward = addButton(*_playbackGroup, false, "lpl-player-backward-up", "lpl-player-backward-down",
                             "lpl-player-backward-down");
    _btnForward = addButton(*_playbackGroup, false, "lpl-player-forward-up", "lpl-player-forward-down",
                            "lpl-player-forward-down");
    // The group holds loop at 0 and play at 1, so index 2 puts the time between play and the
    // backward button. Adding a button before play would need another index here.
    _playbackGroup->addChildAt(_timeDisplay, 2);
    _playbackGroup->addChild(_speedController);
    // Anchored to the slide group rather than to the bar, so the playback controls move along when
    // the slide buttons change that group's width.
    _playbackGroup->setAnchors({.top = scaled(Top), .left = {scaled(Margin), _slideGroup}});

    _cameraButtons = make<CCameraButtons>();
    _cameraButtons->setBtnCameraLock(_btnCameraLock);
    _cameraButtons->setBtnCameraMove(_btnCameraMove);
    _cameraButtons->setBtnCameraRotate(_btnCameraRotate);
    _cameraButtons->setBtnCameraReset(_btnCameraReset);
    _cameraButtons->setBtnZoomIn(_btnZoomIn);
    _cameraButtons->setBtnZoomOut(_btnZoomOut);
    // Comes after all six buttons have been handed over, so the refresh can reach each of them.
    _cameraButtons->refreshButtonsState();
    _cameraButtons->setLockedCameraControls(false);

    // The groups were added after the tracker; bringing it to the front again keeps it above them
    // along the top edge.
    setChildIndex(_timeTracker, numChildren() - 1);
    setY(hiddenY());
    resize();
    if (_showOnCreationEnd)
        toggleState();
}

// Widths come first, then validation, then the choice of arrangement, then the resting place. Each
// step reads what the one before it has settled, so the order must stay.
void PlayerUI::resize() {
    // Without a background nothing has been built yet, and there is nothing to size.
    if (!_background)
        return;
    const double w = nativeStage().stageWidth(), h = nativeStage().stageHeight();
    setWidth(w);
    _shadow->setWidth(w);
    _background->setWidth(w);
    _timeTracker->setWidth(w);
    // Brings the groups' measured widths up to date before they are compared with the stage below.
    validate();
    // Groups 500 and 400 wide with margins of 20 need 940, so a stage 900 wide gets two rows and
    // one 1000 wide keeps one.
    const bool isNarrow = w < groupWidth(*_playbackGroup) + groupWidth(*_rightGroup) + 2 * scaled(Margin);
    // Two rows are used only while the playback controls are in the layout. A bar that is already
    // side by side and has room is left alone; only a centred one is changed back.
    if (isNarrow && _playbackGroup->includeInLayout())
        arrangeCentred();
    else if (_isCentred)
        arrangeSideBySide();
    setHeight(_background->height());
    // Read after the arrangement, since `shownY()` and `slidesY()` depend on the background's
    // height. Hidden takes precedence over the open panel.
    const double place = _isHidden ? hiddenY() : _showingSlidesPanel ? slidesY() : shownY();
    // A move under way goes on to where the bar belongs in the new size, not to where it belonged in the old one.
    if (!_glide.redirect(x(), place))
        setY(place);
    if (const auto module = ApplicationModule::instance())
        module->setBottomBarHeight(h - y());
    placeBlocker();
}

// Puts the playback controls in an upper row and the right group below it, both centred, and lets
// the background grow to hold them.
void PlayerUI::arrangeCentred() {
    _isCentred = true;
    setPadding(*_rightGroup, 0);
    _playbackGroup->setAnchors({.top = scaled(Top), .horizontalCenter = 0});
    _rightGroup->setAnchors({.top = {scaled(40), _playbackGroup}, .horizontalCenter = 0});
    _slideGroup->setAnchors({.top = scaled(Top), .left = scaled(Margin)});
    // Drops the height fixed by an earlier `resize()`, so that the validation measures the two
    // rows freely. `resize()` fixes it again afterwards.
    setHeight(Unset);
    validate();
    // The lower row decides the height: a right group at y 100, 50 high, with a margin of 20 gives
    // a background of 170.
    _background->setHeight(_rightGroup->y() + _rightGroup->actualHeight() + scaled(Margin));
    _caption->setX(std::floor((stage()->stageWidth() - _caption->width()) / 2));
    if (!_divisionLine)
        _divisionLine = addChild(TextureManager::getColorImage(scaled(100), scaled(2), LineGrey));
    // The line reaches 30 design units past the wider group on both sides: at scale 1, a group 500
    // wide gets a line of 560 that starts 30 to its left. Its y lies halfway in the gap of 40
    // between the rows.
    _divisionLine->setWidth(std::max(groupWidth(*_playbackGroup), groupWidth(*_rightGroup)) + scaled(60));
    _divisionLine->setX(std::min(_playbackGroup->x(), _rightGroup->x()) - scaled(30));
    _divisionLine->setY(_rightGroup->y() - scaled(20));
    _divisionLine->setVisible(true);
    placePanel();
}

// Undoes `arrangeCentred()`: the fixed bar height, the side padding and the anchors return. The
// dividing line is only hidden, so it can be used again when the stage narrows.
void PlayerUI::arrangeSideBySide() {
    _isCentred = false;
    _background->setHeight(scaled(BarHeight));
    placeBlocker();
    _slideGroup->setAnchors({.top = scaled(Top), .left = scaled(Margin)});
    _playbackGroup->setAnchors({.top = scaled(Top), .left = {0, _slideGroup}});
    setPadding(*_rightGroup, scaled(Margin));
    _rightGroup->setAnchors({.top = scaled(Top), .right = scaled(Margin)});
    if (_divisionLine)
        _divisionLine->setVisible(false);
    placePanel();
}

// Must follow every change of the background's height, or the panel would overlap the bar or leave
// a gap beneath it.
void PlayerUI::placePanel() {
    if (_slidesPanel)
        _slidesPanel->view().setY(_background->height());
}

// Covers an area as large as the stage that ends at the bar's top edge: 1000 high means a y of
// -1000 in the bar's own coordinates. So the scene is covered while the bar stays within reach.
void PlayerUI::placeBlocker() {
    if (!_blocker)
        return;
    _blocker->setSize(nativeStage().stageWidth(), nativeStage().stageHeight());
    _blocker->setY(-_blocker->height());
}

bool PlayerUI::isMoving() const {
    return _glide.isRunning();
}

// Only y changes. The final position is reported once more before `onComplete` runs, so the module
// already has the settled height when the callback acts on it.
void PlayerUI::moveTo(double targetY, Callback<> onComplete) {
    _glide.to(x(), targetY, MoveSeconds,
              {this,
               [this, onComplete = std::move(onComplete)] {
                   followMove();
                   onComplete();
               }},
              "easeInOut", {this, &PlayerUI::followMove});
}

// Reports how far the bar reaches up from the stage's lower edge, with the room for the panel when
// it is raised: y 700 on a stage of 1000 gives 300.
void PlayerUI::followMove() {
    if (const auto module = ApplicationModule::instance())
        module->setBottomBarHeight(nativeStage().stageHeight() - y());
}

// Brings the bar to its shown place. `start` runs just before the move and `close` once the bar
// has arrived; if the selected slide has unsaved changes the user is asked first, and cancelling
// runs `cancel` alone and leaves the bar where it is.
void PlayerUI::toggleState(Callback<> close, Callback<> cancel, Callback<> start) {
    _startCallback = std::move(start);
    // Slides added, removed or renamed are the lesson's to ask about when it is left; this asks about the slide alone.
    if (_slidesPanel && _slidesPanel->isSelectedSlideDirty()) {
        // Held in a member because the answer comes later and each of the answers either takes it
        // out or drops it.
        _closeCallback = std::move(close);
        Modal::confirm2(term("SLIDE_HAS_CHANGES__SAVE_BEFORE_SWITCH"))
            ->onConfirm({this,
                         [this] {
                             // The panel can be disposed of while the question is open; then there
                             // is nothing to save and the step goes ahead.
                             if (!_slidesPanel)
                                 return showStep(std::exchange(_closeCallback, nullptr));
                             // The bar moves only after the panel reports the slide as updated, so
                             // the save is finished before `close` runs.
                             _slidesPanel->updateCurrentSlide(
                                 {this, [this] { showStep(std::exchange(_closeCallback, nullptr)); }});
                         }})
            .onNotConfirmed({this,
                             [this] {
                                 if (_slidesPanel)
                                     _slidesPanel->setHasDirtySlides(false);
                                 showStep(std::exchange(_closeCallback, nullptr));
                             }})
            .onCancel({this, [this, cancel] {
                           _closeCallback = nullptr;
                           cancel();
                       }});
        return;
    }
    showStep(std::move(close));
}

// Expects questions about unsaved changes to be settled already.
void PlayerUI::showStep(Callback<> close) {
    std::exchange(_startCallback, nullptr)();
    // The start callback may have disposed of the bar, and the code below needs it on the stage.
    if (isDisposed())
        return;
    // The flags count as well as y: a bar that has only just begun to hide or rise may still be at
    // the shown height, and it must be turned back. With both flags clear and y in place, `close`
    // runs at once without a glide.
    if (y() != shownY() || _isHidden || _showingSlidesPanel) {
        _isHidden = false;
        _showingSlidesPanel = false;
        moveTo(shownY(), std::move(close));
        if (_slidesPanel)
            disableRefreshButton();
    } else {
        close();
    }
    _closeCallback = nullptr;
}

// Returns null when no panel can be created. Otherwise it makes the panel on the first call and
// uses it again later, when a negative index keeps the current selection.
Ref<ISlidesPanel> PlayerUI::openSlidesPanel(int slideIndex) {
    if (!playerSlots().createSlidesPanel)
        return nullptr;
    _isHidden = false;
    _showingSlidesPanel = true;
    if (!_slidesPanel) {
        _slidesPanel = playerSlots().createSlidesPanel(slideIndex);
        // Listening starts before the panel is set up and shown, so nothing it reports meanwhile
        // is missed.
        listenToPanel(true);
        _slidesPanel->setResizeToStageWidth(true);
        _slidesPanel->setShowDivisor(true);
        addChild(ref(&_slidesPanel->view()));
        placePanel();
        // The panel was added on top, so the tracker has to be brought to the front once more.
        setChildIndex(_timeTracker, numChildren() - 1);
    } else if (slideIndex >= 0) {
        _slidesPanel->setSelectedIndex(slideIndex);
    }
    moveTo(slidesY(), {});
    // Text needs a selected slide; an index of -1 turns the button off. `onSlidesChange()` keeps
    // this up to date afterwards.
    _btnSlideAddText->setIsEnabled(_slidesPanel->selectedIndex() >= 0);
    // Also needed for a panel that is used again, because `hide()` turns these handlers off.
    _slidesPanel->setEnableDirtyHandlers(true);
    return _slidesPanel;
}

// Needs a panel in the member, so call it before clearing that. Switching off removes all of this
// bar's listeners from the view at once, so an event added below needs no removal of its own.
void PlayerUI::listenToPanel(bool listen) {
    auto& view = _slidesPanel->view();
    if (!listen)
        return view.offAll(Owner(this));
    view.on(ISlidesPanel::ON_SLIDE_GOT_DIRTY, this, &PlayerUI::onSlideGotDirty);
    view.on(ISlidesPanel::ON_UPDATED_SLIDE, this, &PlayerUI::disableRefreshButton);
    view.on(ISlidesPanel::ON_SLIDE_RESET, this, &PlayerUI::disableRefreshButton);
    view.on(ISlidesPanel::CHANGE, this, &PlayerUI::onSlidesChange);
    // A deletion that leaves the selection where it was changes no selection; the panel tells of every deletion as a
    // change of the lesson, once the slide has gone.
    view.on(ISlidesPanel::ON_SLIDE_PANEL_GOT_DIRTY, this, &PlayerUI::countSlides);
    view.on(ISlidesPanel::ON_EDIT_MODE_ON, this, &PlayerUI::editModeOn);
    view.on(ISlidesPanel::ON_EDIT_MODE_OFF, this, &PlayerUI::editModeOff);
}

void PlayerUI::hide(Callback<> callback) {
    // Calls back at once only when the bar rests at the current hidden place. If it is still
    // moving, or the stage has changed since, it glides again and the callback waits for the end.
    if (_isHidden && !isMoving() && y() == hiddenY())
        return callback();
    _isHidden = true;
    _showingSlidesPanel = false;
    moveTo(hiddenY(), std::move(callback));
    if (_slidesPanel)
        _slidesPanel->setEnableDirtyHandlers(false);
}

// The listeners go first and the member is cleared before the view is removed, so nothing called
// during the removal finds the panel through this bar. The local reference keeps it alive until
// then. `toggleState()` then has no panel to ask about and simply lowers the bar.
void PlayerUI::disposeSlidesBuilder() {
    if (!_slidesPanel)
        return;
    listenToPanel(false);
    const auto panel = std::exchange(_slidesPanel, nullptr);
    removeChild(ref(&panel->view()), true);
    _btnSlides->setIsEnabled(false);
    _showingSlidesPanel = false;
    toggleState();
}

// Gives the button back the colours it was built with. Used when the slide was updated or reset,
// when the selection changes and when the bar is lowered from the panel.
void PlayerUI::disableRefreshButton() {
    if (!_btnSlideRefresh)
        return;
    _btnSlideRefresh->setIsEnabled(false);
    _btnSlideRefresh->setColorDefault(Grey);
    _btnSlideRefresh->setColorDown(Orange);
    _btnSlideRefresh->setColorHover(Orange);
}

// Red at rest marks a slide with unsaved changes; `disableRefreshButton()` takes the mark away
// again.
void PlayerUI::onSlideGotDirty() {
    _btnSlideRefresh->setIsEnabled(true);
    _btnSlideRefresh->setColorDefault(Red);
    _btnSlideRefresh->setColorDown(Orange);
    _btnSlideRefresh->setColorHover(Orange);
}

void PlayerUI::onSlidesChange() {
    _btnSlideAddText->setIsEnabled(_slidesPanel && _slidesPanel->selectedIndex() >= 0);
    countSlides();
    disableRefreshButton();
}

// Without a panel or a list the count is 0.
void PlayerUI::countSlides() {
    setNumSlides(_slidesPanel && _slidesPanel->slides() ? int(_slidesPanel->slides()->size()) : 0);
}

// One list for switching off and on, so both treat the same controls. The move button is left out
// because it is the way to leave the mode. Buttons and the speed control share only a display base
// class, hence the casts in the callers.
std::vector<Ref<display::DisplayObject>> PlayerUI::editModeControls() const {
    return {_btnPlaySlides,   _btnAddSlide,    _btnSlideAddText, _btnSlides,   _btnOpen,
            _btnSlideRefresh, _btnLoop,        _btnPlay,         _btnBackward, _btnForward,
            _speedController, _btnCameraReset, _btnZoomOut,      _btnZoomIn,   _btnCameraMove,
            _btnCameraRotate, _btnCameraLock,  _btnSubtitles,    _btnLabels,   _btnAddLabels};
}

// The blocker is made only if there is none, so a repeated event does not stack a second one.
void PlayerUI::editModeOn() {
    if (!_blocker) {
        _blocker = addChild(TextureManager::getColorImage(10, 10, 0xFFFFFF));
        _blocker->setAlpha(0.8);
        // Takes the touches that would otherwise go to the scene behind it.
        _blocker->setTouchable(true);
        placeBlocker();
    }
    for (const auto& control : editModeControls()) {
        if (const auto button = as<PlayerButton>(control))
            button->setIsEnabled(false);
        else if (const auto speed = as<PlayerSpeedControl>(control))
            speed->setIsEnabled(false);
    }
    _btnMoveSlides->setLabel(term("OK").toUpper());
    _counter->setLabelColor(0xE1E1E1);
}

void PlayerUI::editModeOff() {
    // Clearing the member lets the next `editModeOn()` make a new blocker, and `placeBlocker()`
    // does nothing in between.
    if (const auto blocker = std::exchange(_blocker, nullptr))
        removeChild(blocker, true);
    for (const auto& control : editModeControls()) {
        if (const auto button = as<PlayerButton>(control))
            button->setIsEnabled(true);
        else if (const auto speed = as<PlayerSpeedControl>(control))
            speed->setIsEnabled(true);
    }
    _btnMoveSlides->setLabel({});
    _counter->setLabelColor(0xFF0000);
}

// Keeps the count matched to the slides button, whose colours it does not take by itself. Being
// disabled only dims it to 0.4 and leaves its colour; every other state sets the opacity back to
// 1.
void PlayerUI::followSlidesButton(int state) {
    const bool selected = _btnSlides->isSelected();
    switch (kit::ButtonState(state)) {
    case kit::ButtonState::Up:
        _counter->setLabelColor(selected ? Orange : Grey);
        _counter->setAlpha(1);
        break;
    case kit::ButtonState::Hover:
        _counter->setLabelColor(selected ? DarkRed : Orange);
        _counter->setAlpha(1);
        break;
    case kit::ButtonState::Down:
        _counter->setLabelColor(Orange);
        _counter->setAlpha(1);
        break;
    case kit::ButtonState::Disabled: _counter->setAlpha(0.4); break;
    }
}

// Validating first means that the refresh works with current sizes.
void PlayerUI::refreshGroups() {
    for (const auto& group : {_playbackGroup, _rightGroup}) {
        group->validate();
        group->refresh();
    }
}

void PlayerUI::setIncludeCameraControlsSeparatorInLayout(bool include) {
    // Changes only whether the separator is seen, not its `includeInLayout`.
    if (_cameraSeparator)
        _cameraSeparator->setVisible(include);
}

void PlayerUI::setNumSlides(int count) {
    // The negative is cut off before the cast: -1 as unsigned would show 4294967295.
    if (_counter)
        _counter->setCounter(unsigned(std::max(count, 0)));
}

void PlayerUI::placeCaption() {
    // Above whichever bar covers the bottom of the module: this one, or the slide show's while this one is away.
    const auto module = ApplicationModule::instance();
    // The caption is a child of the bar, so the top of the covering bar is converted to this bar's
    // coordinates by taking off `y()`. Stage 1000, own bar 80 high at 920: 1000 - 80 - 920 = 0.
    // With this bar away at 1016 and another 60 high, it is -76, so the caption still sits above
    // that other bar.
    if (module && _caption && stage())
        _caption->setShownY(nativeStage().stageHeight() - module->bottomBarHeight() - y() +
                            SubtitlesRenderer::ShownY * u());
}

void PlayerUI::onDispose() {
    // The notification centre outlives the bar and would go on calling it.
    NotificationCenter::removeEventListener(NotificationCenter::ON_BOTTOM_BAR_RESIZE, this);
    if (const auto blocker = std::exchange(_blocker, nullptr))
        blocker->dispose();
    // Ends a running glide before the parts go, so that none of its steps works on a bar being
    // taken apart.
    _glide.stop();
    if (const auto* on = stage())
        const_cast<display::Stage*>(on)->off(display::Stage::RESIZE, Owner(this));
    if (_slidesPanel) {
        listenToPanel(false);
        const auto panel = std::exchange(_slidesPanel, nullptr);
        removeChild(ref(&panel->view()), true);
    }
    if (_cameraButtons)
        _cameraButtons->destroy();
    // Pending callbacks are dropped without being called, which also releases whatever they
    // captured.
    _closeCallback = _startCallback = nullptr;
    // Comes last because the steps above still use the stage and the children.
    LayoutGroup::onDispose();
}

} // namespace lm::player
