/*
 * Builds a log console on the stage and feeds it from log events. The first getInstance() call
 * creates the sprite and adds it to the stage, which triggers buildBar() and then the registration
 * of the stage listeners. A log event reaches show(), which stores the message, raises a count and
 * appends HTML to the view of its level. _levelButtons, _panels and _countLogs are parallel lists
 * indexed by level and must grow together. The click handlers switch views through _panel and
 * _actualLevel, while expandOrCollapse() rewrites a view's HTML from the sub-logs kept in
 * _messages.
 */
#include "nembrel/application/log/app_logger.h"

#include "nembrel/fonts.h"
#include "nembrel/stage.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/text/styled_text.h"
#include "platform/runtime/device.h"

namespace lm::nembrel {

using display::MouseEvent;
using display::VectorSprite;

namespace {

// Stays null until getInstance() fills it, which is what exists() tests.
Global<Ref<AppLogger>> console;

constexpr double BarHeight = 22;

// Two strokes meet at the tip: pointing right they run (3,5) to (7,10) to (3,16), pointing left
// the x values are swapped.
Ref<VectorSprite> chevron(bool pointsRight, Rgb color) {
    auto shape = make<VectorSprite>();
    Box box(10, BarHeight, 0, 0, 1, 0x000000, 1);
    box.showLines(false);
    box.draw(*shape);
    const auto line = [&](QPointF from, QPointF to) {
        Line stroke(from.x(), from.y(), to.x(), to.y(), 2, color, 1, 5, 0);
        stroke.draw(*shape);
    };
    if (pointsRight) {
        line({3, 5}, {7, 10});
        line({7, 10}, {3, 16});
    } else {
        line({7, 5}, {3, 10});
        line({3, 10}, {7, 16});
    }
    return shape;
}

QStringList plainLines(const QString& text) {
    return text.split('\n');
}

/// The index of the line that holds a position of a plain text.
int lineAt(const QString& text, qsizetype position) {
    return int(text.left(position).count('\n'));
}

/// Where the shown characters of an HTML text reach a count: text outside tags counts one each, an entity one, a
/// line break or a paragraph's end one, other tags nothing.
qsizetype htmlPositionOf(const QString& html, qsizetype shown) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < html.size();) {
        // Tested before a character is consumed, so the result is the offset where the next shown
        // character's markup starts. For "a&amp;b" a count of 1 gives 1, the "&", and a count of 2
        // gives 6, the "b". A count of 0 returns 0, ahead of any leading tags.
        if (count >= shown)
            return i;
        if (html[i] == '<') {
            const qsizetype end = html.indexOf('>', i);
            if (end < 0)
                return html.size();
            const QString tag = html.mid(i, end - i + 1).toLower();
            if (tag.startsWith("<br") || tag == "</p>")
                ++count;
            i = end + 1;
        } else if (html[i] == '&') {
            const qsizetype end = html.indexOf(';', i);
            // An "&" with no ";" after it is taken as a plain character.
            i = end < 0 ? i + 1 : end + 1;
            ++count;
        } else {
            ++i;
            ++count;
        }
    }
    return html.size();
}

} // namespace

MonitorPanel::MonitorPanel()
    : _background(make<VectorSprite>()), _meter(make<FrameMeter>()),
      _memory(
          make<display::TextField>(QString(), display::TextFormat{.font = "Arial", .size = 12, .color = 0xFFFFFF})) {}

void MonitorPanel::construct() {
    VectorSprite::construct();
    Box box(100, 100, 0, 0, 1, 0x000000, 0.8);
    box.showLines(false);
    box.draw(*_background);
    addChild(_background);
    addChild(_meter);
    addChild(_memory);
    _meter->setPosition(10, 10);
    _meter->setPrefix("fps: ");
    _meter->start();
    _memory->setPosition(10, 30);
    // Fills the text at once; the timer below would leave it empty for the first second.
    update();
    every(1s, &MonitorPanel::update);
}

void MonitorPanel::update() {
    // 157286400 bytes, for example, read "memory: 150.0 MB".
    _memory->setText(QString("memory: %1 MB").arg(double(runtime::residentMemory()) / (1024 * 1024), 0, 'f', 1));
}

void MonitorPanel::setBounds(double x, double y, double width, double height) {
    setPosition(x, y);
    // The ground alone is stretched; the two read-outs keep the positions set in construct().
    _background->setSize(width, height);
}

AppLogger& AppLogger::getInstance() {
    if (!*console) {
        // Stored before addChild(), so that code running while the console is being added already
        // finds this instance.
        console = make<AppLogger>();
        frameworkStage().addChild(*console);
    }
    return **console;
}

bool AppLogger::exists() {
    return *console != nullptr;
}

QString AppLogger::styleSheet() {
    return "body{font-family:'Courier New';font-size:11px;color:#ffffff;} a:hover{text-decoration:underline;}";
}

void AppLogger::construct() {
    VectorSprite::construct();
    registerFrameworkFonts();
    // The bar is laid out from the stage's size, so building waits for the stage. Being a one-time
    // listener, it does not build a second bar if the console is removed and added again.
    once(ADDED_TO_STAGE, this, [this] {
        buildBar();
        display::NativeStage& stage = frameworkStage();
        // The width at the time of adding is the reference from which openX() and onResize() work
        // out their offsets.
        _initialWidth = stage.stageWidth();
        stage.on(display::Stage::RESIZE, this, &AppLogger::onResize);
        stage.on(ADDED, this, &AppLogger::keepOnTop);
        // NONE is not among these types, so a message of level 0, which typeOf() maps to NONE,
        // does not reach show() this way.
        for (const auto* type :
             {&ApplicationLogEvent::INFO, &ApplicationLogEvent::ERROR, &ApplicationLogEvent::WARNING,
              &ApplicationLogEvent::DEBUG, &ApplicationLogEvent::FATAL, &ApplicationLogEvent::CUSTOM_LEVEL})
            stage.on(*type, this, &AppLogger::show);
        stage.on(display::KeyboardEvent::KEY_DOWN, this, [this](const display::KeyboardEvent& event) {
            if (event.key == Key::F3)
                setVisible(!visible());
        });
        keepOnTop();
    });
}

void AppLogger::drawBarBackground() {
    // Without clearing, a redraw after a resize would lay one translucent box over another and
    // darken the bar.
    _bar->clearGraphics();
    Box background(frameworkStage().stageWidth(), BarHeight, 0, 0, 1, 0x000000, 0.7);
    background.showLines(false);
    background.draw(*_bar);
}

void AppLogger::buildBar() {
    const display::NativeStage& stage = frameworkStage();
    _bar = addChild(make<AniObject>());
    _bar->setPosition(0, stage.stageHeight() - BarHeight);
    drawBarBackground();
    _closeUp = chevron(true, 0x999999);
    _closeOver = chevron(true, 0xCCCCCC);
    _openUp = chevron(false, 0x999999);
    _openOver = chevron(false, 0xCCCCCC);
    // A child of the console and not of _bar, so it stays in reach when the bar slides away.
    _btnToggleBar = addChild(make<display::SimpleButton>());
    _btnToggleBar->setUpState(_closeUp);
    _btnToggleBar->setOverState(_closeOver);
    _btnToggleBar->setDownState(chevron(true, 0xCCCCCC));
    _btnToggleBar->setHitTestState(chevron(true, 0x000000));
    _btnToggleBar->setPosition(stage.stageWidth() - 10, stage.stageHeight() - BarHeight);
    _btnToggleBar->on(MouseEvent::CLICK, this, &AppLogger::toggleBar);

    _levelContainer = _bar->addChild(make<VectorSprite>());
    const QStringList names{"none", "fatal", "error", "warn", "info", "debug"};
    for (int level = 0; level < names.size(); ++level) {
        auto button = makeButton(names[level]);
        // The "none" button is made but not displayed; it holds index 0 so that a level is also
        // its index in _levelButtons.
        if (level > 0)
            _levelContainer->addChild(button);
        button->on(MouseEvent::CLICK, this, [this, level] { clickLevel(level); });
        _levelButtons.push_back(button);
    }
    _btnMonitor = _levelContainer->addChild(makeButton("monitor"));
    _btnClear = _levelContainer->addChild(makeButton("clear"));
    _btnWrap = _levelContainer->addChild(makeButton("wrap"));
    _btnMonitor->on(MouseEvent::CLICK, this, &AppLogger::clickMonitor);
    _btnClear->on(MouseEvent::CLICK, this, &AppLogger::clickClear);
    _btnWrap->on(MouseEvent::CLICK, this, &AppLogger::clickWrap);

    // One pair of boxes is handed to every view, so both must exist before the first makeView().
    _panelBackground1 = make<Box>(100, 100, 0, 0, 1, 0x000000, 0.8);
    _panelBackground1->showLines(false);
    _panelBackground2 = make<Box>(100, 100, 0, 0, 1, 0x000000, 0);
    _panelBackground2->showLines(false);
    // Six views for the six names above; the lists must have equal lengths from here on.
    for (int level = 0; level < 6; ++level)
        makeView();
    layoutRow();
}

Ref<LevelButton> AppLogger::makeButton(const QString& label) {
    auto button = make<LevelButton>(label);
    button->setFontSize(11);
    button->setFontColor(0xFFFFFF);
    // These cells get the same colour that clickLevel() gives the chosen level's label; the rest
    // of their format is kept.
    for (int state : {1, 2}) {
        TextFormat format = button->cell(state).format();
        format.color = 0xFFCC66;
        button->cell(state).applyFormat(format);
    }
    button->setOnlyText(true);
    return button;
}

// Adds one count and one view, the counterpart of one button pushed by the caller. The view stays
// hidden until its level is clicked.
void AppLogger::makeView() {
    _countLogs.push_back(0);
    auto view = _bar->addChild(make<TextPanel>(100, 100, _panelBackground1, _panelBackground2));
    view->setVisible(false);
    view->setStyleSheet(styleSheet());
    view->setHtmlText("");
    view->getTextfield()->setSelectable(false);
    // The listener is held by the view itself, so a strong reference in it would form a cycle and
    // keep the view alive.
    const Weak<TextPanel> weakView = view;
    view->on(display::ScrollTextField::LINK, this, [this, weakView](const QString& link) {
        if (TextPanel* shown = weakView.get())
            expandOrCollapse(*shown, link);
    });
    const auto& bar = view->getScrollbar();
    bar->once(ADDED_TO_STAGE, this, [bar = Weak<Scrollbar>(bar)] {
        Scrollbar* restyled = bar.get();
        if (!restyled)
            return;
        // Parts are cast before restyling, and one of another type keeps its look.
        for (const auto& part : {restyled->getUpArrow(), restyled->getDownArrow()})
            if (auto arrow = as<ArrowButton>(part)) {
                const auto& cell = arrow->getBackgroundCell();
                cell->setCornerRadius(0);
                cell->setOverBackground(0x666666);
                cell->setEnabledBackground(0x333333);
                cell->setActiveBackground(0x333333);
                cell->setDownBackground(0x333333);
                cell->setEnabledLine(0, 0x666666);
                cell->setOverLine(0, 0x666666);
                cell->setDownLine(0, 0x666666);
                cell->setActiveLine(0, 0x666666);
            }
        if (auto slider = as<XButton>(restyled->getSlider())) {
            slider->setBackgroundColor(0x222222);
            slider->setBackgroundColorOverState(0x111111);
            slider->setBackgroundColorDownState(0x111111);
            slider->setLineColor(0x666666);
            slider->setCornerRadius(0);
        }
        if (auto track = as<XButton>(restyled->getBackground())) {
            track->setBackgroundColor(0x333333);
            track->setLineColor(0x666666);
        }
    });
    _panels.push_back(view);
}

// Places buttons by the width of their texts, so it has to run again whenever a label or the stage
// width changes.
void AppLogger::layoutRow() {
    if (_levelButtons.size() < 2)
        return;
    _levelButtons[0]->setX(10);
    _levelButtons[1]->setX(10);
    for (std::size_t level = 2; level < _levelButtons.size(); ++level) {
        const auto& previous = _levelButtons[level - 1];
        // Each button starts where the previous text ends plus a gap: after a button at 10 with a
        // text 40 wide, the next is at 60. Level 6, the first beyond the six built in, gets a gap
        // of 30 and would be at 80.
        _levelButtons[level]->setX(previous->x() + previous->textWidth() + (level == 6 ? 30 : 10));
    }
    const double width = frameworkStage().stageWidth();
    // Chained from the right edge: on a stage 800 wide with texts 30 wide, "wrap" is at 750 and
    // "clear" at 710, so "wrap" must be placed first.
    _btnWrap->setX(width - _btnWrap->textWidth() - 20);
    _btnClear->setX(_btnWrap->x() - _btnClear->textWidth() - 10);
    _btnMonitor->setX(_btnClear->x() - _btnMonitor->textWidth() - 10);
}

// Coordinates are relative to the bar, so a y of minus the height puts the view's lower edge on
// the bar's top. An object of neither type is left where it is.
void AppLogger::placeView(display::DisplayObject& view) {
    const double width = frameworkStage().stageWidth();
    if (auto* panel = dynamic_cast<TextPanel*>(&view))
        panel->setBounds(0, -*PANEL_HEIGHT, width, *PANEL_HEIGHT);
    else if (auto* monitor = dynamic_cast<MonitorPanel*>(&view))
        monitor->setBounds(0, -*PANEL_HEIGHT, width, *PANEL_HEIGHT);
}

void AppLogger::show(const ApplicationLogEvent& event) {
    const Ref<Message>& message = event.message();
    // Kept because expandOrCollapse() looks up the sub-logs here when an entry is clicked.
    _messages.push_back(message);
    const int level = std::max(0, toInt(message->getLevel()));
    // Fills gaps as well: with six buttons, a message of level 8 adds 6, 7 and 8, so that the
    // index below is valid.
    while (int(_levelButtons.size()) <= level) {
        const int added = int(_levelButtons.size());
        const QString name = added < int(LogDispatcher::LEVELS->size()) ? (*LogDispatcher::LEVELS)[added].toString()
                                                                        : QString::number(added);
        auto button = _levelContainer->addChild(makeButton(name));
        button->on(MouseEvent::CLICK, this, [this, added] { clickLevel(added); });
        _levelButtons.push_back(button);
        // Follows the push of the button, which keeps the three parallel lists the same length.
        makeView();
        layoutRow();
    }
    const auto& button = _levelButtons[level];
    QStringList words = button->label().split(' ');
    bool isCount = false;
    words.last().toInt(&isCount);
    // Drops the old count before the new one is added, so "error 3" becomes "error 4". A label of
    // one word is left whole even if it is a number, as with a level named "7".
    if (isCount && words.size() > 1)
        words.removeLast();
    button->setLabel(words.join(' ') + " " + QString::number(++_countLogs[level]));
    // Draws attention to a level other than the current one; clickLevel() and clickClear() stop
    // the animation.
    if (_panel != _panels[level])
        button->startAnimation();
    layoutRow();
    const auto& view = _panels[level];
    // Appended apart, so that a message costs the same however many came before.
    view->appendHtml("<font face='Courier New' size='11' color='#FFFFFF'>" + message->getMessage() +
                     "</font><br /><br />");
    // Scrolls down to the message just added.
    view->setScrollV(view->maxScrollV());
    view->setStyleSheet(styleSheet());
}

void AppLogger::clickLevel(int level) {
    _actualLevel = level;
    for (int i = 0; i < int(_levelButtons.size()); ++i)
        _levelButtons[i]->setLabelColor(i == level ? 0xFFCC66 : 0xFFFFFF);
    _levelButtons[level]->stopAnimation();
    const auto& view = _panels[level];
    // onResize() places just the current view, so another one may still have bounds from an older
    // stage size.
    placeView(*view);
    if (_monitorPanel)
        _monitorPanel->setVisible(false);
    // A second click on the same level hides its view, and a third shows it again. A view hidden
    // by the monitor or by minimizing is still _panel, so one click brings it back.
    if (_panel == view) {
        view->setVisible(!view->visible());
    } else {
        if (_panel)
            _panel->setVisible(false);
        _panel = view;
        view->setVisible(true);
    }
}

void AppLogger::clickMonitor() {
    if (!_monitorPanel) {
        _monitorPanel = _bar->addChild(make<MonitorPanel>());
        // Hidden at first, so that the toggle at the end shows it on the first click.
        _monitorPanel->setVisible(false);
    }
    placeView(*_monitorPanel);
    // _actualLevel starts at 0, which is a valid index because buildBar() has made the buttons
    // before a click can arrive.
    _levelButtons[_actualLevel]->setLabelColor(0xFFFFFF);
    if (_panel)
        _panel->setVisible(false);
    _monitorPanel->setVisible(!_monitorPanel->visible());
}

void AppLogger::clickClear() {
    // Nothing to clear before a level has been opened, or straight after a clear.
    if (!_panel)
        return;
    const auto& button = _levelButtons[_actualLevel];
    button->setLabelColor(0xFFFFFF);
    button->stopAnimation();
    QStringList words = button->label().split(' ');
    bool isCount = false;
    words.last().toInt(&isCount);
    if (isCount && words.size() > 1)
        words.removeLast();
    button->setLabel(words.join(' '));
    // Reset together with the label, so the next message of this level is numbered 1.
    _countLogs[_actualLevel] = 0;
    layoutRow();
    _panel->setVisible(false);
    _panel->setHtmlText("");
    // With no current view, a new message animates this button again, and the next click on the
    // level opens its view anew.
    _panel = nullptr;
}

void AppLogger::clickWrap() {
    if (_panel)
        _panel->setWordWrap(!_panel->wordWrap());
}

double AppLogger::openX() const {
    // When top aligned, the bar shifts by half the change in width: a stage that began at 1000 and
    // is now 1200 wide gives -100.
    return isTopAligned() ? (_initialWidth - frameworkStage().stageWidth()) / 2 : 0;
}

void AppLogger::toggleBar() {
    const display::NativeStage& stage = frameworkStage();
    if (!_isMinimized) {
        _minimizedPosition = _bar->x() + _bar->width();
        // The view is hidden but stays in _panel, so a click on its level after reopening shows it
        // again.
        if (_panel)
            _panel->setVisible(false);
        if (_monitorPanel)
            _monitorPanel->setVisible(false);
        _bar->move(_minimizedPosition, stage.stageHeight() - BarHeight);
        _btnToggleBar->setUpState(_openUp);
        _btnToggleBar->setOverState(_openOver);
        _isMinimized = true;
        // Clicks beside open menus close them; this one does the same for a menu left open.
        MouseEvent click(MouseEvent::CLICK, frameworkStage().mousePosition());
        frameworkStage().dispatchEvent(click);
    } else {
        _bar->move(openX(), stage.stageHeight() - BarHeight);
        _btnToggleBar->setUpState(_closeUp);
        _btnToggleBar->setOverState(_closeOver);
        _isMinimized = false;
    }
}

void AppLogger::onResize() {
    const display::NativeStage& stage = frameworkStage();
    drawBarBackground();
    // A slide still under way would otherwise go on moving the bar away from the position set
    // next.
    _bar->stopMove();
    _bar->setPosition(_isMinimized ? stage.stageWidth() : openX(), stage.stageHeight() - BarHeight);
    // The mirror of openX(): with an initial width of 1000 and a present one of 1200 this is 1100,
    // and the toggle button goes to 1090.
    const double right =
        isTopAligned() ? stage.stageWidth() - (stage.stageWidth() - _initialWidth) / 2 : stage.stageWidth();
    _btnToggleBar->setPosition(right - 10, stage.stageHeight() - BarHeight);
    if (_panel)
        placeView(*_panel);
    if (_monitorPanel)
        placeView(*_monitorPanel);
    layoutRow();
}

void AppLogger::keepOnTop() {
    display::NativeStage& stage = frameworkStage();
    // Child indices below are the stage's own, so they apply only while the console is its direct
    // child.
    if (parent() != &stage || stage.numChildren() == 0)
        return;
    const Ref<display::DisplayObject> top = stage.childAt(stage.numChildren() - 1);
    const auto self = ref(this);
    // With five children and the container at index 4, the console goes to index 3. Comparing with
    // this first avoids a move when the order is already right.
    if (top.get() == topmostContainer.get().get()) {
        const int below = stage.numChildren() - 2;
        if (below >= 0 && stage.childAt(below).get() != this)
            stage.setChildIndex(self, below);
    } else if (top.get() != this) {
        stage.setChildIndex(self, stage.numChildren() - 1);
    }
}

void AppLogger::expandOrCollapse(TextPanel& view, const QString& link) {
    // The link "$logExplainObj_12" gives the id "12" and the tag "[logID:12]", the text
    // valueForm() shows in the entry.
    const QString id = link.section('_', 1);
    const QString tag = "[logID:" + id + "]";
    QString subLog;
    bool isFound = false;
    for (const auto& message : _messages)
        if (message->subMessages && message->subMessages->contains(link)) {
            subLog = message->subMessages->value(link);
            isFound = true;
            break;
        }
    if (!isFound || subLog.isEmpty())
        return;
    const auto field = view.getTextfield();
    // Read before the HTML is replaced and restored afterwards, so that the view does not jump.
    const int scroll = field->scrollV();
    const QString plain = field->plainText();
    QString html = field->htmlText();
    const QString shown = display::StyledText::fromHtml(subLog, field->format(), styleSheet()).text;
    const QStringList subLines = plainLines(shown);
    // entryLine() begins with a line break, so the first entry of a sub-log is subLines[1]; with
    // fewer lines there is nothing to show.
    if (subLines.size() < 2)
        return;
    const qsizetype t = plain.indexOf(tag);
    if (t < 0)
        return;
    const QStringList lines = plainLines(plain);
    const int entryLine = lineAt(plain, t);
    const QString next = entryLine + 1 < lines.size() ? lines[entryLine + 1].trimmed() : QString();
    // No flag records whether an entry is open. The line after it is compared with the sub-log's
    // first entry, trimmed because of the indentation: if they differ the entry is closed and gets
    // expanded, otherwise it is collapsed.
    if (next != subLines[1].trimmed()) {
        const qsizetype inHtml = html.indexOf(tag, t);
        if (inHtml < 0)
            return;
        // 18 is the length of "</a></font></span>", which valueForm() and entryLine() write after
        // the tag. The sub-log thus lands right behind the entry's span, and a change to that
        // markup must change this number.
        html.insert(inHtml + tag.size() + 18, subLog);
    } else {
        const qsizetype tagInHtml = html.indexOf(tag, t);
        if (tagInHtml < 0)
            return;
        const qsizetype startSpan = html.indexOf("</span>", tagInHtml);
        if (startSpan < 0)
            return;
        // 7 is the length of "</span>", so the entry's own line stays and the cut starts behind
        // it.
        const qsizetype cutStart = startSpan + 7;
        const qsizetype e = plain.indexOf(subLines.last(), t);
        if (e < 0)
            return;
        // Tags and entities make offsets in the HTML larger than in the plain text, so the
        // position of the last sub-line is converted before its closing span is searched.
        const qsizetype endSpan = html.indexOf("</span>", htmlPositionOf(html, e));
        if (endSpan < 0)
            return;
        qsizetype cutEnd = endSpan + 7;
        QString rest = html.mid(cutEnd);
        // This is the tail show() writes after a message, so it matches when the collapsed entry
        // ends the last message in the view.
        if (rest == "</font><br /><br />")
            rest = " \n";
        html = html.left(cutStart) + rest;
    }
    field->setHtmlText(html);
    field->setScrollV(scroll);
    view.setStyleSheet(styleSheet());
}

} // namespace lm::nembrel
