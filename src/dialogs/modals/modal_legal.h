#pragma once

#include "platform/display/sprite.h"

namespace lm {

/// The view of the legal documents. Its text is a native overlay, which cannot slide along with the rest.
class ILegalView {
public:
    /// The user is done reading.
    static constexpr EventType<> CLOSE_LEGALS{"close_legals"};

    virtual ~ILegalView() = default;
    virtual void hideText() = 0;
    virtual void showText() = 0;
};

/// Slides the legal documents down over the stage once it is added to it, and back up when the user closes them; then
/// it disposes itself. Open it as a modal pop-up of the stage (`kit::addPopUp`), which keeps the focus inside it. It is
/// no `Modal`: it does not stack with dialogs, and ignores Escape.
class ModalLegal final : public display::Sprite {
public:
    /// The view is a display object and an `ILegalView`.
    explicit ModalLegal(Ref<display::DisplayObject> view);

private:
    void slideIn();
    void slideOut();
    double hiddenY() const;

    Ref<display::DisplayObject> _view;
    ILegalView& _documents;
    Ref<Object> _slide;
};

} // namespace lm
