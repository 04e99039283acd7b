#pragma once

#include "dialogs/modals/modal.h"

namespace lm {
class LMInput;
}

namespace lm::slides {

/// Asks for a slide's new name. OK stays off while the name is blank; Escape does not close it.
class SlideNamePanel final : public Modal {
public:
    static constexpr int MaxChars = 40;

    /// Every call makes a new prompt. The accept function reads the name from `inputText`.
    static Ref<SlideNamePanel> show(const QString& presetName, Callback<> accept, Callback<> cancel = {});
    /// The text of the prompt made last; empty before the first.
    static QString inputText();

    SlideNamePanel(QString presetName, Callback<> accept);

    const Ref<LMInput>& input() const { return _input; }

private:
    void build() override;
    void destroy() override;
    void validateName();
    void accept();

    QString _presetName;
    Callback<> _accept;
    Ref<LMInput> _input;
};

} // namespace lm::slides
