#pragma once

#include "animator/records/slide_data.h"
#include "platform/core/object.h"

namespace lm::slides {

using animator::SlideData;
class SlidesDataControllerPromise;
class SlidesListPanel;

/// One piece of what a slide captures: it copies its piece of the live scene into a slide, puts it back from one, and
/// watches the scene so that it can mark the panel's selected slide as changed.
///
/// Whatever implements it is an `Object`. The promise of `store` completes exactly once, and never within the call, so
/// that the caller attaches its slot right after it.
class ISlideDataController {
public:
    virtual ~ISlideDataController() = default;

    /// Stops watching and releases what the controller holds.
    virtual void dispose() = 0;
    virtual SlidesListPanel* slidesListPanel() const = 0;
    virtual void setSlidesListPanel(SlidesListPanel* panel) = 0;
    /// Change tracking; writing the present value does nothing.
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    /// Turning it on marks the panel's selected slide; turning it off only clears the flag.
    virtual bool isDirty() const = 0;
    virtual void setIsDirty(bool dirty) = 0;
    virtual Ref<SlidesDataControllerPromise> store(const Ref<SlideData>& slide) = 0;
    /// Takes the slide's dirty flag over as its own, without marking anything.
    virtual void restore(const Ref<SlideData>& slide) = 0;
    /// Back to neutral before a new capture.
    virtual void reset() = 0;
};

/// What the slide-data controllers share: the panel they mark, the change-tracking switch and the dirty flag, whose
/// rise marks the panel's selected slide.
class SlideDataControllerBase : public Object, public ISlideDataController {
public:
    void dispose() override { Object::dispose(); }
    SlidesListPanel* slidesListPanel() const override { return _panel.get(); }
    bool enabled() const override { return _enabled; }
    bool isDirty() const override { return _isDirty; }
    void setIsDirty(bool dirty) override;
    void reset() override { _isDirty = false; }

protected:
    /// Leaves the former panel's controllers and joins the new one's; false when the panel is the same.
    bool joinPanel(SlidesListPanel* panel);

    Weak<SlidesListPanel> _panel;
    bool _enabled = false;
    bool _isDirty = false;
};

} // namespace lm::slides
