#include "support/shell/random_walk.h"

#include "dialogs/feedback/busy_indicator.h"
#include "platform/engine/view.h"
#include "platform/runtime/http_loader.h"
#include "support/fake_machine.h"
#include "support/find.h"
#include "viewmanager/view_3d_manager.h"

#include <QCoreApplication>

#include <sstream>

namespace lm::test {
namespace {

constexpr int EventsBetweenRests = 250;
/// A long walk says how far it has come, so that one cut short still tells.
constexpr int EventsBetweenReports = 10000;

int setting(const char* name, int fallback) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

bool isFinite(const engine::Vector3& vector) {
    return std::isfinite(vector.x + vector.y + vector.z);
}

/// Those of every 3D layer, the module's own ones too.
bool areCamerasFinite() {
    return std::ranges::all_of(View3DManager::layers(), [](const auto& layer) {
        const auto& camera = *layer->view()->camera();
        return isFinite(camera.position()) && isFinite(camera.rotation());
    });
}

/// What lies on a stage, topmost first, with the places they take: with what is still under way, which the caller
/// adds, enough to tell from a log whose cover was left.
std::string describeCovers(const display::Stage& stage, const char* name) {
    std::ostringstream said;
    said << name << ":";
    for (int index = stage.numChildren() - 1; index >= 0; --index) {
        const display::DisplayObject& child = *stage.childAt(index);
        const QRectF place = child.boundsIn(nullptr);
        said << ' ' << child.className().toStdString() << (child.visible() ? "" : " (hidden)") << " at " << place.x()
             << ',' << place.y() << ' ' << place.width() << 'x' << place.height() << ';';
    }
    return said.str();
}

} // namespace

RandomWalk::RandomWalk(Harness& harness, int leg, int legs)
    : _harness(harness), _seed(setting("LUMETRAS_WALK_SEED", 1) + leg),
      _events(std::max(1, setting("LUMETRAS_WALK_EVENTS", 1000) / std::max(1, legs))), _random(_seed) {
    fakeProcesses(); // The screen reader would start one for each text.
}

void RandomWalk::run(const std::function<void()>& atRest) {
    std::cout << "Walking with LUMETRAS_WALK_SEED=" << _seed << std::endl; // A crash leaves no time to say so.
    for (int event = 1; event <= _events && !testing::Test::HasFailure(); ++event) {
        SCOPED_TRACE("seed " + std::to_string(_seed) + ", event " + std::to_string(event));
        act();
        letTimePass();
        EXPECT_TRUE(areCamerasFinite());
        EXPECT_THAT(_harness.takeUncaughtErrors(), testing::IsEmpty());
        if (event % EventsBetweenRests == 0)
            comeToRest(atRest);
        if (event % EventsBetweenReports == 0)
            std::cout << "Walked " << event << " events with LUMETRAS_WALK_SEED=" << _seed << std::endl;
    }
    _harness.saveShot("random-walk");
}

QPointF RandomWalk::anywhere() {
    const QSize size = _harness.window().size();
    return QPoint(between(0, size.width() - 1), between(0, size.height() - 1));
}

std::vector<Ref<display::DisplayObject>> RandomWalk::pressables() {
    std::vector<Ref<display::DisplayObject>> found;
    for (display::Stage* stage : std::initializer_list<display::Stage*>{&_harness.stage(), &_harness.nativeStage()})
        for (auto& object : findAll<display::DisplayObject>(*stage))
            if (as<kit::Control>(object) || object->useHandCursor())
                found.push_back(std::move(object));
    return found;
}

bool RandomWalk::isReachable(const display::DisplayObject& object) {
    display::Stage* stage = object.stage();
    return stage && stage->targetAt(Harness::centreOf(object) - stage->position())->isWithin(&object);
}

QPointF RandomWalk::somewhereLikely() {
    const auto targets = oneIn(3) ? std::vector<Ref<display::DisplayObject>>() : pressables();
    for (int attempt = 0; attempt < 10 && !targets.empty(); ++attempt) {
        const auto& target = targets[between(0, static_cast<int>(targets.size()) - 1)];
        if (isReachable(*target))
            return Harness::centreOf(*target);
    }
    return anywhere();
}

void RandomWalk::act() {
    const int dice = between(1, 100);
    if (dice <= 50) {
        const QPointF point = somewhereLikely();
        for (int taps = oneIn(4) ? 2 : 1; taps > 0; --taps) {
            dice <= 35 ? _harness.click(point) : _harness.tap(point);
            letTimePass();
        }
    } else if (dice <= 62) {
        drag();
    } else if (dice <= 67) {
        _harness.pinch(anywhere(), between(0, 400), between(0, 400), between(1, 4));
    } else if (dice <= 74) {
        _harness.wheel(somewhereLikely(), between(-5, 5));
    } else if (dice <= 78) {
        _harness.mouseMove(somewhereLikely());
    } else if (dice <= 98) {
        pressKey();
    } else {
        oneIn(5) ? _harness.resize(between(1, 500), between(1, 500))
                 : _harness.resize(between(800, 1920), between(600, 1080));
    }
}

void RandomWalk::drag() {
    const QPointF from = somewhereLikely();
    const QPointF to = anywhere() * 1.2 - QPointF(50, 50); // At times beyond the window.
    if (oneIn(3)) {
        _harness.touchBegin(1, from);
        _harness.touchMove(1, to);
        oneIn(3) ? pressKey() : letTimePass();
        _harness.touchEnd(1, to);
    } else {
        _harness.drag(from, to, between(1, 4), oneIn(3) ? runtime::MouseButton::Right : runtime::MouseButton::Left);
    }
}

void RandomWalk::pressKey() {
    using enum Key;
    constexpr Key Keys[] = {Escape, Escape,    Escape, Tab, Tab, Space, Enter, Left, Right, Up, Down, Home,
                            End,    Backspace, Shift,  A,   N,   O,     P,     S,    F1,    F5, F9,   F10};
    const Key key = Keys[between(0, std::size(Keys) - 1)];
    const Modifiers modifiers{.control = oneIn(4), .shift = oneIn(8)};
    _harness.keyDown(key, modifiers);
    letTimePass();
    _harness.keyUp(key, modifiers);
}

void RandomWalk::letTimePass() {
    _harness.advance(Millis(oneIn(12) ? between(300, 900) : between(0, 60)));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RandomWalk::comeToRest(const std::function<void()>& atRest) {
    for (int round = 0; round < 20 && (round == 0 || BusyIndicator::isOpen()); ++round) {
        EXPECT_TRUE(_harness.waitUntil([] { return runtime::HttpLoader::activeCount() == 0; }));
        _harness.advance(600ms);
    }
    EXPECT_FALSE(BusyIndicator::isOpen());
    // A lock that nobody gives back would keep the next busy overlay up for good.
    EXPECT_FALSE(BusyIndicator::isLocked()) << "a busy lock is still held";

    // A dialog may stay open for ever, but something must still answer a tap: a dialog with no way out, or a cover
    // left over the stage, leaves the user nothing to do. A banner may cover everything for a moment. In a tiny window
    // nothing fits, so the user enlarges it first.
    const QSize size = _harness.window().size();
    if (size.width() < 640 || size.height() < 480) {
        _harness.resize(between(800, 1920), between(600, 1080));
        _harness.advance(600ms);
    }
    atRest();
    const auto canPress = [this] {
        return std::ranges::any_of(pressables(), [](const auto& target) { return isReachable(*target); });
    };
    if (!_harness.advanceUntil(canPress, 5s)) {
        // What covers the middle, and what holds it, to tell whose cover was left.
        const QPointF middle = QRectF({}, _harness.window().size()).center();
        QStringList holders;
        for (const display::DisplayObject* object = _harness.stage().targetAt(middle); object;
             object = object->parent())
            holders << object->className();
        ADD_FAILURE() << "Nothing can be pressed: " << holders.join(" in ").toStdString() << " covers it all\n"
                      << describeCovers(_harness.stage(), "the stage") << '\n'
                      << describeCovers(_harness.nativeStage(), "the native stage") << "\nbusy overlay "
                      << (BusyIndicator::isOpen() ? "open" : "closed") << ", downloads under way "
                      << runtime::HttpLoader::activeCount();
        _harness.saveShot(QString("random-walk-%1-covered").arg(_seed));
    }
}

} // namespace lm::test
