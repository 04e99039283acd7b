#pragma once

#include "animator/records/lesson_bounds.h"
#include "model/records/annotation.h"
#include "platform/codec/amf3.h"
#include "platform/core/callback.h"

#include <QImage>

namespace lm::animator {

/// One slide: a snapshot of what a lesson module shows, with a note and a thumbnail, under a name.
///
/// It lays out its own stored form, in a versioned body, and is read under "AnimationState" and "SlideData". The form
/// of the oldest project states carries no version: the project reader says which one it meets by setting one of the
/// three legacy flags around its read (and clearing them after), since the bytes cannot tell.
class SlideData : public Object, public codec::IExternalizable {
public:
    static inline const QString VERSION = "2.0";

    /// While one lives, the slides read count towards `LessonBounds::MaxSlides`, and their notes towards `MaxNotes`:
    /// the one more throws `codec::SizeError`. The readers of a lesson state and of a recording hold one around their
    /// read. A slide counts at each use, but a body that many slides share by reference is read once, and the later
    /// slides share its values. Their notes are copies of their own, which each charge the file's budget what the
    /// notes cost as they are read, and as a slide's writer charges its own budget for them in the slide's body.
    class ReadLimit {
    public:
        /// What the notes of a slide charge the budget as they are read: how many there are, what their values take
        /// and what their texts do.
        struct NotesCost {
            int notes = 0;
            qsizetype values = 0;
            qsizetype content = 0;
        };
        /// A body met by reference: its bytes, the slide first read of it, and what a copy of its notes costs.
        struct SharedBody {
            QByteArray bytes;
            Ref<SlideData> slide;
            NotesCost notesCost;
        };
        /// By a body's bytes and version.
        using SharedBodies = QHash<std::pair<std::pair<const char*, qsizetype>, QString>, SharedBody>;

        ReadLimit();
        ~ReadLimit();
        ReadLimit(const ReadLimit&) = delete;
        ReadLimit& operator=(const ReadLimit&) = delete;

    private:
        int _outerCount;
        qsizetype _outerNotes;
        bool _outerActive;
        std::shared_ptr<SharedBodies> _outerShared;
    };

    /// Read the oldest inline form: no labels and no name.
    static bool& LEGACY_BYTE_VERSION_1();
    /// Inline, with labels and without name.
    static bool& LEGACY_BYTE_VERSION_2();
    /// Inline, with labels and name.
    static bool& LEGACY_BYTE_VERSION_3();
    static void disableLegacyVersions();
    /// The next new slide gets the id 1.
    static void resetCounter();
    /// The next new slide takes the number after the highest that these hold, by id or by a name that a new slide
    /// would be given ("Slide 7"), so that its name repeats none of theirs; 1 when there are none.
    static void numberAfter(const std::vector<Ref<SlideData>>& slides);
    /// The number that the slide made last took. Whoever makes copies that keep their originals' numbers sets it back
    /// afterwards, so that the next new slide follows the last one.
    static int counter();
    static void setCounter(int value);

    /// Throws `codec::SizeError` for slides whose notes, summed, pass `LessonBounds::MaxNotes`: their reader would
    /// refuse them.
    static void refuseTooManyNotes(const std::vector<Ref<SlideData>>& slides);

    /// Takes the next number of the counter as its id and name; so does every slide that a reader makes.
    SlideData();

    /// A copy with its own note and notes; not dirty and without observers. It shares the packed image, the labels and
    /// the extra data, which are replaced, never changed in place. It takes the next number of the counter, then the
    /// original's id.
    Ref<SlideData> clone() const;

    void addNote(const Ref<Annotation>& note);
    /// Every occurrence.
    void removeNote(const Ref<Annotation>& note);

    const QString& name() const { return _name; }
    void setName(const QString& name);
    /// The thumbnail as pixels in ARGB32, null when there is none. The slide keeps it packed without loss (as PNG, a
    /// fraction of the pixels' memory), so each call decodes it anew: a lesson holds many slides, and only the rows
    /// of the list in view need their pixels.
    QImage bitmapData() const;
    /// The memory that the packed thumbnail takes.
    qsizetype bitmapBytes() const { return _packedBitmap.size(); }

    /// A thumbnail as a slide's stored form holds it: its size and its pixels, big-endian ARGB.
    struct StoredPicture {
        int width = 0, height = 0;
        QByteArray pixels;
    };
    /// The stored form of a packed thumbnail, null pixels for none. Plain bytes in and out: any thread may.
    static StoredPicture storedPicture(const QByteArray& packed);
    /// Makes the stored form of the slides' thumbnails on a worker, which is most of what writing many slides costs,
    /// and then calls `then` on this thread. Slides written inside that call copy those pictures rather than make them
    /// again; one whose thumbnail has changed meanwhile makes its own.
    static void prepareStoredPictures(const std::vector<Ref<SlideData>>& slides, Callback<> then);
    /// A null image keeps the current one; the observer is told either way.
    void setBitmapData(const QImage& image);
    /// Builds the image from stored pixels: 4 bytes each, alpha, red, green, blue, rows from the top. Pixels that do
    /// not fill the bounds exactly, and bounds beyond the largest picture (`LessonBounds::MaxPictureWidth` ×
    /// `MaxPictureHeight`), are refused: the slide keeps no image. (A stored slide with such bounds is refused whole
    /// before its pixels are read: see `readExternal`.) The same pixels as those packed last are packed once and
    /// shared.
    bool setBitmapRaw(int width, int height, const QByteArray& pixels);
    const Value& extraData() const { return _extraData; }
    void setExtraData(const Value& data);

    QString toString() const;

    /// Throws `codec::SizeError` for a picture beyond the largest that a slide may hold, which would not open again.
    void writeExternal(codec::Amf3Writer& output) const override;
    /// A damaged body costs only the slide's later fields, but a slide beyond `LessonBounds` throws
    /// `codec::SizeError` for its whole file.
    void readExternal(codec::Amf3Reader& input) override;

    /// Notes of older slides; the text controller merges them into `annotation` and then drops the list.
    std::optional<std::vector<Ref<Annotation>>> notes{std::in_place};
    Value labelsData;
    QString defaultSlideName = "Slide";
    bool isDirty = false;
    int id;
    int frame = 0;
    QString cameraSettings;
    QString elementStates;
    QString lplModelId = "";
    /// 0xFFFFFFFF when none was recorded.
    std::uint32_t backgroundId = 0xFFFFFFFF;
    /// Milliseconds.
    int duration = 3000;
    Ref<Annotation> annotation;

    Callback<Ref<SlideData>> bitmapDataChangeCallback;
    Callback<Ref<SlideData>> nameChangeCallback;
    Callback<Ref<SlideData>> extraDataChangeCallback;

private:
    void writeBody(codec::Amf3Writer& body, bool isVersion2) const;
    /// Fields 1 to 13 in the given encoding; each AMF3 value through `readValue`.
    void readBasicFields(codec::Amf3Reader& input, bool elementStatesAsAmf3);
    void readImage(const Value& bounds, const Value& pixels);
    void readVersionedBody(const QByteArray& bytes, const QString& version, codec::Amf3Reader& input);
    /// Its number, texts and the values that copies share, from `other`; not its notes.
    void shareValuesOf(const SlideData& other);
    /// The values of a slide read before from the same body, its notes copied and charged to `budget`.
    void takeBody(const ReadLimit::SharedBody& body, codec::Amf3Budget* budget);
    template <class Read>
    void readLeniently(Read read);
    void tell(const Callback<Ref<SlideData>>& observer);

    void packBitmap(const QImage& image);

    QString _name;
    /// Never changed in place, so copies of a slide share it.
    QByteArray _packedBitmap;
    Value _extraData;
};

/// The bounds of a stored thumbnail. Stored as "Rectangle".
class RectangleRecord : public Object {
public:
    const PropertyTable& properties() const override;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

} // namespace lm::animator
