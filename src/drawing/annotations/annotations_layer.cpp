/*
 * Keeps the notes in one vector in the order they were inserted, with a map from id to vector
 * index beside it; both must change together. New notes pass through `add`, which finds a free id
 * and position, then `insert`, which builds the window. Loading skips `add`: each stored id is
 * removed and inserted again as it stands. Deletion by the user arrives as a notification that
 * carries the record, not the id. Saving and loading share one entry format and one set of limits,
 * so a change to either side has to be made in both.
 */
#include "drawing/annotations/annotations_layer.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/log.h"
#include "model/records/annotation.h"
#include "platform/codec/amf3.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/stage.h"

namespace lm::drawing {

AnnotationsLayer::AnnotationsLayer() {
    // Stands in until a module sets its own function. Windows are handed the function when they
    // are inserted, so a later change reaches only the notes inserted after it.
    _boundsFunction = [this] { return ownBounds(); };
}

void AnnotationsLayer::construct() {
    Sprite::construct();
    // The notification is global, so every layer that listens hears of a deletion in any of them.
    // A layer that does not hold that very record finds no match and does nothing.
    NotificationCenter::addEventListener(AnnotationView::ON_CLOSED_FOR_DELETION, this,
                                         [this](NotificationEvent& event) {
                                             if (const auto record = event.data<Annotation>())
                                                 removeAnnotation(*record);
                                         });
    on(display::TouchEvent::TOUCH, this, [this](display::TouchEvent& event) {
        // The flag is static and shared by all layers. Each touch event that reaches a layer
        // rewrites it, so a touch on none of that layer's notes sets it back to false.
        hasTouch = std::ranges::any_of(event.touches, [this](const display::Touch& touch) {
            return std::ranges::any_of(_entries, [&](const auto& entry) { return touch.isOn(entry.view.get()); });
        });
    });
}

QRectF AnnotationsLayer::ownBounds() const {
    // The native stage's content may be smaller than the window; the window's area is what notes may use.
    return QRectF(QPointF(), display::nativeStage().stageSize());
}

// Splits a trailing number off the candidate and counts up from it until the id is free. "note7"
// stays if it is free and otherwise becomes "note8"; "note" has no digits and starts at "note0";
// an empty candidate starts at "annotation1" with the default prefix. Leading zeros are lost:
// "note007" becomes "note7".
QString AnnotationsLayer::uniqueId(const QString& candidate) const {
    QString prefix = default_id_prefix;
    std::uint32_t n = 1;
    if (!candidate.isEmpty()) {
        qsizetype digits = candidate.size();
        // `isDigit` also accepts digits of other scripts, for which subtracting '0' below would
        // give a wrong value, hence the ASCII test.
        while (digits > 0 && candidate[digits - 1].isDigit() && candidate[digits - 1].unicode() < 128)
            --digits;
        prefix = candidate.left(digits);
        n = 0;
        for (qsizetype i = digits; i < candidate.size(); ++i)
            n = n * 10 + static_cast<std::uint32_t>(candidate[i].unicode() - '0');
    }
    QString id = prefix + QString::number(n);
    while (_ids.contains(id))
        id = prefix + QString::number(++n);
    return id;
}

// The id must not be in use, or two entries would share one slot of the map. `add` ensures this
// through `uniqueId`, `deserialize` by removing the id first.
void AnnotationsLayer::insert(const QString& id, const Ref<Annotation>& record) {
    auto view = make<AnnotationView>(record);
    view->setPlacementBoundsFunction(_boundsFunction);
    view->setUseRelativePositions(false);
    _entries.push_back({id, record, view});
    _ids[id] = _entries.size() - 1;
    addChild(view);
}

// Changes the caller's record before its window is built. The entries are passed once, in order,
// and x and y step independently: at scale 1, with notes at x 100 and then 140, a new one at 100
// moves to 140 and then to 180.
QString AnnotationsLayer::add(const Ref<Annotation>& record, const QString& id) {
    const int step = toInt(40 * uiScale());
    for (const auto& entry : _entries) {
        if (entry.view->x() == record->x)
            record->x += step;
        if (entry.view->y() == record->y)
            record->y += step;
    }
    const QString used = uniqueId(id);
    insert(used, record);
    return used;
}

void AnnotationsLayer::remove(const QString& id) {
    const auto found = _ids.find(id);
    if (found == _ids.end())
        return;
    // The copy keeps record and window alive past the erase. `id` must not be read after it, since
    // `removeAt` and `removeAnnotation` pass a reference to the string inside the erased entry.
    AnnotationRelation entry = _entries[found->second];
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Every entry behind the gap has moved down by one, so the indices are rebuilt rather than
    // patched.
    _ids.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i)
        _ids[_entries[i].id] = i;
    if (entry.view && !entry.view->isDisposed()) {
        entry.view->removeFromParent();
        entry.view->dispose();
    }
    entry.destroy();
}

void AnnotationsLayer::removeAt(int index) {
    if (index >= 0 && index < length())
        remove(_entries[static_cast<std::size_t>(index)].id);
}

// Compares addresses, so a different record with equal contents does not match. The loop has to
// end with the removal, which changes the vector it runs over.
void AnnotationsLayer::removeAnnotation(const Annotation& record) {
    for (const auto& entry : _entries)
        if (entry.annotation.get() == &record)
            return remove(entry.id);
}

Ref<Annotation> AnnotationsLayer::getAnnotation(const QString& id) const {
    const auto found = _ids.find(id);
    return found == _ids.end() ? nullptr : _entries[found->second].annotation;
}

Ref<AnnotationView> AnnotationsLayer::getAnnotationView(const QString& id) const {
    const auto found = _ids.find(id);
    return found == _ids.end() ? nullptr : _entries[found->second].view;
}

// The index follows insertion, not stacking, and shifts down when an earlier note is removed. Out
// of range gives null.
Ref<Annotation> AnnotationsLayer::getAnnotationAt(int index) const {
    return index >= 0 && index < length() ? _entries[static_cast<std::size_t>(index)].annotation : nullptr;
}

Ref<AnnotationView> AnnotationsLayer::getAnnotationViewAt(int index) const {
    return index >= 0 && index < length() ? _entries[static_cast<std::size_t>(index)].view : nullptr;
}

QString AnnotationsLayer::getId(const Annotation& record) const {
    for (const auto& entry : _entries)
        if (entry.annotation.get() == &record)
            return entry.id;
    return {};
}

// An empty id addresses the layer as a whole, whose visibility is separate from that of its notes:
// a note hidden by its id stays hidden when the layer is shown again.
void AnnotationsLayer::show(const QString& id) {
    if (id.isEmpty())
        return setVisible(true);
    if (const auto view = getAnnotationView(id))
        view->setVisible(true);
}

void AnnotationsLayer::hide(const QString& id) {
    if (id.isEmpty())
        return setVisible(false);
    if (const auto view = getAnnotationView(id))
        view->setVisible(false);
}

void AnnotationsLayer::clear() {
    // The loop owns the list it runs over, so a removal by record during a window's disposal finds
    // an empty layer and cannot disturb the iteration.
    for (auto& entry : std::exchange(_entries, {})) {
        if (entry.view) {
            entry.view->removeFromParent();
            entry.view->dispose();
        }
        entry.destroy();
    }
    _ids.clear();
}

namespace {

[[noreturn]] void refuseNotes(const QString& what) {
    throw codec::SizeError("AnnotationsLayer: " + what);
}

/// Reads a blob's entries, each through `take`, against the bounds of a blob and `budget`.
template <class Take>
void readEntries(const QByteArray& bytes, codec::Amf3Budget* budget, Take take) {
    codec::Amf3Budget own(AnnotationsLayer::MaxValuesMemory);
    own.allowContent(2 * bytes.size()); // its texts, each read once, take at most twice the blob's bytes
    codec::Amf3Reader reader(bytes);
    reader.refusesUnknownAliases = true;
    reader.budget = budget ? budget : &own;
    for (int count = 0; reader.remaining() > 0; ++count) {
        // Tested only while bytes remain: a blob of exactly `MaxNotes` entries passes, and one
        // more is refused before it is read.
        if (count == AnnotationsLayer::MaxNotes)
            refuseNotes(QString("a layer holds at most %1 notes").arg(AnnotationsLayer::MaxNotes));
        const auto length = reader.read<std::uint16_t>();
        const QString id = QString::fromUtf8(reader.readBytes(length));
        // Measured from behind the id, as `serialize` does, so that both sides hold the same bytes
        // against `MaxRecordBytes`.
        const qsizetype start = reader.position();
        // Each entry stands alone, as its writer wrote it: a record cannot refer to one read before.
        const auto record = reader.readValue().asObject<Annotation>();
        if (reader.position() - start > AnnotationsLayer::MaxRecordBytes)
            refuseNotes(QString("a note's record may take at most %1 MiB").arg(AnnotationsLayer::MaxRecordBytes >> 20));
        if (!record)
            throw codec::FormatError("AnnotationsLayer: an entry holds no note");
        take(id, record);
    }
}

} // namespace

// The outer loop runs over the children because their order is the stacking order, which
// `_entries` does not follow. `deserialize` adds the windows in blob order and so restores it.
QByteArray AnnotationsLayer::serialize() const {
    QByteArray blob;
    codec::Amf3Budget values(MaxValuesMemory);
    values.allowContent(std::numeric_limits<qsizetype>::max()); // as its reader allows what the blob holds
    int count = 0;
    for (const auto& child : children())
        for (const auto& entry : _entries)
            if (entry.view.get() == child.get()) {
                const QByteArray id = entry.id.toUtf8();
                if (id.size() > 0xFFFF)
                    throw Error("AnnotationsLayer: an id is longer than 65535 bytes");
                if (++count > MaxNotes)
                    refuseNotes(
                        QString("the layer holds %1 notes or more; a layer may hold %2").arg(count).arg(MaxNotes));
                // A fresh writer for each entry keeps references from reaching back into an
                // earlier record, while the budget is shared and adds up over the whole blob.
                codec::Amf3Writer writer;
                writer.budget = &values;
                writer.write<std::uint16_t>(static_cast<std::uint16_t>(id.size()));
                writer.writeBytes(id);
                const qsizetype start = writer.bytes().size();
                writer.writeValue(Value(Ref<Object>(entry.annotation)));
                if (writer.bytes().size() - start > MaxRecordBytes)
                    refuseNotes(QString("a note's record would take %1 MiB; one may take at most %2 MiB")
                                    .arg((writer.bytes().size() - start) >> 20)
                                    .arg(MaxRecordBytes >> 20));
                blob += writer.bytes();
            }
    return blob;
}

// Drops the ids. `isComplete` is written only on a normal return; when a limit is exceeded the
// exception leaves it untouched.
std::vector<Ref<Annotation>> AnnotationsLayer::extractAnnotations(const QByteArray& bytes, bool* isComplete,
                                                                  codec::Amf3Budget* budget) {
    std::vector<Ref<Annotation>> records;
    bool complete = true;
    try {
        readEntries(bytes, budget, [&](const QString&, const Ref<Annotation>& record) { records.push_back(record); });
    } catch (const codec::SizeError&) {
        throw; // not damage: a layer that no program of ours writes
    } catch (const codec::FormatError& error) {
        Log::warning("AnnotationsLayer.extractAnnotations", error.message(), true);
        complete = false;
    }
    if (isComplete)
        *isComplete = complete;
    return records;
}

bool AnnotationsLayer::deserialize(const QByteArray& bytes, codec::Amf3Budget* budget) {
    try {
        readEntries(bytes, budget, [this](const QString& id, const Ref<Annotation>& record) {
            // Does nothing for an id that is not there. A note that replaces another comes out on
            // top, and of two entries with the same id in one blob the later wins.
            remove(id);
            insert(id, record);
        });
    } catch (const codec::SizeError&) {
        throw;
    } catch (const codec::FormatError& error) {
        Log::warning("AnnotationsLayer.deserialize", error.message(), true);
        return false;
    }
    return true;
}

void AnnotationsLayer::onDispose() {
    clear();
    NotificationCenter::removeEventListener(AnnotationView::ON_CLOSED_FOR_DELETION, this);
    Sprite::onDispose();
}

} // namespace lm::drawing
