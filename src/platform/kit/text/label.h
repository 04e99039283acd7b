#pragma once

#include "platform/kit/text/text_renderer.h"

namespace lm::kit {

/// A text that measures itself. Format, wrapping and HTML are set on its `textRenderer()`.
class Label : public Control {
public:
    Label();

    virtual QString text() const { return _renderer->text(); }
    virtual void setText(const QString& text) { _renderer->setText(text); }
    TextRenderer& textRenderer() const { return *_renderer; }
    /// Puts another renderer in; it takes over the text and the format.
    void setTextRenderer(Ref<TextRenderer> renderer);
    double baseline() const { return _renderer->baseline(); }

protected:
    void draw() override;

private:
    Ref<TextRenderer> _renderer;
};

} // namespace lm::kit
