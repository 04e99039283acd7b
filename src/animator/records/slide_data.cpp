#include "animator/records/slide_data.h"

#include "foundation/util/log.h"

#include "platform/codec/images.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"
#include "platform/runtime/background_work.h"

#include <QScopeGuard>
#include <QSet>
#include <QVersionNumber>
#include <QtEndian>

#include <limits>

namespace lm::animator {
namespace {

struct SlideStatics {
    bool legacy1 = false;
    bool legacy2 = false;
    bool legacy3 = false;
    int counter = 0;
    /// Slides and notes read under the innermost `ReadLimit`, and whether one is held.
    int read = 0;
    qsizetype notes = 0;
    bool limited = false;
    /// Under a `ReadLimit`: the slide first read of each body met by reference, by the body's bytes and version.
    /// Every later slide of that body takes its values, so a body shared by many slides is read once.
    SlideData::ReadLimit::SharedBodies shared;
    /// The pixels of the picture packed last, and what they were packed to: slides of one view share a picture.
    QByteArray lastPixels;
    int lastWidth = 0;
    QByteArray lastPacked;
};
Global<SlideStatics> statics;

/// A thumbnail's stored form made ahead for a save, and the packed bytes that it was made from, held meanwhile.
struct LentPicture {
    QByteArray packed;
    SlideData::StoredPicture picture;
};
Global<std::map<const char*, LentPicture>> lent;

SlideData::StoredPicture lentPicture(const QByteArray& packed) {
    const auto found = lent->find(packed.constData());
    if (found != lent->end() && found->second.packed.size() == packed.size())
        return found->second.picture;
    return SlideData::storedPicture(packed);
}

bool exceedsPicture(double width, double height) {
    return width > LessonBounds::MaxPictureWidth || height > LessonBounds::MaxPictureHeight;
}

[[noreturn]] void refusePicture(double width, double height) {
    throw codec::SizeError(QString("SlideData: a picture of %1 × %2 pixels is larger than a slide's %3 × %4")
                               .arg(width)
                               .arg(height)
                               .arg(LessonBounds::MaxPictureWidth)
                               .arg(LessonBounds::MaxPictureHeight));
}

const QString InvalidVersion = "Invalid version data. Bypassing to legacy deserializer.";

Value notesValue(const std::optional<std::vector<Ref<Annotation>>>& notes) {
    if (!notes)
        return nullptr;
    const auto list = make<ValueList>();
    list->type = ValueList::Type::ObjectVector;
    list->elementAlias = "Annotation";
    for (const auto& note : *notes)
        list->items.emplace_back(note);
    return list;
}

void countNotes(qsizetype count) {
    if (statics->limited && (statics->notes += count) > LessonBounds::MaxNotes)
        throw codec::SizeError(QString("SlideData: the lesson holds more than %1 notes").arg(LessonBounds::MaxNotes));
}

/// A list that many slides share by reference is copied for each, so each counts it before it is copied.
std::optional<std::vector<Ref<Annotation>>> notesFrom(const Value& value) {
    const auto list = value.asList();
    if (!list)
        return std::nullopt;
    countNotes(qsizetype(list->items.size()));
    std::vector<Ref<Annotation>> notes;
    for (const auto& item : list->items)
        if (const auto note = Annotation::from(item))
            notes.push_back(note);
    return notes;
}

/// A note of its own with every member of the original's.
Ref<Annotation> copyOf(const Ref<Annotation>& note) {
    if (!note)
        return nullptr;
    auto copy = make<Annotation>();
    for (const auto& member : note->properties())
        member.set(*copy, member.get(*note));
    return copy;
}

/// What reading a slide's note and notes charges its budget, each note a copy of its own, as a slide's writer charges
/// its budget for them: each is a value of its own in the body, and every note in it is written in full.
SlideData::ReadLimit::NotesCost costOfCopies(const Ref<Annotation>& annotation,
                                             const std::optional<std::vector<Ref<Annotation>>>& notes) {
    constexpr qsizetype Unbounded = qsizetype(1) << 60;
    codec::Amf3Budget probe(Unbounded);
    probe.allowContent(Unbounded);
    codec::Amf3Writer writer;
    writer.budget = &probe;
    if (annotation)
        writer.writeValue(copyOf(annotation));
    if (notes) {
        std::vector<Ref<Annotation>> copies;
        for (const auto& note : *notes)
            copies.push_back(copyOf(note));
        writer.writeValue(notesValue(copies));
    }
    return {.notes = int(bool(annotation)) + (notes ? int(notes->size()) : 0),
            .values = probe.used(),
            .content = Unbounded - probe.contentLeft()};
}

} // namespace

bool& SlideData::LEGACY_BYTE_VERSION_1() {
    return statics->legacy1;
}
bool& SlideData::LEGACY_BYTE_VERSION_2() {
    return statics->legacy2;
}
bool& SlideData::LEGACY_BYTE_VERSION_3() {
    return statics->legacy3;
}

void SlideData::disableLegacyVersions() {
    statics->legacy1 = statics->legacy2 = statics->legacy3 = false;
}

void SlideData::resetCounter() {
    statics->counter = 0;
}

void SlideData::numberAfter(const std::vector<Ref<SlideData>>& slides) {
    int highest = 0;
    for (const auto& slide : slides) {
        if (!slide)
            continue;
        highest = std::max(highest, slide->id);
        const QString prefix = slide->defaultSlideName + ' ';
        bool isNumber = false;
        if (const int named = slide->name().startsWith(prefix) ? slide->name().mid(prefix.size()).toInt(&isNumber) : 0;
            isNumber)
            highest = std::max(highest, named);
    }
    statics->counter = highest;
}

int SlideData::counter() {
    return statics->counter;
}

void SlideData::setCounter(int value) {
    statics->counter = value;
}

SlideData::ReadLimit::ReadLimit()
    : _outerCount(statics->read), _outerNotes(statics->notes), _outerActive(statics->limited),
      _outerShared(std::make_shared<SharedBodies>(std::exchange(statics->shared, {}))) {
    statics->read = 0;
    statics->notes = 0;
    statics->limited = true;
}

SlideData::ReadLimit::~ReadLimit() {
    statics->read = _outerCount;
    statics->notes = _outerNotes;
    statics->limited = _outerActive;
    statics->shared = std::move(*_outerShared);
    // What the cache holds belongs to the file that was read.
    statics->lastPixels = statics->lastPacked = {};
}

void SlideData::refuseTooManyNotes(const std::vector<Ref<SlideData>>& slides) {
    qsizetype count = 0;
    for (const auto& slide : slides)
        count += slide && slide->notes ? qsizetype(slide->notes->size()) : 0;
    if (count > LessonBounds::MaxNotes)
        throw codec::SizeError(
            QString("The slides hold %1 notes; a lesson may hold at most %2").arg(count).arg(LessonBounds::MaxNotes));
}

// The counter stops at the largest number rather than run over, should a file's slide carry it.
SlideData::SlideData()
    : id(statics->counter < std::numeric_limits<int>::max() ? ++statics->counter : statics->counter),
      _name(defaultSlideName + ' ' + QString::number(id)) {}

Ref<SlideData> SlideData::clone() const {
    auto copy = make<SlideData>();
    // Every save goes through a copy, so a copy without the modules' data would lose it for good.
    copy->shareValuesOf(*this);
    copy->defaultSlideName = defaultSlideName;
    copy->annotation = annotation ? annotation->clone() : nullptr;
    if (notes) {
        copy->notes.emplace();
        for (const auto& note : *notes)
            copy->notes->push_back(note->clone());
    } else {
        copy->notes.reset();
    }
    return copy;
}

void SlideData::shareValuesOf(const SlideData& other) {
    id = other.id;
    frame = other.frame;
    cameraSettings = other.cameraSettings;
    elementStates = other.elementStates;
    lplModelId = other.lplModelId;
    backgroundId = other.backgroundId;
    duration = other.duration;
    _name = other._name;
    // Labels and extra data are plain values that are replaced, never changed in place, so copies share them.
    labelsData = other.labelsData;
    _extraData = other._extraData;
    _packedBitmap = other._packedBitmap;
}

void SlideData::addNote(const Ref<Annotation>& note) {
    if (!notes)
        notes.emplace();
    notes->push_back(note);
}

void SlideData::removeNote(const Ref<Annotation>& note) {
    if (notes)
        std::erase(*notes, note);
}

void SlideData::setName(const QString& name) {
    _name = name;
    tell(nameChangeCallback);
}

QImage SlideData::bitmapData() const {
    if (_packedBitmap.isEmpty())
        return {};
    return codec::tryDecodePicture(_packedBitmap, codec::MaxPictureBytes, "PNG").convertToFormat(QImage::Format_ARGB32);
}

SlideData::StoredPicture SlideData::storedPicture(const QByteArray& packed) {
    const QImage bitmap =
        packed.isEmpty() ? QImage() : QImage::fromData(packed, "PNG").convertToFormat(QImage::Format_ARGB32);
    if (bitmap.isNull())
        return {};
    QByteArray pixels(qsizetype(bitmap.width()) * bitmap.height() * 4, Qt::Uninitialized);
    char* target = pixels.data();
    for (int row = 0; row < bitmap.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(row));
        for (int column = 0; column < bitmap.width(); ++column, target += 4)
            qToBigEndian<std::uint32_t>(line[column], target);
    }
    return {bitmap.width(), bitmap.height(), pixels};
}

void SlideData::prepareStoredPictures(const std::vector<Ref<SlideData>>& slides, Callback<> then) {
    // Slides of one view share their packed thumbnail: each is made once.
    auto packed = std::make_shared<std::vector<QByteArray>>();
    QSet<const char*> seen;
    for (const auto& slide : slides)
        if (slide && !slide->_packedBitmap.isEmpty() && !seen.contains(slide->_packedBitmap.constData())) {
            seen.insert(slide->_packedBitmap.constData());
            packed->push_back(slide->_packedBitmap);
        }
    auto made = std::make_shared<std::vector<StoredPicture>>();
    const Owner owner = then.owner();
    runtime::BackgroundWork::start(
        [packed, made](const runtime::BackgroundWork::Progress&) {
            made->reserve(packed->size());
            for (const QByteArray& picture : *packed)
                made->push_back(storedPicture(picture));
            return QByteArray();
        },
        {}, {owner, [packed, made, then](const runtime::BackgroundWork::Outcome& outcome) {
                 outcome();
                 // The packed bytes are held meanwhile, so no other picture can come to lie where one of them lies.
                 for (std::size_t index = 0; index < packed->size(); ++index)
                     lent->emplace((*packed)[index].constData(), LentPicture{(*packed)[index], (*made)[index]});
                 // A slide's pictures are as large as its record: none outlives the writing that borrowed it.
                 const auto giveBack = qScopeGuard([packed, made] {
                     lent->clear();
                     *made = {};
                     *packed = {};
                 });
                 then();
             }});
}

void SlideData::setBitmapData(const QImage& image) {
    if (!image.isNull())
        packBitmap(image);
    tell(bitmapDataChangeCallback);
}

void SlideData::packBitmap(const QImage& image) {
    // PNG keeps every channel of every pixel, the colour under a transparent one included, so that the slide is saved
    // as it was captured or read.
    _packedBitmap = codec::encodePng(image.convertToFormat(QImage::Format_ARGB32));
}

bool SlideData::setBitmapRaw(int width, int height, const QByteArray& pixels) {
    const bool fits =
        width > 0 && height > 0 && !exceedsPicture(width, height) && pixels.size() == qsizetype(width) * height * 4;
    if (!fits) {
        problems().warn("SlideData.setBitmapRaw()", QString("A thumbnail of %1 × %2 pixels with %3 bytes is skipped")
                                                        .arg(width)
                                                        .arg(height)
                                                        .arg(pixels.size()));
        return false;
    }
    auto& cache = *statics;
    if (cache.lastWidth == width && cache.lastPixels == pixels) {
        _packedBitmap = cache.lastPacked;
        tell(bitmapDataChangeCallback);
        return true;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        const char* source = pixels.constData() + qsizetype(row) * width * 4;
        for (int column = 0; column < width; ++column)
            line[column] = qFromBigEndian<std::uint32_t>(source + column * 4);
    }
    packBitmap(image);
    cache.lastPixels = pixels;
    cache.lastWidth = width;
    cache.lastPacked = _packedBitmap;
    tell(bitmapDataChangeCallback);
    return true;
}

void SlideData::setExtraData(const Value& data) {
    _extraData = data;
    tell(extraDataChangeCallback);
}

void SlideData::tell(const Callback<Ref<SlideData>>& observer) {
    if (observer)
        observer(ref(this));
}

QString SlideData::toString() const {
    return defaultSlideName + " : " + _name;
}

void SlideData::writeExternal(codec::Amf3Writer& output) const {
    output.writeText(VERSION);
    output.writeByteArray([&] {
        codec::Amf3Writer body;
        body.holdsLargeArrays = output.holdsLargeArrays; // so that the pictures are copied once, if at all
        body.budget = output.budget;
        writeBody(body, true);
        return body.spliced();
    });
}

void SlideData::writeBody(codec::Amf3Writer& body, bool isVersion2) const {
    body.write<std::int32_t>(id);
    body.write<std::int32_t>(frame);
    body.writeText(cameraSettings);
    body.write<std::uint8_t>(isDirty ? 1 : 0);
    if (isVersion2)
        body.writeValue(elementStates.isNull() ? Value(nullptr) : Value(elementStates));
    else
        body.writeText(elementStates);
    body.writeText(lplModelId);
    body.write<std::uint32_t>(backgroundId);
    body.write<std::int32_t>(duration);
    body.writeValue(annotation);
    body.writeValue(_extraData.isUndefined() ? Value(nullptr) : _extraData);
    body.writeValue(notesValue(notes));
    if (const StoredPicture picture = lentPicture(_packedBitmap); picture.pixels.isNull()) {
        body.writeValue(nullptr);
        body.writeValue(nullptr);
    } else {
        if (exceedsPicture(picture.width, picture.height))
            refusePicture(picture.width, picture.height);
        const auto bounds = make<RectangleRecord>();
        bounds->width = picture.width;
        bounds->height = picture.height;
        body.writeValue(bounds);
        body.writeValue(picture.pixels);
    }
    body.writeValue(labelsData.isUndefined() ? Value(nullptr) : labelsData);
    body.writeText(_name);
}

void SlideData::readBasicFields(codec::Amf3Reader& input, bool elementStatesAsAmf3) {
    id = input.read<std::int32_t>();
    frame = input.read<std::int32_t>();
    cameraSettings = input.readText();
    isDirty = input.read<std::uint8_t>() != 0;
    if (elementStatesAsAmf3) {
        const Value states = input.readValue();
        elementStates = states.isText() ? states.toString() : QString();
    } else {
        elementStates = input.readText();
    }
    lplModelId = input.readText();
    backgroundId = input.read<std::uint32_t>();
    duration = input.read<std::int32_t>();
    annotation = Annotation::from(input.readValue());
    _extraData = input.readValue();
    if (_extraData.isNull())
        _extraData = {};
    notes = notesFrom(input.readValue());
    const Value bounds = input.readValue();
    // Refused before its pixels are read: they would cost what the bounds claim.
    if (const auto rectangle = bounds.asObject<RectangleRecord>();
        rectangle && exceedsPicture(rectangle->width, rectangle->height))
        refusePicture(rectangle->width, rectangle->height);
    readImage(bounds, input.readValue());
}

void SlideData::readImage(const Value& bounds, const Value& pixels) {
    const auto rectangle = bounds.asObject<RectangleRecord>();
    if (!rectangle || pixels.kind() != Value::Kind::Bytes) {
        _packedBitmap = {};
        return;
    }
    if (!setBitmapRaw(toInt(rectangle->width), toInt(rectangle->height), pixels.toBytes()))
        _packedBitmap = {};
}

template <class Read>
void SlideData::readLeniently(Read read) {
    try {
        read();
    } catch (const codec::SizeError&) {
        throw;
    } catch (const Error&) {
        // An older writer may have stopped before this field; the slide keeps what its construction gave it.
    }
}

void SlideData::readExternal(codec::Amf3Reader& input) {
    const auto& flags = *statics;
    if (statics->limited && ++statics->read > LessonBounds::MaxSlides)
        throw codec::SizeError(QString("SlideData: the lesson holds more than %1 slides").arg(LessonBounds::MaxSlides));
    if (flags.legacy1 || flags.legacy2 || flags.legacy3) {
        readBasicFields(input, false);
        if (!flags.legacy1)
            readLeniently([&] {
                labelsData = input.readValue();
                if (labelsData.isNull())
                    labelsData = {};
            });
        if (!flags.legacy1 && !flags.legacy2)
            readLeniently([&] { _name = input.readText(); });
        return;
    }

    const QString version = input.readText();
    if (version.isEmpty())
        throw Error(InvalidVersion);
    const Value wrapper = input.readValue();
    const bool byReference = input.lastWasReference() && statics->limited;
    if (wrapper.kind() != Value::Kind::Bytes) {
        Log::warning("SlideData.readExternal()",
                     "The body of slide " + QString::number(id) + " is no byte array; it keeps its defaults.");
        return;
    }
    // The older layout stands in for versions before this one; a later version's body would read as nonsense, which
    // then shows as the slide's texts.
    if (const auto known = QVersionNumber::fromString(version);
        known.isNull() || QVersionNumber::compare(known, QVersionNumber::fromString(VERSION)) > 0) {
        Log::warning("SlideData.readExternal()", "The body of slide " + QString::number(id) +
                                                     " is of a later version; the slide keeps its defaults.");
        return;
    }
    const QByteArray bytes = wrapper.toBytes();
    const auto key = std::pair(std::pair(bytes.constData(), bytes.size()), version);
    if (byReference) {
        if (const auto known = statics->shared.constFind(key); known != statics->shared.cend())
            return takeBody(*known, input.budget);
    }
    readVersionedBody(bytes, version, input);
    if (byReference)
        statics->shared.insert(key, {bytes, ref(this), costOfCopies(annotation, notes)});
}

void SlideData::takeBody(const ReadLimit::SharedBody& body, codec::Amf3Budget* budget) {
    const SlideData& built = *body.slide;
    countNotes(built.notes ? qsizetype(built.notes->size()) : 0);
    if (budget) {
        for (int note = 0; note < body.notesCost.notes; ++note)
            budget->meet("Annotation");
        budget->charge(body.notesCost.values);
        budget->chargeContent(body.notesCost.content);
    }
    shareValuesOf(built);
    isDirty = built.isDirty;
    // The notes are changed in place by the slide's editors, so each slide has its own.
    annotation = copyOf(built.annotation);
    notes.reset();
    if (built.notes) {
        notes.emplace();
        for (const auto& note : *built.notes)
            notes->push_back(copyOf(note));
    }
}

void SlideData::readVersionedBody(const QByteArray& bytes, const QString& version, codec::Amf3Reader& input) {
    codec::Amf3Reader body(bytes);
    body.refusesUnknownAliases = input.refusesUnknownAliases;
    body.budget = input.budget; // the file's, whose bounds its bodies share
    try {
        readBasicFields(body, version == VERSION);
        if (version == VERSION || version == "1.0") {
            labelsData = body.readValue();
            if (labelsData.isNull())
                labelsData = {};
            _name = body.readText();
        } else {
            readLeniently([&] {
                labelsData = body.readValue();
                if (labelsData.isNull())
                    labelsData = {};
            });
            readLeniently([&] { _name = body.readText(); });
        }
    } catch (const codec::SizeError&) {
        throw; // not damage: a slide that no program of ours writes
    } catch (const Error& error) {
        // A damaged body costs only this slide's later fields; the stream around it goes on after the wrapper.
        Log::warning("SlideData.readExternal()",
                     "The body of slide " + QString::number(id) +
                         " is damaged, its later fields keep their defaults: " + error.message());
    }
}

const PropertyTable& RectangleRecord::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("x", &RectangleRecord::x),
                                         property("y", &RectangleRecord::y),
                                         property("width", &RectangleRecord::width),
                                         property("height", &RectangleRecord::height),
                                     }};
    return table;
}

} // namespace lm::animator
