#pragma once

#include "platform/codec/byte_stream.h"
#include "platform/core/value.h"

#include <functional>

namespace lm::animator {

/// A payload whose animation part is still to be compressed: plain bytes only, taken on the main thread, so that a
/// worker may finish it while the window goes on.
struct UnpackedLPL {
    /// The encoder's id and the scene part; the application part, the extras and the asset part.
    QByteArray head, tail;
    /// The animation record's AMF3, as `IAnimationEncoder::encodeRecordSpliced` gives it.
    codec::SplicedBytes record;

    /// The payload, as `LPLData::getConsolidatedData` would give it once the record were compressed.
    QByteArray pack(const std::function<void(double)>& progress = {}) const;
};

/// The byte container of a lesson: the id of the encoder that wrote the animation, then five parts, each a 32-bit
/// big-endian length and its bytes: the scene, the animation, an application part, the extras (one AMF3 object) and an
/// asset part. There is no magic number and no checksum, and it is not compressed as a whole.
class LPLData {
public:
    static inline const QString EXTRAS_STRUCT_KEY = "lplx";
    static inline const QString EXTRAS_ASSETSCOUNT_KEY = "assetscount";
    static inline const QString EXTRAS_LOCALE_KEY = "locale";
    static inline const QString EXTRAS_LABELS_KEY = "labels";
    static inline const QString EXTRAS_ATLASXML_HD_KEY = "atlasxml";
    static inline const QString EXTRAS_ATLASIMG_HD_KEY = "atlasimg";
    static inline const QString EXTRAS_ATLASXML_SD_KEY = "atlasxmllow";
    static inline const QString EXTRAS_ATLASIMG_SD_KEY = "atlasimglow";

    LPLData() = default;
    /// Parses at once; throws as `parse` does.
    explicit LPLData(const QByteArray& bytes);

    bool hasData() const { return _hasData; }
    /// False for no bytes, leaving everything as it was. A part longer than what remains, and extras that are no
    /// valid AMF3 or hold a class nobody registered, throw `FormatError`, and extras that would take more than
    /// `LessonBounds::MaxPayloadExtrasMemory` throw `codec::SizeError`; the parts read before keep their values.
    bool parse(const QByteArray& bytes);
    /// The payload; an absent id is written as "NONE", absent extras as AMF3 null. Throws `codec::SizeError` for
    /// extras that its reader would refuse.
    QByteArray getConsolidatedData() const;
    /// The same, but with `aniData` taken as the animation record's AMF3, which is left to be compressed.
    UnpackedLPL unpacked() const;

    /// Null when the extras are absent or lack the key.
    Value getExtraData(const QString& key) const;
    void addExtraData(const QString& key, const Value& value);
    /// A map, or null for none.
    void setExtraData(const Value& extras) { _extras = extras; }
    const Value& extraData() const { return _extras; }
    Value getLabelsData() const { return getExtraData(EXTRAS_LABELS_KEY); }
    void setLabelsData(const Value& labels) { addExtraData(EXTRAS_LABELS_KEY, labels); }

    QString encoder_id;
    QByteArray awdData;
    QByteArray aniData;
    QByteArray appData;
    QByteArray assetData;

private:
    QByteArray head() const;
    QByteArray tail() const;

    bool _hasData = false;
    Value _extras = Value::map();
};

/// The kinds of payload, by their encoder ids.
struct LPLType {
    static inline const QString SCENEANIMATION = "SA";
    static inline const QString SCENEANIMATIONEXT = "SAX";
    static inline const QString WHITEBOARDANIMATION = "WBA";
};

} // namespace lm::animator
