/*
 * Lays out a console text beside a strip with two buttons. Text enters through `debug`, which also
 * shows the console; `reset` empties and hides it. CLOSE is just raised as an event, so the
 * listener decides what closing means, while EMAIL hands the console's text to a bug report.
 */
#include "shell/stage/debug_view.h"

#include "controls/buttons/small_buttons.h"
#include "foundation/globals/globals.h"
#include "platform/display/quad.h"
#include "platform/kit/scrolling/scroll_container.h"
#include "shell/bug_report.h"
#include "theme/lumetras_fonts.h"

namespace lm {

DebugView::DebugView()
    : _background(addChild(make<display::Quad>(1, 1, 0x333333))), _strip(addChild(make<display::Quad>(1, 1, 0x666666))),
      _console(addChild(make<kit::ScrollText>())), _closeButton(addButton("CLOSE")), _mailButton(addButton("EMAIL")) {
    setHeight(400 * uiScale());
    _console->textRenderer().editFormat() = fonts().consolas34ColorA9A9A9TextFormat;
    _console->setVisible(false);
    _closeButton->on(kit::Button::TRIGGERED, this, [this] { dispatch(CLOSE); });
    // The text is read at the press, not when the button is made.
    _mailButton->on(kit::Button::TRIGGERED, this, [this] { BugReport(_console->text()).send(); });
}

Ref<kit::Button> DebugView::addButton(const QString& label) {
    const auto button = addChild(make<TinyButton>("yellow"));
    button->setLabel(label);
    button->setIsFocusEnabled(false);
    button->setWidth(120 * uiScale());
    return button;
}

void DebugView::debug(const QString& text) {
    _console->setText(text);
    _console->setVisible(true);
}

void DebugView::reset() {
    _console->setText({});
    _console->setVisible(false);
}

void DebugView::draw() {
    const double gap = 10 * uiScale();
    const double stripWidth = 140 * uiScale();
    const QSizeF size = actualSize();
    const QSizeF close = kit::measure(_closeButton.get());
    const QSizeF mail = kit::measure(_mailButton.get());

    kit::place(_background.get(), localBounds());
    kit::place(_strip.get(), {size.width() - stripWidth, 0, stripWidth, size.height()});
    // With a UI scale of 1 and a width of 800, the strip starts at 660 and the console ends at
    // 650: the button's 120 and three gaps of 10 are taken off.
    kit::place(_console.get(), {0, gap, size.width() - close.width() - 3 * gap, size.height() - 2 * gap});
    _closeButton->setPosition(size.width() - close.width() - gap, size.height() - close.height() - gap);
    _mailButton->setPosition(_closeButton->x(), _closeButton->y() - mail.height() - gap);
}

} // namespace lm
