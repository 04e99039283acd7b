/*
 * Keeps two pools, one of points and one of point lists, that hand out used items before making
 * new ones. `init` opens them and `destroy` closes them; while a pool is closed, `take` makes a
 * fresh item each time and `giveBack` drops what it gets.
 */
#include "foundation/globals/points_pool.h"

#include "foundation/util/system.h"
#include "platform/core/global.h"

namespace lm {
namespace {

template <class T>
class Pool {
public:
    void open(int batchSize) {
        _batchSize = batchSize;
        refill();
    }

    void close() {
        _batchSize = 0;
        _free.clear();
    }

    // An open pool that has run dry grows by a whole batch: with batches of 50, the 51st item
    // taken in a row makes 50 more and leaves 49.
    Ref<T> take() {
        if (_batchSize == 0)
            return make<T>();
        if (_free.empty())
            refill();
        auto item = std::move(_free.back());
        _free.pop_back();
        return item;
    }

    // Give an item back once and then let go of it: a second return would put it in the list
    // twice, and two takers would share it.
    void giveBack(Ref<T> item) {
        if (item && _batchSize > 0)
            _free.push_back(std::move(item));
    }

private:
    void refill() { std::generate_n(std::back_inserter(_free), _batchSize, make<T>); }

    std::vector<Ref<T>> _free;
    int _batchSize = 0;
};

Global<Pool<QPointF>> pointPool;
Global<Pool<PointsPool::Points>> vectorPool;

} // namespace

void PointsPool::init() {
    pointPool->open(MobileUtil::isTablet() ? 50 : 500);
    vectorPool->open(MobileUtil::isTablet() ? 10 : 100);
}

void PointsPool::destroy() {
    pointPool->close();
    vectorPool->close();
}

Ref<QPointF> PointsPool::getPoint(double x, double y) {
    // A reused point still has its old coordinates, so both are overwritten before it goes out.
    auto point = pointPool->take();
    *point = {x, y};
    return point;
}

void PointsPool::returnToPool(Ref<QPointF> point) {
    pointPool->giveBack(std::move(point));
}

Ref<PointsPool::Points> PointsPool::getPointsVector() {
    return vectorPool->take();
}

void PointsPool::returnToVectorPool(Ref<Points> points) {
    vectorPool->giveBack(std::move(points));
}

} // namespace lm
