/*
 * Holds stroke geometry, and lists of strokes, as chains of nodes linked from the newest back to
 * the oldest. Adding puts a new node in front and leaves the existing ones untouched, so several
 * chains can share their older part. Reading walks the chain backwards and then reverses it, and
 * each node carries running totals so that sizes need no walk. Stored forms are checked number by
 * number before they become a state.
 */
#include "drawcanvas/canvas/render_state.h"

#include <algorithm>
#include <cmath>

namespace lm::drawcanvas {
namespace {

// Long chains are let go of one link at a time: a recursive release could run out of stack.
template <class Node>
void releaseChain(std::shared_ptr<const Node>& link) {
    // Each step takes hold of the following node before letting go of the current one, whose
    // destructor then finds no chain to descend, so the stack stays flat. The loop stops at the
    // first node that something else also holds: if A links to B and another chain uses B, only A
    // goes and B lives on.
    auto next = std::move(link);
    while (next && next.use_count() == 1)
        next = std::move(next->previous);
}

} // namespace

RenderState::Node::~Node() {
    releaseChain(previous);
}

RenderStateList::Node::~Node() {
    releaseChain(previous);
}

std::vector<const RenderState::Node*> RenderState::pieces() const {
    std::vector<const Node*> nodes;
    for (const Node* node = _geometry.get(); node; node = node->previous.get())
        nodes.push_back(node);
    // Oldest first, the order in which the index offsets add up. The pointers are borrowed and
    // last only as long as the chain holds their nodes.
    std::ranges::reverse(nodes);
    return nodes;
}

void RenderState::push(Piece piece) {
    auto node = std::make_shared<Node>();
    // Totals include all earlier pieces and are read before the new node becomes the front: pieces
    // of 27 and 36 numbers store 27 and 63. Both lists of the piece must exist, since they are
    // dereferenced here.
    node->vertexNumbers = vertexNumberCount() + piece.vertices->size();
    node->indexCount = indexCount() + piece.indices->size();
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
    forEachPiece([&](const auto&, const auto& indices, std::size_t first) {
        // Turns an index within the piece into one within the joined list. After a first piece of
        // 27 numbers, which is 3 vertices, the second piece's 0, 1, 2 become 3, 4, 5.
        for (const std::uint32_t index : indices)
            all.push_back(static_cast<std::uint32_t>(index + first));
    });
    return all;
}

void RenderState::setVertices(std::vector<double> vertices) {
    // Read before the geometry is dropped, or the list would be empty. The joined indices already
    // count from the first vertex, so they stay right in the single new piece.
    auto indices = std::make_shared<const std::vector<std::uint32_t>>(this->indices());
    _geometry = nullptr;
    push({std::make_shared<const std::vector<double>>(std::move(vertices)), std::move(indices)});
}

void RenderState::setIndices(std::vector<std::uint32_t> indices) {
    auto vertices = std::make_shared<const std::vector<double>>(this->vertices());
    _geometry = nullptr;
    push({std::move(vertices), std::make_shared<const std::vector<std::uint32_t>>(std::move(indices))});
}

bool RenderState::isMergeable(const QString& blendMode, double alpha) const {
    // The alphas must match exactly and be nearly opaque: 1 with 1 merges, but neither 0.5 with
    // 0.5 nor 1 with 0.999 does. The colour is not compared, and a merged state keeps its own.
    return alpha == this->alpha && alpha >= 0.999 && this->alpha >= 0.999 && blendMode == this->blendMode;
}

void RenderState::add(std::vector<double> vertices, std::vector<std::uint32_t> indices) {
    // Indices are kept counted from the piece's own first vertex, so a vertex list of less than nine numbers (which
    // the stored form never has) shifts nothing.
    push({std::make_shared<const std::vector<double>>(std::move(vertices)),
          std::make_shared<const std::vector<std::uint32_t>>(std::move(indices))});
}

bool RenderState::merge(const RenderState& other) {
    if (!isMergeable(other.blendMode, other.alpha))
        return false;
    // Shares the other state's vertex and index lists instead of copying them. The nodes are
    // listed before the first push, so merging a state with itself also comes to an end.
    for (const Node* node : other.pieces())
        push(node->piece);
    return true;
}

bool RenderState::equals(const RenderState& other) const {
    if (vertexNumberCount() != other.vertexNumberCount() || alpha != other.alpha || blendMode != other.blendMode)
        return false;
    const auto mine = vertices(), theirs = other.vertices();
    // A quick comparison of the first 9 and last 8 numbers, not of the middle, the indices, the
    // colour or the id. With 18 numbers, positions 0 to 8 and 10 to 17 are compared and 9 is not.
    // The equal counts checked above keep the other list's iterators in range.
    const std::size_t head = std::min<std::size_t>(9, mine.size());
    const std::size_t tail = std::min<std::size_t>(8, mine.size());
    return std::equal(mine.begin(), mine.begin() + std::ptrdiff_t(head), theirs.begin()) &&
           std::equal(mine.end() - std::ptrdiff_t(tail), mine.end(), theirs.end() - std::ptrdiff_t(tail));
}

Value RenderState::toValue() const {
    auto vertexList = std::make_shared<ValueList>();
    vertexList->type = ValueList::Type::DoubleVector;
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
    // Nine numbers make a vertex and three indices a triangle. The upper limits are checked before
    // any memory is reserved, and a missing list counts as empty.
    if (numbers % 9 != 0 || count % 3 != 0 || numbers > MaxVertexNumbers || count > MaxIndices)
        return {};
    const std::size_t vertexCount = numbers / 9;
    std::vector<std::uint32_t> indices;
    indices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double index = indexItems->items[i].toNumber();
        // Written as a negation so that NaN fails as well. Rejecting bad values first also keeps
        // the cast below within range.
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
    // From here on bad values no longer reject the form but fall back to a default, as they cannot
    // make the geometry invalid.
    state.id = std::isfinite(id) && id >= 0 && id <= 4294967295.0 ? static_cast<std::uint32_t>(id) : 0;
    const QString mode = form["blendMode"].toString();
    state.blendMode = mode == "erase" ? QStringLiteral("erase") : mode.isEmpty() ? QString() : QStringLiteral("normal");
    const double alpha = form["alpha"].toNumber();
    state.alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1;
    const double color = form["color"].toNumber();
    // Keeps the low 24 bits: 16777216 + 255 becomes 255.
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

void RenderStateList::replaceBack(RenderState state) {
    if (!_last)
        return push_back(std::move(state));
    auto node = std::make_shared<Node>();
    // The new node takes the place of the last one, with the same size and the same predecessor. A
    // list that shares the old last node keeps it unchanged.
    node->size = _last->size;
    node->state = std::move(state);
    node->previous = _last->previous;
    _last = std::move(node);
}

std::vector<RenderState> RenderStateList::toVector() const {
    std::vector<RenderState> states;
    states.reserve(size());
    for (const Node* node = _last.get(); node; node = node->previous.get())
        states.push_back(node->state);
    std::ranges::reverse(states);
    return states;
}

} // namespace lm::drawcanvas
