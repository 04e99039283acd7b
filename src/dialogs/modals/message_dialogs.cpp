// The dialogs behind Modal's static operations.

#include "dialogs/modals/dialog_parts.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "input/speech/text_to_speech.h"
#include "platform/display/native_stage.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/scrolling/scroll_container.h"
#include "services/lang/word.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"

namespace lm {
namespace {

using Answer = ConfirmPromise::Answer;

// Shared sizing for the dialogs below. Their build methods follow one order: measure the message,
// fit the panel to it, then centre the items, because centre reads the fixed width that fitPanelTo
// sets.
class MessageDialog : public Modal {
public:
    /// So that Tab starts from it and Enter presses it.
    void focusDefaultButton() {
        if (auto* button = defaultButton(); button && _focusManager)
            _focusManager->setFocus(button);
    }

protected:
    /// The message, in a box that scrolls when it is taller than the window leaves room for: `reserved` is what the
    /// panel holds besides it. A line too long for the panel breaks anywhere.
    Ref<display::DisplayObject> addMessage(QString text, double width, bool isHtml, double reserved) {
        // The limit is compared in real pixels and divided back, as addLabel scales again. At
        // scale 2 on a stage 1200 wide, 650 becomes 1300, is cut to 960 and is passed on as 480.
        const auto label = addLabel(std::move(text), std::min(width * uiScale(), roomAcross()) / uiScale(), isHtml);
        // On a very low window the message still gets 80 design pixels, even if the panel then
        // outgrows the stage.
        const double room = std::max(roomDown() - reserved, 80 * uiScale());
        if (label->height() <= room)
            return label;
        const auto scroller = content->addChild(make<kit::ScrollContainer>());
        scroller->setHorizontalScrollPolicy(kit::ScrollPolicy::Off);
        scroller->setVerticalScrollStep(40 * uiScale());
        // The label moves from the content into the scroller, so the caller has a single object to
        // measure and place in either case.
        scroller->content().addChild(label);
        scroller->setSize(label->width(), room);
        scroller->validate();
        return scroller;
    }

    /// What the window leaves for the content of a panel, inside the panel's margins and a margin around it.
    static double roomAcross() { return nativeStage().stageWidth() - 2 * (40 + 20) * uiScale(); }
    // The 40 is the margin fitPanelTo adds on each side, the 20 what stays free outside the panel.
    // At scale 1 a stage 1000 high leaves 880, which makes a panel of 960.
    static double roomDown() { return nativeStage().stageHeight() - 2 * (40 + 20) * uiScale(); }

    Ref<LMLabel> addLabel(QString text, double width, bool isHtml) {
        const double size = 36 * uiScale();
        const auto label =
            content->addChild(make<LMLabel>(size, palette::Ink, false, display::TextAlign::Center, isHtml));
        auto& renderer = label->textRenderer();
        renderer.setWordWrap(true);
        if (isHtml) {
            text.remove('\n').remove('\r');
            // The style sheet sets font, colour and size on p alone, so text without a paragraph
            // would miss them.
            if (!text.contains("<p>"))
                text = "<p>" + text + "</p>";
            renderer.setStyleSheet(QString("p { font-family: %1; color: #303B50; font-size: %2px } "
                                           "a { text-decoration: underline; color: #ffaa00 }")
                                       .arg(LumetrasFonts::myriadRegular, numberText(size)));
        }
        label->setWidth(width * uiScale());
        label->setText(text);
        // The height after wrapping is known only once width and text are set and validated;
        // addMessage decides by it whether to scroll.
        label->validate();
        speak(text);
        return label;
    }

    /// For content of that size, with a margin of 40 all round.
    void fitPanelTo(double width, double height) {
        const double widest = nativeStage().stageWidth() - 40 * uiScale();
        const double tallest = nativeStage().stageHeight() - 40 * uiScale();
        // The usual minimum of 822 by 311 gives way on a small stage, while the content's own size
        // does not. At scale 1, content of 650 by 200 asks for 730 by 280 and gets 822 by 311; on
        // a stage 700 wide the minimum drops to 660.
        setFixedWidth(std::max(width + 80 * uiScale(), std::min(822 * uiScale(), widest)));
        setFixedHeight(std::max(height + 80 * uiScale(), std::min(311 * uiScale(), tallest)));
    }

    // Measures a throwaway button, because the room for the message must be known before the real
    // buttons are made. It needs `content`, so call it from build or later.
    double buttonHeight() {
        const auto sample = dialog::addButton(*content, dialog::Tone::Red, "X", {});
        const double height = sample->height();
        sample->dispose();
        return height;
    }

    void centre(display::DisplayObject& item, double top) const {
        item.setPosition(std::floor((fixedWidth() - item.width()) / 2), std::floor(top));
    }
};

class Alert final : public MessageDialog {
public:
    // The base class holds the handler, and closeMe runs it after closing, whether OK or Escape
    // led there.
    Alert(QString message, bool isHtml, Callback<> onClose) : _message(std::move(message)), _isHtml(isHtml) {
        closeHandler = std::move(onClose);
    }

private:
    void build() override {
        const auto label = addMessage(_message, 650, _isHtml, buttonHeight() + 40 * uiScale());
        // Stored as the closing button, it becomes the default one that Enter presses, since an
        // alert has no confirming button.
        _btnClose = dialog::addButton(*content, dialog::Tone::Yellow, Word::OK().toUpper(), {this, &Alert::closeMe});
        fitPanelTo(label->width(), label->height() + _btnClose->height() + 40 * uiScale());
        // At scale 1, a message 100 high and a button 60 high give a panel of 311: the button sits
        // at 211 and the message at 55.
        centre(*_btnClose, roundHalfUp(fixedHeight() - _btnClose->height() - 40 * uiScale()));
        centre(*label, (_btnClose->y() - label->height()) / 2);
    }

    QString _message;
    bool _isHtml;
};

class BlockAlert final : public MessageDialog {
public:
    explicit BlockAlert(QString html) : _html(std::move(html)) {}

private:
    void build() override {
        const auto label = addMessage(_html, 650, true, 0);
        fitPanelTo(label->width(), label->height());
        centre(*label, (fixedHeight() - label->height()) / 2);
        // Switches off touch for the whole root view, this dialog included; it has no button to
        // press, and open is told not to listen for Escape.
        shellState().root->setTouchable(false);
    }
    bool locksProgram() const override { return true; }

    QString _html;
};

class Confirmation final : public MessageDialog {
public:
    struct Texts {
        QString message, confirm, noConfirm, cancel, option;
    };

    explicit Confirmation(Texts texts, Callback<> onConfirm = {}, Callback<> onNotConfirmed = {},
                          Callback<> onCancel = {})
        : _texts(std::move(texts)) {
        // The base class uses other names: its cancel callback serves the no button, and its
        // Escape callback serves both Escape and the third button.
        confirmCallBack = std::move(onConfirm);
        cancelCallBack = std::move(onNotConfirmed);
        closeOnEscapeKeyCallback = std::move(onCancel);
    }

    const Ref<ConfirmPromise> promise = make<ConfirmPromise>();

private:
    void build() override {
        const double margin = 20 * uiScale();
        if (!_texts.option.isEmpty()) {
            _option = content->addChild(make<kit::Check>());
            _option->setLabel(_texts.option);
        }
        const QSizeF optionSize = kit::measure(_option.get());
        const double reserved = _option ? optionSize.height() + margin : 0;
        const auto label = addMessage(_texts.message, 600, false, reserved + buttonHeight() + 2 * margin);
        // The panel must be fitted before the button row, which reads the fixed size and may widen
        // it. The option and the message are centred after that, with the final width.
        fitPanelTo(std::max(label->width(), optionSize.width()),
                   label->height() + reserved + buttonHeight() + 2 * margin);

        layoutConfirmCancelButtons(_texts.noConfirm.isEmpty() ? Word::NO() : _texts.noConfirm,
                                   _texts.confirm.isEmpty() ? Word::YES() : _texts.confirm, _texts.cancel);
        if (_option)
            centre(*_option, _btnClose->y() - reserved - margin);
        // At scale 1, a message of 200, an option of 30 and buttons of 60 give a panel of 430. The
        // buttons sit at 330, the option at 260 and the message at 40, ending 20 above the option.
        centre(*label, (_btnClose->y() - reserved - label->height()) / 2);
    }

    // Escape counts as an answer here, so the promise is resolved too; the inherited way through
    // closeMe would skip it.
    void onEscapeKey() override { cancelAs(Answer::Escaped); }
    void answered(Answer answer) override { promise->resolve(answer, _option && _option->isSelected()); }

    Texts _texts;
    Ref<kit::Check> _option;
};

// Tests for the root view first because constructing a modal without one throws. The caller gets
// null then, and the message is dropped. Focus comes last, after show has put the dialog on top.
template <class Dialog, class... Args>
Ref<Dialog> open(bool closeOnEscapeKey, Args&&... args) {
    if (!shellState().root || !shellState().root->stage())
        return nullptr;
    const auto dialog = make<Dialog>(std::forward<Args>(args)...);
    dialog->show(closeOnEscapeKey);
    dialog->focusDefaultButton();
    return dialog;
}

} // namespace

void Modal::alert(const QString& message, Callback<> closeHandler) {
    // The match is case-sensitive and looks anywhere in the text: "one<br/>two" is HTML, "a < b"
    // and "<B>" stay plain, and the bare word href is enough to switch.
    static const QRegularExpression markup("href|<br|<b>|<u>|<font");
    open<Alert>(true, message, message.contains(markup), std::move(closeHandler));
}

void Modal::htmlAlert(const QString& html, Callback<> closeHandler) {
    open<Alert>(true, html, true, std::move(closeHandler));
}

void Modal::blockAlert(const QString& html) {
    open<BlockAlert>(false, html);
}

void Modal::confirm(const QString& message, Callback<> onConfirm, Callback<> onNotConfirmed, Callback<> onCancel,
                    const QString& labelConfirm, const QString& labelNoConfirm, const QString& labelCancel) {
    // Leaves the option text empty, so this form never has a check box.
    open<Confirmation>(true, Confirmation::Texts{message, labelConfirm, labelNoConfirm, labelCancel},
                       std::move(onConfirm), std::move(onNotConfirmed), std::move(onCancel));
}

Ref<ConfirmPromise> Modal::confirm2(const QString& message, const QString& labelConfirm, const QString& labelNoConfirm,
                                    const QString& labelCancel, const QString& optionText) {
    const auto dialog =
        open<Confirmation>(true, Confirmation::Texts{message, labelConfirm, labelNoConfirm, labelCancel, optionText});
    // Null when nothing was opened, so test it before chaining slots.
    return dialog ? dialog->promise : nullptr;
}

} // namespace lm
