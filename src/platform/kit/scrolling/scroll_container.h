#pragma once

#include "platform/kit/layout/layout_group.h"
#include "platform/kit/scrolling/scroller.h"

namespace lm::kit {

/// Scrolls any children. Add them to `content()`; what is added to the container itself stays put.
class ScrollContainer : public Scroller {
public:
    ScrollContainer();

    LayoutGroup& content() const { return static_cast<LayoutGroup&>(viewPort()); }
    const Ref<Layout>& layout() const { return content().layout(); }
    void setLayout(Ref<Layout> layout) { content().setLayout(std::move(layout)); }

protected:
    QSizeF layOutContent(const SizeBounds& view) override;
};

/// A long text that wraps and scrolls.
class ScrollText : public ScrollContainer {
public:
    ScrollText();

    const QString& text() const { return _renderer->text(); }
    void setText(const QString& text) { _renderer->setText(text); }
    TextRenderer& textRenderer() const { return *_renderer; }

private:
    Ref<TextRenderer> _renderer;
};

} // namespace lm::kit
