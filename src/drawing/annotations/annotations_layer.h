#pragma once

#include "drawing/annotations/annotation_view.h"
#include "platform/codec/amf3.h"

namespace lm::drawing {

/// One note of a layer: its id, its record and the window built for it.
struct AnnotationRelation {
    QString id;
    Ref<Annotation> annotation;
    Ref<AnnotationView> view;
    void destroy() {
        annotation = nullptr;
        view = nullptr;
    }
};

/// The notes that a module lays over its view, under unique ids, saved together into one blob: for each note its id
/// (a 16-bit big-endian length and UTF-8) and its record as one AMF3 value under the alias "Annotation". The blob
/// keeps the stacking order. Reading stops at the first entry that is cut short or malformed; what came before stays.
///
/// A blob is bounded by what it holds: at most `MaxNotes` notes, each record at most `MaxRecordBytes`, and values that
/// take at most `MaxValuesMemory` beside their texts (a note's record costs some 2 KB as it is read; its texts, which
/// the blob's size bounds, at most twice their bytes), charged to the
/// budget of the file that the blob is read in when there is one. A blob beyond them throws `codec::SizeError`, from
/// the reader and, before it makes anything, from the writer.
class AnnotationsLayer final : public display::Sprite {
public:
    /// Whether the latest touch that reached a layer involved one of its notes.
    static bool HAS_TOUCH() { return hasTouch; }
    /// The longest record that a blob may hold for one note: its texts, mostly.
    static constexpr qsizetype MaxRecordBytes = 4 * 1024 * 1024;
    /// The most notes of one layer: far more than fit over a view.
    static constexpr int MaxNotes = 10'000;
    /// What the records of a blob may take as they are read, beside their texts: `MaxNotes` at twice what each costs.
    static constexpr qsizetype MaxValuesMemory = MaxNotes * 4 * 1024;

    AnnotationsLayer();

    /// Places a new note, stair-stepped from those at the same spot; answers the id it was given.
    QString add(const Ref<Annotation>& record, const QString& id = {});
    void remove(const QString& id);
    void removeAt(int index);
    void removeAnnotation(const Annotation& record);
    Ref<Annotation> getAnnotation(const QString& id) const;
    Ref<AnnotationView> getAnnotationView(const QString& id) const;
    Ref<Annotation> getAnnotationAt(int index) const;
    Ref<AnnotationView> getAnnotationViewAt(int index) const;
    QString getId(const Annotation& record) const;
    int length() const { return static_cast<int>(_entries.size()); }
    void show(const QString& id = {});
    void hide(const QString& id = {});
    void clear();

    QByteArray serialize() const;
    /// Loads a blob, merging: a note of a stored id replaces the one there. False when the blob was cut short or
    /// malformed; the notes read before that stay. `budget` is that of the file that holds the blob, if any.
    bool deserialize(const QByteArray& bytes, codec::Amf3Budget* budget = nullptr);
    /// The records of a blob in order, without building windows; stops at a damaged entry.
    static std::vector<Ref<Annotation>> extractAnnotations(const QByteArray& bytes, bool* isComplete = nullptr,
                                                           codec::Amf3Budget* budget = nullptr);

    const AnnotationView::BoundsFunction& placementBoundsFunction() const { return _boundsFunction; }
    void setPlacementBoundsFunction(AnnotationView::BoundsFunction bounds) { _boundsFunction = std::move(bounds); }
    QString default_id_prefix = QStringLiteral("annotation");

protected:
    void construct() override;
    void onDispose() override;

private:
    static inline bool hasTouch = false;
    QString uniqueId(const QString& candidate) const;
    void insert(const QString& id, const Ref<Annotation>& record);
    QRectF ownBounds() const;

    std::vector<AnnotationRelation> _entries;
    std::map<QString, std::size_t> _ids;
    AnnotationView::BoundsFunction _boundsFunction;
};

} // namespace lm::drawing
