#pragma once

#include "platform/kit/buttons/button.h"

namespace lm {

/// The invisible button that lies over a link.
class LinkButton : public kit::Button {
public:
    LinkButton();
};

/// Shows HTML whose links open in the system's browser.
class InteractiveTextFieldTextRenderer : public kit::TextRenderer {
public:
    struct Hyperlink {
        QString href;
        Ref<LinkButton> button;
        QRectF boundaries;
    };

    InteractiveTextFieldTextRenderer();

    /// In the order of the text; a link that wraps has one for each of its lines.
    const std::vector<Hyperlink>& hyperlinks() const { return _hyperlinks; }
    /// Lays the buttons over the links as they were last drawn; every draw does that.
    void refreshHyperlinks();

protected:
    void draw() override;

private:
    std::vector<Hyperlink> _hyperlinks;
};

} // namespace lm
