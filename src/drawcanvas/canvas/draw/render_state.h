#pragma once

#include "platform/core/value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lm::drawcanvas {

/// The stored geometry of one or more strokes drawn the same way: nine numbers a vertex (x, y, 0, red, green, blue,
/// alpha 1, u, v) and a triangle list counted from the state's first vertex.
///
/// The geometry is immutable and shared: a clone copies nothing but a reference, and merging appends a reference to
/// the other state's pieces. So the many copies that undo, mementos and recordings keep of one picture cost little
/// beyond the strokes themselves. A stroke's vertices share their depth and colour, and their texture coordinates
/// are their position but where a join moved a corner, so each piece keeps only what differs, exactly: the lists
/// are built again, number for number, when they are asked for.
class RenderState {
public:
    RenderState() = default;

    std::uint32_t id = 0;
    /// "normal" or "erase"; empty until set.
    QString blendMode;
    /// An opaque brush is stored as 0.999.
    double alpha = 1;
    /// The brush colour; not used for drawing.
    std::uint32_t color = 0;

    std::size_t vertexNumberCount() const { return _geometry ? _geometry->vertexNumbers : 0; }
    std::size_t vertexCount() const { return vertexNumberCount() / 9; }
    std::size_t indexCount() const { return _geometry ? _geometry->indexCount : 0; }
    /// The whole lists, built on each call.
    std::vector<double> vertices() const;
    std::vector<std::uint32_t> indices() const;
    void setVertices(std::vector<double> vertices);
    void setIndices(std::vector<std::uint32_t> indices);
    /// Calls `piece(vertices, indices, first vertex number)` for every stroke in the state, in order, with its lists
    /// built for the call.
    template <class F>
    void forEachPiece(F piece) const;
    /// The memory that the geometry holds, shared or not.
    std::size_t keptBytes() const;

    /// Whether a stroke drawn with these settings may join this state: only opaque ones of one blend mode.
    bool isMergeable(const QString& blendMode, double alpha) const;
    /// Appends a stroke, its indices counted from its own first vertex.
    void add(std::vector<double> vertices, std::vector<std::uint32_t> indices);
    /// Appends the other state's strokes when `isMergeable` allows.
    bool merge(const RenderState& other);
    RenderState clone() const { return *this; }
    bool equals(const RenderState& other) const;

    /// The stored form, a sealed object "RenderState".
    Value toValue() const;
    /// Null when the form breaks the invariants (a vertex list that is not nine numbers a vertex, an index past the
    /// vertices, more than the limits allow); nothing is allocated for such a form.
    static std::optional<RenderState> fromValue(const Value& form);

    static constexpr std::size_t MaxVertexNumbers = 9 * 4'000'000;
    static constexpr std::size_t MaxIndices = 3 * 8'000'000;

private:
    /// One stroke's lists, kept in as few numbers as give them back exactly.
    class Piece {
    public:
        Piece(const std::vector<double>& vertices, std::vector<std::uint32_t> indices);
        std::size_t vertexNumbers() const;
        std::size_t indexCount() const { return _small.empty() ? _large.size() : _small.size(); }
        std::vector<double> vertices() const;
        std::vector<std::uint32_t> indices() const;
        std::size_t keptBytes() const;

    private:
        /// x and y of every vertex, or all nine numbers of every vertex when they do not share the rest.
        std::vector<double> _numbers;
        bool _isWhole = false;
        /// Depth, red, green, blue and alpha of every vertex.
        std::array<double, 5> _shared{};
        /// The vertices whose texture coordinates are not their position, and those coordinates.
        std::vector<std::uint32_t> _moved;
        std::vector<double> _movedUv;
        /// The indices, in 16 bits when every one fits.
        std::vector<std::uint16_t> _small;
        std::vector<std::uint32_t> _large;
    };
    /// Newest piece first; a piece is never changed once made.
    struct Node {
        std::shared_ptr<const Piece> piece;
        mutable std::shared_ptr<const Node> previous;
        std::size_t vertexNumbers = 0;
        std::size_t indexCount = 0;
        ~Node();
    };
    void push(std::shared_ptr<const Piece> piece);
    std::vector<const Node*> pieces() const;

    std::shared_ptr<const Node> _geometry;
};

template <class F>
void RenderState::forEachPiece(F piece) const {
    std::size_t first = 0;
    for (const Node* node : pieces()) {
        piece(node->piece->vertices(), node->piece->indices(), first);
        first += node->piece->vertexNumbers() / 9;
    }
}

/// A list of render states in drawing order that is copied by reference: the copies that strokes and mementos keep
/// share everything but what they change.
class RenderStateList {
public:
    RenderStateList() = default;
    explicit RenderStateList(const std::vector<RenderState>& states);

    std::size_t size() const { return _last ? _last->size : 0; }
    bool empty() const { return size() == 0; }
    const RenderState& back() const { return _last->state; }
    void push_back(RenderState state);
    void replaceBack(RenderState state);
    /// Oldest first.
    std::vector<RenderState> toVector() const;
    template <class F>
    void forEach(F function) const {
        for (const RenderState& state : toVector())
            function(state);
    }

private:
    struct Node {
        RenderState state;
        mutable std::shared_ptr<const Node> previous;
        std::size_t size = 0;
        ~Node();
    };
    std::shared_ptr<const Node> _last;
};

} // namespace lm::drawcanvas
