#include "platform/kit/scrolling/scroll_container.h"

namespace lm::kit {
namespace {

/// A group that is laid out for the view but measures all that it holds.
class Content final : public LayoutGroup {
public:
    void setView(const SizeBounds& view) { update(_view, view, Invalid::Layout); }

protected:
    SizeBounds layoutBounds() const override { return _view; }

private:
    SizeBounds _view;
};

} // namespace

ScrollContainer::ScrollContainer() : Scroller(make<Content>()) {}

QSizeF ScrollContainer::layOutContent(const SizeBounds& view) {
    static_cast<Content&>(content()).setView(view);
    return measure(&content());
}

ScrollText::ScrollText() : _renderer(content().addChild(make<TextRenderer>())) {
    _renderer->setWordWrap(true);
    const auto column = make<VerticalLayout>();
    column->setHorizontalAlign(HAlign::Justify);
    setLayout(column);
    setScrollBarDisplay(ScrollBarDisplay::Fixed);
}

} // namespace lm::kit
