#pragma once

#include "platform/kit/scrolling/scroll_container.h"

namespace lm::kit {

/// A title bar, with items such as a back button at its left.
class Header : public Control {
public:
    Header();

    const QString& title() const { return _title->text(); }
    void setTitle(const QString& title) { _title->setText(title); }
    TextRenderer& titleRenderer() const { return *_title; }
    void setLeftItems(std::vector<Ref<DisplayObject>> items);

    const Ref<DisplayObject>& backgroundSkin() const { return _background; }
    void setBackgroundSkin(Ref<DisplayObject> skin);
    const Insets& padding() const { return _padding; }
    void setPadding(const Insets& padding) { update(_padding, padding, Invalid::Style); }
    void setGap(double gap) { update(_gap, gap, Invalid::Style); }

protected:
    void draw() override;

private:
    Ref<TextRenderer> _title;
    std::vector<Ref<DisplayObject>> _leftItems;
    Ref<DisplayObject> _background;
    Insets _padding;
    double _gap = 0;
};

/// A scroll container between a header and an optional footer, both of which get its width.
class Panel : public ScrollContainer {
public:
    Panel();

    Header& header() const { return *_header; }
    const Ref<Control>& footer() const { return _footer; }
    void setFooter(Ref<Control> footer);

protected:
    Insets reservedRoom() override;
    void draw() override;

private:
    Ref<Header> _header;
    Ref<Control> _footer;
};

} // namespace lm::kit
