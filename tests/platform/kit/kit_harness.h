/*
 * Gives tests a control of a chosen natural size, a call that shows and places a control, and a
 * log of event names. The listeners that record adds append to one shared list, which takeHeard
 * hands over and leaves empty.
 */
#pragma once

#include "platform/display/quad.h"
#include "platform/kit/base/control.h"
#include "support/harness.h"

namespace lm::test {

/// A control that measures what it is told to, and counts its draws.
class Box : public kit::Control {
public:
    explicit Box(double width = 10, double height = 10) : _natural(width, height) {}

    void setNatural(double width, double height) { update(_natural, {width, height}, kit::Invalid::Data); }

    int draws = 0;

protected:
    void draw() override {
        ++draws;
        setMeasuredSize(_natural);
    }

private:
    QSizeF _natural;
};

class KitHarness : public Harness {
public:
    template <class T>
    Ref<T> showAt(Ref<T> control, const QRectF& rect) {
        kit::place(show(control).get(), rect);
        return control;
    }

    /// Notes each of these events for `takeHeard`.
    void record(EventDispatcher& source, std::initializer_list<EventName> types) {
        for (const EventName& type : types)
            source.addListener(type, {Owner::none(), [heard = _heard, type] { heard->append(type.text()); }});
    }
    QStringList takeHeard() { return std::exchange(*_heard, {}); }

private:
    // The listeners hold this list too, so one that outlives the harness still has somewhere to
    // write.
    std::shared_ptr<QStringList> _heard = std::make_shared<QStringList>();
};

} // namespace lm::test
