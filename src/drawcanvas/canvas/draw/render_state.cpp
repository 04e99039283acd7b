/*
 * Keeps stroke geometry as a chain of immutable pieces, newest first, that copies of a state
 * share. `add` packs one stroke into a piece and `push` links it in front with running totals, so
 * the counts need no walk; `merge` pushes the other state's pieces without copying their numbers.
 * Reading goes the other way: `pieces` walks the chain and reverses it, and the lists are unpacked
 * with indices shifted to the state's first vertex. `RenderStateList` chains whole states in the
 * same manner. `toValue` flattens a state into two lists; `fromValue` checks such lists before it
 * builds a state of one piece.
 */
#include "drawcanvas/canvas/draw/render_state.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace lm::drawcanvas {
namespace {

// Long chains are let go of one link at a time: a recursive release could run out of stack.
template <class Node>
void releaseChain(std::shared_ptr<const Node>& link) {
    auto next = std::move(link);
    // A use count of 1 means that this link is the last owner, so the node may be emptied and
    // dropped here. Its `previous` is moved out first, so its own destructor finds nothing left to
    // release. The walk stops at the first node that another chain still holds.
    while (next && next.use_count() == 1)
        next = std::move(next->previous);
}

constexpr std::size_t Stride = 9;

// Compares bits, not values: 0.0 and -0.0 count as different and a NaN equals an identical NaN, so
// a packed list comes back exactly.
bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

RenderState::Piece::Piece(const std::vector<double>& vertices, std::vector<std::uint32_t> indices) {
    const std::size_t count = vertices.size() / Stride;
    // A list that is empty or has a partial vertex at its end cannot be packed and is kept as it
    // came.
    bool shares = vertices.size() % Stride == 0 && count > 0;
    if (shares)
        std::copy(vertices.begin() + 2, vertices.begin() + 7, _shared.begin());
    for (std::size_t v = 0; shares && v < count; ++v)
        for (std::size_t k = 0; shares && k < 5; ++k)
            shares = same(vertices[v * Stride + 2 + k], _shared[k]);
    // Four vertices that share their middle five numbers shrink from 36 numbers to 8, plus an
    // index and two numbers for each vertex whose u, v differ from x, y.
    if (shares) {
        _numbers.reserve(2 * count);
        for (std::size_t v = 0; v < count; ++v) {
            const double* vertex = &vertices[v * Stride];
            _numbers.insert(_numbers.end(), {vertex[0], vertex[1]});
            if (!same(vertex[7], vertex[0]) || !same(vertex[8], vertex[1])) {
                _moved.push_back(static_cast<std::uint32_t>(v));
                _movedUv.insert(_movedUv.end(), {vertex[7], vertex[8]});
            }
        }
    } else {
        _numbers = vertices;
        _isWhole = true;
    }
    // One index above 65535 sends the whole list to 32 bits. An empty list goes there too, since
    // an empty `_small` is the sign that `_large` holds the indices.
    if (std::ranges::all_of(indices, [](std::uint32_t index) { return index <= 0xFFFF; }) && !indices.empty()) {
        _small.assign(indices.begin(), indices.end());
    } else {
        _large = std::move(indices);
        _large.shrink_to_fit();
    }
}

// Answers the unpacked length: 8 packed numbers are 4 vertices, so 36.
std::size_t RenderState::Piece::vertexNumbers() const {
    return _isWhole ? _numbers.size() : _numbers.size() / 2 * Stride;
}

std::vector<double> RenderState::Piece::vertices() const {
    if (_isWhole)
        return _numbers;
    std::vector<double> all;
    all.reserve(vertexNumbers());
    for (std::size_t i = 0; i + 1 < _numbers.size(); i += 2) {
        const double x = _numbers[i], y = _numbers[i + 1];
        all.insert(all.end(), {x, y, _shared[0], _shared[1], _shared[2], _shared[3], _shared[4], x, y});
    }
    // Every vertex was given u, v equal to x, y above; the exceptions are now overwritten. Moved
    // vertex 3 has its u at 3 * 9 + 7 = 34 and its v at 35.
    for (std::size_t k = 0; k < _moved.size(); ++k) {
        all[std::size_t(_moved[k]) * Stride + 7] = _movedUv[2 * k];
        all[std::size_t(_moved[k]) * Stride + 8] = _movedUv[2 * k + 1];
    }
    return all;
}

std::vector<std::uint32_t> RenderState::Piece::indices() const {
    if (_small.empty())
        return _large;
    return {_small.begin(), _small.end()};
}

std::size_t RenderState::Piece::keptBytes() const {
    return sizeof(Piece) + _numbers.capacity() * sizeof(double) + _moved.capacity() * sizeof(std::uint32_t) +
           _movedUv.capacity() * sizeof(double) + _small.capacity() * sizeof(std::uint16_t) +
           _large.capacity() * sizeof(std::uint32_t);
}

RenderState::Node::~Node() {
    releaseChain(previous);
}

RenderStateList::Node::~Node() {
    releaseChain(previous);
}

// The pointers own nothing and hold only while `_geometry`, or another owner, keeps the chain
// alive.
std::vector<const RenderState::Node*> RenderState::pieces() const {
    std::vector<const Node*> nodes;
    for (const Node* node = _geometry.get(); node; node = node->previous.get())
        nodes.push_back(node);
    std::ranges::reverse(nodes);
    return nodes;
}

void RenderState::push(std::shared_ptr<const Piece> piece) {
    auto node = std::make_shared<Node>();
    // Both totals are read from the old front node, so they must be taken before `_geometry` is
    // replaced, and from `piece` before it is moved away.
    node->vertexNumbers = vertexNumberCount() + piece->vertexNumbers();
    node->indexCount = indexCount() + piece->indexCount();
    node->piece = std::move(piece);
    node->previous = _geometry;
    _geometry = std::move(node);
}

std::vector<double> RenderState::vertices() const {
    std::vector<double> all;
    all.reserve(vertexNumberCount());
    forEachPiece([&](const auto& vertices, const auto&, std::size_t) {
        all.insert(all.end(), vertices.begin(), vertices.end());
    });
    return all;
}

std::vector<std::uint32_t> RenderState::indices() const {
    std::vector<std::uint32_t> all;
    all.reserve(indexCount());
    // `first` counts the vertices of the earlier pieces: after a piece of 4 vertices, index 2 of
    // the next one becomes 6.
    forEachPiece([&](const auto&, const auto& indices, std::size_t first) {
        for (const std::uint32_t index : indices)
            all.push_back(static_cast<std::uint32_t>(index + first));
    });
    return all;
}

void RenderState::setVertices(std::vector<double> vertices) {
    // The indices are unpacked while the old chain still stands; after the reset they would be
    // empty. All strokes of the state become one piece, and copies of the state keep their old
    // chain.
    auto piece = std::make_shared<const Piece>(vertices, this->indices());
    _geometry = nullptr;
    push(std::move(piece));
}

void RenderState::setIndices(std::vector<std::uint32_t> indices) {
    auto piece = std::make_shared<const Piece>(this->vertices(), std::move(indices));
    _geometry = nullptr;
    push(std::move(piece));
}

// Pieces shared with other states are counted in full for each of them, so sums over several
// states can exceed the memory in use.
std::size_t RenderState::keptBytes() const {
    std::size_t bytes = 0;
    for (const Node* node : pieces())
        bytes += sizeof(Node) + node->piece->keptBytes();
    return bytes;
}

// The alphas must match exactly as well as reach 0.999: 0.999 joins 0.999, but 1 does not join
// 0.999.
bool RenderState::isMergeable(const QString& blendMode, double alpha) const {
    return alpha == this->alpha && alpha >= 0.999 && this->alpha >= 0.999 && blendMode == this->blendMode;
}

void RenderState::add(std::vector<double> vertices, std::vector<std::uint32_t> indices) {
    // Indices are kept counted from the piece's own first vertex, so a vertex list of less than nine numbers (which
    // the stored form never has) shifts nothing.
    push(std::make_shared<const Piece>(vertices, std::move(indices)));
}

bool RenderState::merge(const RenderState& other) {
    if (!isMergeable(other.blendMode, other.alpha))
        return false;
    // `pieces` takes its list before the first push, so merging a state with itself ends after its
    // original pieces; the new nodes keep the old ones alive through `previous`.
    for (const Node* node : other.pieces())
        push(node->piece);
    return true;
}

bool RenderState::equals(const RenderState& other) const {
    // Equal counts are settled first, so the ranges compared below have the same length in both
    // lists.
    if (vertexNumberCount() != other.vertexNumberCount() || alpha != other.alpha || blendMode != other.blendMode)
        return false;
    const auto mine = vertices(), theirs = other.vertices();
    const std::size_t head = std::min<std::size_t>(9, mine.size());
    const std::size_t tail = std::min<std::size_t>(8, mine.size());
    return std::equal(mine.begin(), mine.begin() + std::ptrdiff_t(head), theirs.begin()) &&
           std::equal(mine.end() - std::ptrdiff_t(tail), mine.end(), theirs.end() - std::ptrdiff_t(tail));
}

Value RenderState::toValue() const {
    auto vertexList = std::make_shared<ValueList>();
    vertexList->type = ValueList::Type::DoubleVector;
    // `vertices()` and `indices()` join all pieces, so the stored form does not tell where one
    // stroke ended and the next began.
    for (const double number : vertices())
        vertexList->items.emplace_back(number);
    auto indexList = std::make_shared<ValueList>();
    indexList->type = ValueList::Type::UintVector;
    for (const std::uint32_t index : indices())
        indexList->items.emplace_back(double(index));
    Value form = Value::map({{"id", double(id)},
                             {"blendMode", blendMode.isEmpty() ? Value(nullptr) : Value(blendMode)},
                             {"alpha", alpha},
                             {"vertices", Value(vertexList)},
                             {"indices", Value(indexList)},
                             {"color", double(color)}});
    form.asMap()->alias = "RenderState";
    return form;
}

std::optional<RenderState> RenderState::fromValue(const Value& form) {
    if (!form.isMap() && !form.asObject())
        return {};
    const auto vertexItems = form["vertices"].asList();
    const auto indexItems = form["indices"].asList();
    const std::size_t numbers = vertexItems ? vertexItems->items.size() : 0;
    const std::size_t count = indexItems ? indexItems->items.size() : 0;
    // The sizes are checked before anything is reserved, so an oversized form costs no memory
    // here.
    if (numbers % 9 != 0 || count % 3 != 0 || numbers > MaxVertexNumbers || count > MaxIndices)
        return {};
    const std::size_t vertexCount = numbers / 9;
    std::vector<std::uint32_t> indices;
    indices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double index = indexItems->items[i].toNumber();
        // Written as a negated comparison so that NaN is refused too. With 4 vertices, 3 passes
        // while 4, -1 and 1.5 do not; without vertices, no index passes.
        if (!(index >= 0) || index >= double(vertexCount) || index != std::floor(index))
            return {};
        indices.push_back(static_cast<std::uint32_t>(index));
    }
    std::vector<double> vertices;
    vertices.reserve(numbers);
    for (std::size_t i = 0; i < numbers; ++i) {
        const double number = vertexItems->items[i].toNumber();
        if (!std::isfinite(number))
            return {};
        vertices.push_back(number);
    }
    RenderState state;
    const double id = form["id"].toNumber();
    // The range is checked before the cast, because converting a double that does not fit the
    // integer type is undefined; such an id becomes 0.
    state.id = std::isfinite(id) && id >= 0 && id <= 4294967295.0 ? static_cast<std::uint32_t>(id) : 0;
    const QString mode = form["blendMode"].toString();
    // Any text other than "erase" is read as "normal", and an empty one stays unset.
    state.blendMode = mode == "erase" ? QStringLiteral("erase") : mode.isEmpty() ? QString() : QStringLiteral("normal");
    const double alpha = form["alpha"].toNumber();
    state.alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1;
    const double color = form["color"].toNumber();
    // The remainder keeps the lowest 24 bits, so 16777217 becomes 1, and the result always fits
    // the cast.
    state.color = std::isfinite(color) && color >= 0 ? static_cast<std::uint32_t>(std::fmod(color, 16777216.0)) : 0;
    state.add(std::move(vertices), std::move(indices));
    return state;
}

RenderStateList::RenderStateList(const std::vector<RenderState>& states) {
    for (const auto& state : states)
        push_back(state);
}

void RenderStateList::push_back(RenderState state) {
    auto node = std::make_shared<Node>();
    node->size = size() + 1;
    node->state = std::move(state);
    node->previous = _last;
    _last = std::move(node);
}

// Puts a new node beside the old last one, on the same `previous`. Other lists that hold the old
// node do not see the change; on an empty list this is a plain append.
void RenderStateList::replaceBack(RenderState state) {
    if (!_last)
        return push_back(std::move(state));
    auto node = std::make_shared<Node>();
    node->size = _last->size;
    node->state = std::move(state);
    node->previous = _last->previous;
    _last = std::move(node);
}

std::vector<RenderState> RenderStateList::toVector() const {
    std::vector<RenderState> states;
    states.reserve(size());
    // Copying a state copies a reference to its geometry, so this costs little even for long
    // strokes.
    for (const Node* node = _last.get(); node; node = node->previous.get())
        states.push_back(node->state);
    std::ranges::reverse(states);
    return states;
}

} // namespace lm::drawcanvas
