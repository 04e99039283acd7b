#pragma once

#include "platform/gestures/adapters.h"
#include "platform/gestures/touch.h"

namespace lm::gestures {

class Gesture;

/// Follows the touches that the input adapter reports and hands each to the gestures of the object it began on and of
/// that object's parents: innermost first and, on one object, newest first.
class TouchManager final : public Object {
public:
    const Ref<InputAdapter>& inputAdapter() const { return _inputAdapter; }
    /// Disposes the adapter that was installed before.
    void setInputAdapter(Ref<InputAdapter> adapter);
    /// Testers are asked from the highest priority down. When none answers, a touch begins on the reported target.
    void addHitTester(Ref<HitTester> tester, int priority = 0);
    void removeHitTester(const Ref<HitTester>& tester);
    /// It takes the place of an adapter of the same class. Of several that accept an object, the newest counts.
    void addDisplayListAdapter(Ref<DisplayListAdapter> adapter);

    /// Switching it off cancels the touches under way, and no new one begins.
    bool isEnabled() const { return _isEnabled; }
    void setIsEnabled(bool isEnabled);

    /// False when the touch is on nothing. A touch with the id of one that never ended cancels that one.
    bool onTouchBegin(int id, QPointF location, const Ref<Object>& possibleTarget = nullptr);
    void onTouchMove(int id, QPointF location);
    void onTouchEnd(int id, QPointF location);
    void onTouchCancel(int id);
    void cancelAllTouches();
    std::size_t activeTouchesCount() const { return _touches.size(); }

    /// Just the object itself when no adapter accepts it.
    std::vector<Ref<Object>> hierarchyOf(Object& object) const;
    /// Whether one of the two is or contains the other.
    bool areRelated(Object& first, Object& second) const;

protected:
    void onDispose() override;

private:
    friend class Gesture;

    struct ActiveTouch {
        Touch touch;
        std::vector<Weak<Gesture>> gestures;
    };
    struct RankedTester {
        Ref<HitTester> tester;
        int priority;
    };
    using Step = void (Gesture::*)(const Touch&);

    void add(Gesture& gesture);
    /// The living gestures, newest first.
    std::vector<Ref<Gesture>> gestures() const;
    const DisplayListAdapter* adapterFor(const Object& object) const;
    Ref<Object> hitTest(QPointF location, const Ref<Object>& possibleTarget) const;
    void finish(int id, Step step);
    static void deliver(const ActiveTouch& active, Step step);

    Ref<InputAdapter> _inputAdapter;
    std::vector<RankedTester> _hitTesters;
    std::vector<Ref<DisplayListAdapter>> _displayListAdapters;
    std::vector<Weak<Gesture>> _gestures;
    std::map<int, ActiveTouch> _touches;
    bool _isEnabled = true;
};

TouchManager& touchManager();

} // namespace lm::gestures
