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
    _boundsFunction = [this] { return ownBounds(); };
}

void AnnotationsLayer::construct() {
    Sprite::construct();
    NotificationCenter::addEventListener(AnnotationView::ON_CLOSED_FOR_DELETION, this,
                                         [this](NotificationEvent& event) {
                                             if (const auto record = event.data<Annotation>())
                                                 removeAnnotation(*record);
                                         });
    on(display::TouchEvent::TOUCH, this, [this](display::TouchEvent& event) {
        hasTouch = std::ranges::any_of(event.touches, [this](const display::Touch& touch) {
            return std::ranges::any_of(_entries, [&](const auto& entry) { return touch.isOn(entry.view.get()); });
        });
    });
}

QRectF AnnotationsLayer::ownBounds() const {
    // The native stage's content may be smaller than the window; the window's area is what notes may use.
    return QRectF(QPointF(), display::nativeStage().stageSize());
}

QString AnnotationsLayer::uniqueId(const QString& candidate) const {
    QString prefix = default_id_prefix;
    std::uint32_t n = 1;
    if (!candidate.isEmpty()) {
        qsizetype digits = candidate.size();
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

void AnnotationsLayer::insert(const QString& id, const Ref<Annotation>& record) {
    auto view = make<AnnotationView>(record);
    view->setPlacementBoundsFunction(_boundsFunction);
    view->setUseRelativePositions(false);
    _entries.push_back({id, record, view});
    _ids[id] = _entries.size() - 1;
    addChild(view);
}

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
    AnnotationRelation entry = _entries[found->second];
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(found->second));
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
    for (auto& entry : std::exchange(_entries, {})) {
        if (entry.view) {
            entry.view->removeFromParent();
            entry.view->dispose();
        }
        entry.destroy();
    }
    _ids.clear();
}

QByteArray AnnotationsLayer::serialize() const {
    codec::Amf3Writer writer;
    for (const auto& child : children())
        for (const auto& entry : _entries)
            if (entry.view.get() == child.get()) {
                const QByteArray id = entry.id.toUtf8();
                if (id.size() > 0xFFFF)
                    throw Error("AnnotationsLayer: an id is longer than 65535 bytes");
                writer.write<std::uint16_t>(static_cast<std::uint16_t>(id.size()));
                writer.writeBytes(id);
                writer.writeValue(Value(Ref<Object>(entry.annotation)));
            }
    return writer.bytes();
}

std::vector<Ref<Annotation>> AnnotationsLayer::extractAnnotations(const QByteArray& bytes, bool* isComplete) {
    std::vector<Ref<Annotation>> records;
    codec::Amf3Reader reader(bytes);
    reader.refusesUnknownAliases = true;
    bool complete = true;
    try {
        while (reader.remaining() > 0) {
            const auto length = reader.read<std::uint16_t>();
            reader.readBytes(length);
            const auto record = reader.readValue().asObject<Annotation>();
            if (!record)
                throw codec::FormatError("AnnotationsLayer: an entry holds no note");
            records.push_back(record);
        }
    } catch (const codec::FormatError& error) {
        Log::warning("AnnotationsLayer.extractAnnotations", error.message(), true);
        complete = false;
    }
    if (isComplete)
        *isComplete = complete;
    return records;
}

bool AnnotationsLayer::deserialize(const QByteArray& bytes) {
    codec::Amf3Reader reader(bytes);
    reader.refusesUnknownAliases = true;
    try {
        while (reader.remaining() > 0) {
            const auto length = reader.read<std::uint16_t>();
            const QString id = QString::fromUtf8(reader.readBytes(length));
            const auto record = reader.readValue().asObject<Annotation>();
            if (!record)
                throw codec::FormatError("AnnotationsLayer: an entry holds no note");
            remove(id);
            insert(id, record);
        }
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
