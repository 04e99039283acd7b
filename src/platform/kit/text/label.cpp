/*
 * Wraps a text renderer in a control: draw() hands the label's size limits down to it and takes
 * the measured size back.
 */
#include "platform/kit/text/label.h"

namespace lm::kit {

Label::Label() : _renderer(addChild(make<TextRenderer>())) {
    setIsQuickHitAreaEnabled(true);
    followChildren();
}

void Label::setTextRenderer(Ref<TextRenderer> renderer) {
    // Text and format are copied before the old renderer is disposed; a format the new one already
    // has stays.
    renderer->setText(_renderer->text());
    if (_renderer->hasFormat() && !renderer->hasFormat())
        renderer->setFormat(_renderer->format());
    std::exchange(_renderer, renderer)->dispose();
    addChildAt(renderer, 0);
    invalidate();
}

void Label::draw() {
    _renderer->setIsEnabled(isEnabled());
    _renderer->setSize(explicitWidth(), explicitHeight());
    _renderer->setMinSize(minWidth(), minHeight());
    _renderer->setMaxSize(maxWidth(), maxHeight());
    setMeasuredSize(measure(_renderer.get()));
}

} // namespace lm::kit
