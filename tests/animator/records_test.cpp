/*
 * Puts subtitles, labels, audio assets and slides through their setters and through AMF3, either
 * encoding a record and decoding it again or handing the decoder bytes assembled by hand. The base
 * fixture registers the class aliases first, since the decoder goes from the class name in the
 * bytes to a typed record; the slide fixture builds on it and adds a fully filled slide. Hand-made
 * bodies stand in for layouts that the current writer does not produce. Slide numbering and the
 * legacy switches are static state that outlives a test, so tests that depend on an exact number
 * or layout set that state themselves before they make or decode a slide.
 */
#include "animator/records/assets.h"
#include "animator/records/byte_array_helper.h"
#include "animator/records/class_aliases.h"
#include "animator/records/label_data.h"
#include "animator/records/slide_data.h"
#include "animator/records/subtitle.h"
#include "platform/codec/amf3.h"
#include "platform/core/property_table.h"
#include "platform/runtime/files.h"
#include "support/harness.h"

#include <limits>

namespace lm::animator {
namespace {

/// Takes what a subtitle tells it.
class Follower : public Object {
public:
    const PropertyTable& properties() const override {
        // Built once and shared by every follower. The names listed here are what addListener is
        // given as its target, so a field left out of the table could not be reached as "start" or
        // "end".
        static const PropertyTable table{Object::properties(),
                                         {property("start", &Follower::start), property("end", &Follower::end)}};
        return table;
    }
    // Both fields begin at -1, a frame that no subtitle here is ever given, so a value still at -1
    // means that nothing was announced.
    int start = -1;
    int end = -1;
};

struct Records : test::Harness {
    Records() { registerAnimatorClassAliases(); }

    template <class T>
    static Ref<T> roundTrip(const Ref<T>& record) {
        // The type of the decoded expression depends on T, so the call to asObject needs the
        // template keyword to be parsed as one.
        return codec::decodeAmf3(codec::encodeAmf3(record)).template asObject<T>();
    }
};

TEST_F(Records, SubtitlesKeepTheirLengthUntilTheirEndIsSet) {
    struct Case {
        int start, end;
        std::function<void(Subtitle&)> change;
        int wantStart, wantEnd;
    };
    // An end of 0 means that none was set, and the subtitle then lasts 120 frames: 30 gives 150,
    // and moving the start to 60 gives 180. Once an end is set, moving the start leaves it alone,
    // as with 60 and 100. setFrameEnd(35) lands on 45, fifteen frames after the start, although
    // the constructor accepts a length of ten. moveToFrame shifts both ends and keeps that length,
    // so 30 to 40 becomes 0 to 10.
    const Case cases[] = {
        {30, 0, [](Subtitle&) {}, 30, 150},
        {30, 40, [](Subtitle&) {}, 30, 40},
        {30, 0, [](Subtitle& s) { s.setFrameEnd(35); }, 30, 45},
        {30, 0, [](Subtitle& s) { s.setFrameStart(60); }, 60, 180},
        {30, 0, [](Subtitle& s) { s.setFrameEnd(100), s.setFrameStart(60); }, 60, 100},
        {30, 40, [](Subtitle& s) { s.moveToFrame(0); }, 0, 10},
    };
    for (const auto& c : cases) {
        const auto subtitle = make<Subtitle>("Hi", c.start, c.end);
        c.change(*subtitle);
        EXPECT_EQ(subtitle->frameStart(), c.wantStart);
        EXPECT_EQ(subtitle->frameEnd(), c.wantEnd);
    }
    const auto subtitle = make<Subtitle>("Hi", 30);
    // The end frame belongs to the subtitle: with no end given it runs from 30 to 150 inclusive,
    // and 151 is the first frame outside.
    EXPECT_TRUE(subtitle->covers(150));
    EXPECT_FALSE(subtitle->covers(151));
}

TEST_F(Records, ASubtitleTellsEachListenerOnceInItsOrder) {
    const auto subtitle = make<Subtitle>("Hi", 30, 40);
    const auto follower = make<Follower>();
    subtitle->addListener(follower, "frameStart", "start");
    subtitle->addListener(follower, "frameStart", "start");
    subtitle->addListener(follower, "frameEnd", "end");
    subtitle->moveToFrame(0);
    EXPECT_EQ(follower->start, 0);
    EXPECT_EQ(follower->end, 10);

    // Cleared so that the 0 and 10 left by the first subtitle cannot pass for news from the second
    // one.
    follower->start = follower->end = -1;
    const auto drifting = make<Subtitle>("Hi", 30);
    drifting->addListener(follower, "frameStart", "start");
    drifting->addListener(follower, "frameEnd", "end");
    // With no end set, the end follows the start and now reads 170, which is 50 plus 120. That
    // derived change is not announced, so whoever shows the end of such a subtitle has to read it
    // again when the start changes.
    drifting->setFrameStart(50);
    EXPECT_EQ(follower->start, 50);
    EXPECT_EQ(follower->end, -1) << "only the start was announced";
}

TEST_F(Records, ASubtitleComesBackWhateverTheOrderOfItsStoredMembers) {
    const auto subtitle = make<Subtitle>("Salut", 200, 260, 0xFF8800);
    const auto back = roundTrip(subtitle);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "Salut");
    EXPECT_EQ(back->frameStart(), 200);
    EXPECT_EQ(back->frameEnd(), 260);
    EXPECT_EQ(back->color(), 0xFF8800u);

    // The end is listed before the start, so a reader that applied members one by one through the
    // setters could let the later start disturb the end. Both must come out as stored, 200 and
    // 260.
    auto reversed = Value::map({{"color", 5}, {"frameEnd", 260}, {"frameStart", 200}, {"text", "x"}});
    // The alias makes the plain map go out under the class name, which is why it can be read back
    // as a Subtitle.
    reversed.asMap()->alias = "Subtitle";
    const auto read = codec::decodeAmf3(codec::encodeAmf3(reversed)).asObject<Subtitle>();
    EXPECT_EQ(read->frameStart(), 200);
    EXPECT_EQ(read->frameEnd(), 260);
}

TEST_F(Records, AnOldLabelsOpenedFlagIsReadAndNeverWritten) {
    // The old key "defaultvisible" fills defaultOpened, and a map with x, y and z becomes a
    // vector. A member that is absent, as the surface normal is here, stays unset.
    const auto label = LabelData::from(
        Value::map({{"id", "l1"}, {"defaultvisible", true}, {"origin", Value::map({{"x", 1}, {"y", 2}, {"z", 3}})}}));
    EXPECT_TRUE(label->defaultOpened);
    EXPECT_EQ(label->origin, engine::Vector3(1, 2, 3));
    EXPECT_FALSE(label->surfaceNormal);

    const Value stored = codec::decodeAmf3(codec::encodeAmf3(Value(label)));
    const auto back = stored.asObject<LabelData>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->defaultOpened);
    EXPECT_EQ(back->origin, engine::Vector3(1, 2, 3));
    QStringList names;
    // The names are taken from the decoded value and not from the typed label, because the label
    // has the same field whichever of the two keys was stored.
    for (const auto& [name, value] : stored.members())
        names << name;
    EXPECT_TRUE(names.contains("defaultOpened"));
    EXPECT_FALSE(names.contains("defaultvisible"));
}

TEST_F(Records, PartsAreLengthPrefixedAndComparedByteForByte) {
    // An empty part still takes four bytes, a length of zero with nothing after it, and reads back
    // as empty. Leaving it out would make the next part be read in its place.
    QByteArray target;
    EXPECT_EQ(ByteArrayHelper::append(target, {}), 4);
    EXPECT_EQ(target, QByteArray(4, '\0'));
    codec::ByteReader reader(target);
    EXPECT_TRUE(ByteArrayHelper::retrieve(reader).isEmpty());

    // The two arrays have the same size and differ in their last byte alone, so comparing sizes or
    // just a leading stretch would call them equal.
    const QByteArray big(600'000, 'x');
    QByteArray changed = big;
    changed[changed.size() - 1] = 'y';
    EXPECT_TRUE(ByteArrayHelper::compare(big, QByteArray(600'000, 'x')));
    EXPECT_FALSE(ByteArrayHelper::compare(big, changed));
    EXPECT_FALSE(ByteArrayHelper::compare("abc", "abcd"));
    // Two short frames that are not UTF-8 and differ in one byte are two frames.
    EXPECT_FALSE(ByteArrayHelper::compare(QByteArray("\x00\xff\xfe", 3), QByteArray("\x00\xff\xfd", 3)));

    // The prefix promises far more than the two bytes that follow, 1048576 or 4096 depending on
    // the byte order, and the reader must throw rather than return a short part. The literal is
    // split because "ab" would otherwise be taken as further hex digits of the last escape.
    codec::ByteReader lying(QByteArray("\x00\x10\x00\x00"
                                       "ab",
                                       6));
    EXPECT_THROW(ByteArrayHelper::retrieve(lying), codec::FormatError);
}

// Two conditions must hold together: the encoding is MP3 and there are bytes. RAW and WAV give no
// sound even with data, and neither does an MP3 without any.
TEST_F(Records, OnlyAnMp3TrackWithDataPlays) {
    EXPECT_FALSE(AudioAsset("MAIN", AudioEncodingType::RAW, "pcm").getSound());
    EXPECT_FALSE(AudioAsset("MAIN", AudioEncodingType::WAV, "riff").getSound());
    EXPECT_FALSE(AudioAsset("MAIN", AudioEncodingType::MP3).getSound());
    EXPECT_EQ(AudioAsset("MAIN", AudioEncodingType::MP3, "id3").getSound()->mp3, "id3");
}

struct Slides : Records {
    // The values differ from those of a new slide, for instance a duration of 5000 against 3000
    // and a background of 2 against 0xFFFFFFFF, so a field lost in storage or copying shows up
    // instead of matching its default.
    static Ref<SlideData> fullSlide() {
        auto slide = make<SlideData>();
        slide->frame = 42;
        slide->cameraSettings = R"({"pan":10})";
        slide->elementStates = R"({"states":[1]})";
        slide->lplModelId = "praxel.a";
        slide->backgroundId = 2;
        slide->duration = 5000;
        slide->isDirty = true;
        slide->annotation = make<Annotation>();
        slide->annotation->text = "<p>Note</p>";
        slide->addNote(make<Annotation>());
        slide->labelsData = Value::map({{"showingLabels", true}});
        slide->setExtraData(Value::map({{"module", "data"}}));
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(QColor(10, 20, 30, 200));
        slide->setBitmapData(image);
        slide->setName("Cells");
        return slide;
    }
};

TEST_F(Slides, ASlideComesBackWithEveryStoredField) {
    const auto slide = fullSlide();
    const auto back = roundTrip(slide);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, slide->id);
    EXPECT_EQ(back->frame, 42);
    EXPECT_EQ(back->cameraSettings, slide->cameraSettings);
    EXPECT_EQ(back->elementStates, slide->elementStates);
    EXPECT_EQ(back->lplModelId, "praxel.a");
    EXPECT_EQ(back->backgroundId, 2u);
    EXPECT_EQ(back->duration, 5000);
    EXPECT_TRUE(back->isDirty);
    EXPECT_EQ(back->annotation->text, "<p>Note</p>");
    EXPECT_EQ(back->notes->size(), 1u);
    EXPECT_TRUE(back->labelsData["showingLabels"].toBool());
    EXPECT_EQ(back->extraData()["module"].toString(), "data");
    EXPECT_EQ(back->bitmapData().size(), QSize(3, 2));
    // The last pixel of the 3 by 2 picture, with an alpha of 200: it comes out right only if the
    // width, the height and the alpha channel all survived.
    EXPECT_EQ(back->bitmapData().pixel(2, 1), qRgba(10, 20, 30, 200));
    EXPECT_EQ(back->name(), "Cells");

    // The version is stored as a two-byte length, here 3, followed by its characters. The explicit
    // size of the array is needed because the literal begins with a zero byte, and its two pieces
    // keep the "2" out of the hex escape.
    const QByteArray bytes = codec::encodeAmf3(slide);
    EXPECT_TRUE(bytes.contains(QByteArray("\x00\x03"
                                          "2.0",
                                          5)));
}

TEST_F(Slides, APictureIsSavedWithEveryChannelOfEveryPixelAsItWasRead) {
    // Alpha, red, green, blue: a clear pixel with a colour under it, half-clear ones and opaque ones.
    const QByteArray stored = QByteArray::fromHex("00ff8000"
                                                  "80102030"
                                                  "ff0000ff"
                                                  "fffefdfc"
                                                  "01020304"
                                                  "7f7f7f7f");
    const auto slide = make<SlideData>();
    // Six pixels of four bytes make the 24 bytes that a 3 by 2 picture needs. Passing them through
    // premultiplied alpha would wipe the colour ff8000 under the clear first pixel and could round
    // the half-clear ones, so the raw bytes are looked for unchanged in the encoded slide.
    ASSERT_TRUE(slide->setBitmapRaw(3, 2, stored));
    EXPECT_TRUE(codec::encodeAmf3(slide).contains(stored));
    EXPECT_TRUE(codec::encodeAmf3(slide->clone()).contains(stored)) << "and so is a copy's";
    EXPECT_EQ(slide->bitmapData().pixel(1, 0), qRgba(0x10, 0x20, 0x30, 0x80));
    EXPECT_EQ(slide->bitmapData().pixel(0, 0), qRgba(0xff, 0x80, 0x00, 0x00));
}

TEST_F(Slides, ACopyHasItsOwnPartsAndKeepsTheModulesData) {
    SlideData::resetCounter();
    const auto slide = fullSlide();
    const auto copy = slide->clone();
    EXPECT_EQ(copy->id, slide->id);
    EXPECT_EQ(copy->name(), "Cells");
    EXPECT_FALSE(copy->isDirty);
    EXPECT_EQ(copy->extraData()["module"].toString(), "data");
    EXPECT_TRUE(copy->extraData() == slide->extraData()) << "shared: it is replaced, never changed in place";
    EXPECT_NE(copy->annotation, slide->annotation);
    // The full slide took number 1 and the copy used up 2, although the copy carries the id of its
    // source. The next new slide is therefore 3.
    EXPECT_EQ(make<SlideData>()->id, 3) << "the copy took a number";

    SlideData::resetCounter();
    EXPECT_EQ(make<SlideData>()->name(), "Slide 1");
    EXPECT_EQ(make<SlideData>()->name(), "Slide 2");
    const auto plain = make<SlideData>()->clone();
    EXPECT_TRUE(plain->bitmapData().isNull());
}

/// A new slide follows the slides that a lesson holds, whatever their order, however they were renamed and whichever
/// carries the highest number, by its id or by its name; read slides keep their own ids and names.
TEST_F(Slides, ANewSlideTakesTheNumberAfterTheHighestThatTheLessonHolds) {
    struct Held {
        int id;
        QString name;
    };
    // The next number is one more than the highest found among the ids and the names of the exact
    // form "Slide N". An id of 1 named "Slide 9" leads to 10, while "Slide 1b", "Slides 40" and
    // "Slide" count for nothing and leave the highest id, 3, to decide. At the largest int the
    // number stays where it is instead of overflowing.
    const struct Case {
        const char* what;
        std::vector<Held> slides;
        QString next;
    } cases[] = {
        {"none", {}, "Slide 1"},
        {"in order", {{1, "Slide 1"}, {2, "Slide 2"}, {3, "Slide 3"}}, "Slide 4"},
        {"out of order, one deleted", {{5, "Slide 5"}, {2, "Slide 2"}}, "Slide 6"},
        {"renamed", {{1, "Cells"}, {4, "Membrane"}}, "Slide 5"},
        {"a name above the ids", {{1, "Slide 9"}, {2, "Slide 2"}}, "Slide 10"},
        {"names that only look like numbers", {{1, "Slide 1b"}, {2, "Slides 40"}, {3, "Slide"}}, "Slide 4"},
        {"the largest number", {{std::numeric_limits<int>::max(), "Last"}}, "Slide 2147483647"},
    };
    for (const auto& [what, held, next] : cases) {
        SCOPED_TRACE(what);
        // Starts the counter well above most of the cases: numberAfter has to set it from the held
        // slides, downwards too, so an empty lesson gives "Slide 1" and not a number past 40.
        SlideData::setCounter(40);
        std::vector<Ref<SlideData>> slides;
        for (const auto& [id, name] : held) {
            slides.push_back(make<SlideData>());
            slides.back()->id = id;
            slides.back()->setName(name);
        }
        // A list may contain a null slide, and the count has to step over it.
        slides.push_back(nullptr);
        SlideData::numberAfter(slides);
        EXPECT_EQ(make<SlideData>()->name(), next);
        for (std::size_t index = 0; index < held.size(); ++index) {
            EXPECT_EQ(slides[index]->id, held[index].id);
            EXPECT_EQ(slides[index]->name(), held[index].name);
        }
    }
}

TEST_F(Slides, ANoteThatIsThereTwiceGoesTwice) {
    const auto slide = make<SlideData>();
    const auto note = make<Annotation>();
    slide->addNote(note);
    slide->addNote(make<Annotation>());
    slide->addNote(note);
    // Of the three entries two are the same note, and one call removes both, leaving the other
    // note.
    slide->removeNote(note);
    EXPECT_EQ(slide->notes->size(), 1u);
}

/// A slide stored in another version: the body is written by hand.
QByteArray versionedSlide(const QString& version, std::function<void(codec::Amf3Writer&)> body) {
    codec::Amf3Writer inner;
    body(inner);
    QByteArray bytes; // an object with inline externalizable traits
    bytes.append('\x0A').append('\x07');
    const QByteArray alias = "SlideData";
    // AMF3 writes a length shifted left by one, with the low bit set to say that the text follows
    // in place. The nine characters of the alias give 19.
    bytes.append(char(alias.size() << 1 | 1)).append(alias);
    codec::ByteWriter text;
    text.writeText(version);
    bytes.append(text.bytes());
    bytes.append('\x0C');
    const auto size = inner.bytes().size();
    // The same length rule in AMF3's variable-size integer, seven bits to a byte. Up to 63 bytes
    // the shifted value fits in one. A body of 100 gives 201, written as 0x81 and 0x49: the high
    // part 1 with the continuation bit, then 73, and 128 plus 73 is 201. Two bytes are enough for
    // bodies of up to 8191 bytes, so a longer one would need another branch.
    if (size < 64) {
        bytes.append(char(size << 1 | 1));
    } else {
        bytes.append(char(0x80 | (size >> 6)));
        bytes.append(char((size << 1 | 1) & 0x7F));
    }
    bytes.append(inner.bytes());
    return bytes;
}

void basicFields(codec::Amf3Writer& out, bool elementStatesAsValue) {
    // The fields carry no names, so the order and width of these writes are the layout itself. One
    // that is missing, swapped or of another width shifts everything read after it.
    out.write<std::int32_t>(7);
    out.write<std::int32_t>(12);
    out.writeText("cam");
    out.write<std::uint8_t>(0);
    if (elementStatesAsValue)
        out.writeValue("states");
    else
        out.writeText("states");
    out.writeText("model");
    out.write<std::uint32_t>(0xFFFFFFFF);
    out.write<std::int32_t>(3000);
    for (int i = 0; i < 5; ++i)
        out.writeValue(nullptr);
}

TEST_F(Slides, ANoteStoredAsAPlainObjectIsReadAsTheNoteItIs) {
    // Other writers store a note as an object without a class: its text is the slide's note all the same.
    auto plainNote = Value::map({{"text", "<p>Kept</p>"}, {"title", "Cells"}, {"fontSize", 30}, {"unknown", 1}});
    auto otherClass = Value::map({{"text", "<p>not a note</p>"}});
    // This object has a text but names another class, which must be enough to keep it out of the
    // notes.
    otherClass.asMap()->alias = "SomethingElse";
    const auto slide =
        codec::decodeAmf3(versionedSlide("2.0", [&](codec::Amf3Writer& out) {
            // The same beginning as basicFields, except that version 2.0 stores the element states
            // as a value. It is written out here because the places after the duration need
            // content: the first holds the slide's own note and the third its list of notes.
            out.write<std::int32_t>(7);
            out.write<std::int32_t>(12);
            out.writeText("cam");
            out.write<std::uint8_t>(0);
            out.writeValue("states");
            out.writeText("model");
            out.write<std::uint32_t>(0xFFFFFFFF);
            out.write<std::int32_t>(3000);
            out.writeValue(plainNote);
            out.writeValue(nullptr);
            out.writeValue(Value::list({Value::map({{"text", "<p>free</p>"}}), Value::map({{"x", 1}}), otherClass}));
            for (int i = 0; i < 3; ++i)
                out.writeValue(nullptr);
            out.writeText("Plain");
        })).asObject<SlideData>();
    ASSERT_TRUE(slide);
    ASSERT_TRUE(slide->annotation);
    EXPECT_EQ(slide->annotation->text, "<p>Kept</p>");
    EXPECT_EQ(slide->annotation->title, "Cells");
    EXPECT_EQ(slide->annotation->fontSize, 30);
    ASSERT_TRUE(slide->notes);
    // An object without a text, or of another class, holds no note.
    ASSERT_EQ(slide->notes->size(), 1u);
    EXPECT_EQ(slide->notes->front()->text, "<p>free</p>");
    EXPECT_EQ(slide->name(), "Plain");

    // Saved again, it is a note.
    const auto back = roundTrip(slide);
    ASSERT_TRUE(back && back->annotation);
    EXPECT_EQ(back->annotation->text, "<p>Kept</p>");
    EXPECT_TRUE(codec::encodeAmf3(slide).contains("Annotation"));
}

TEST_F(Slides, OlderVersionsReadTheirOwnLayout) {
    const auto v1 = codec::decodeAmf3(versionedSlide("1.0", [](codec::Amf3Writer& out) {
                        basicFields(out, false);
                        out.writeValue(Value::map());
                        out.writeText("Old");
                    })).asObject<SlideData>();
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->elementStates, "states");
    EXPECT_EQ(v1->name(), "Old");
    EXPECT_EQ(v1->backgroundId, 0xFFFFFFFFu);
    EXPECT_TRUE(v1->bitmapData().isNull());

    // This layout ends after the five empty values, with neither labels nor a name, so the slide
    // keeps the numbered name it was made with.
    const auto other = codec::decodeAmf3(versionedSlide("0.9", [](codec::Amf3Writer& out) {
                           basicFields(out, false);
                       })).asObject<SlideData>();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->id, 7);
    EXPECT_TRUE(other->name().startsWith("Slide ")) << "no name stored";
}

TEST_F(Slides, TheThreeInlineFormsOfOldProjectsLoad) {
    struct Case {
        bool& (*flag)();
        bool hasLabels, hasName;
    };
    const Case cases[] = {{&SlideData::LEGACY_BYTE_VERSION_1, false, false},
                          {&SlideData::LEGACY_BYTE_VERSION_2, true, false},
                          {&SlideData::LEGACY_BYTE_VERSION_3, true, true}};
    // These forms have no version text: the fields start right after the alias, so the bytes do
    // not say which form they are, and the decoder relies on the switch that is on.
    for (const Case& form : cases) {
        codec::Amf3Writer fields;
        basicFields(fields, false);
        if (form.hasLabels)
            fields.writeValue(Value::map({{"showingLabels", true}}));
        if (form.hasName)
            fields.writeText("Old");
        const QByteArray alias = "SlideData";
        QByteArray bytes("\x0A\x07", 2);
        bytes.append(char(alias.size() << 1 | 1)).append(alias).append(fields.bytes());
        // The switches are shared by all slides, so they are cleared before one form is chosen and
        // again after decoding. One left on would make later slides be read in that old layout.
        SlideData::disableLegacyVersions();
        form.flag() = true;
        const auto slide = codec::decodeAmf3(bytes).asObject<SlideData>();
        SlideData::disableLegacyVersions();
        ASSERT_TRUE(slide);
        EXPECT_EQ(slide->id, 7);
        EXPECT_EQ(slide->elementStates, "states");
        EXPECT_EQ(slide->labelsData["showingLabels"].toBool(), form.hasLabels);
        EXPECT_EQ(slide->name() == "Old", form.hasName);
    }
}

TEST_F(Slides, AShortBodyCostsOnlyItsOwnSlide) {
    // The body stops after the id, and its length prefix is true to those four bytes. That lets
    // the decoder keep the id 9, leave the other fields at their defaults and go on exactly where
    // the next slide begins.
    const QByteArray cut = versionedSlide("2.0", [](codec::Amf3Writer& out) { out.write<std::int32_t>(9); });
    const QByteArray whole = codec::encodeAmf3(fullSlide());
    // An array of two slides: the damaged one, then a sound one.
    QByteArray bytes("\x09\x05\x01", 3);
    bytes.append(cut).append(whole);
    const Value read = codec::decodeAmf3(bytes);
    ASSERT_EQ(read.items().size(), 2u);
    EXPECT_EQ(read[0].asObject<SlideData>()->id, 9);
    EXPECT_EQ(read[1].asObject<SlideData>()->name(), "Cells");
    const QString log = runtime::tryReadText(storagePath("log/log.txt")).value_or("");
    EXPECT_EQ(log.count("SlideData.readExternal()"), 1) << "tolerated, but not in silence";
}

TEST_F(Slides, ASlideOfALaterVersionKeepsItsDefaultsRatherThanReadAsNonsense) {
    // Read in an older layout, a later body gives texts made of its own bytes, which then show on the screen.
    const auto slide = fullSlide();
    slide->elementStates = R"({"states":[)" + QString("1,").repeated(1500) + "1]}";
    const QByteArray written = codec::encodeAmf3(slide);
    const QByteArray current("\x00\x03"
                             "2.0",
                             5);
    // The version bytes must occur just once, or the replacement below would also alter part of
    // the body.
    ASSERT_EQ(written.count(current), 1);
    for (const char* version : {"9.9", "2.1", "two"}) {
        SCOPED_TRACE(version);
        QByteArray later = written;
        // Each replacement has three characters like "2.0", so the stored length of 3 stays true
        // and nothing after it moves. "two" covers a version that is not a number.
        later.replace(current, QByteArray("\x00\x03", 2) + version);
        const auto read = codec::decodeAmf3(later).asObject<SlideData>();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->cameraSettings, "");
        EXPECT_EQ(read->elementStates, "");
        EXPECT_EQ(read->lplModelId, "");
        EXPECT_TRUE(read->name().startsWith("Slide ")) << read->name().left(40).toStdString();
    }
}

TEST_F(Slides, ANewSlideHasItsDefaultsAndItsVersionedForm) {
    SlideData::resetCounter();
    const auto slide = make<SlideData>();
    EXPECT_EQ(slide->name(), "Slide 1");
    EXPECT_EQ(slide->duration, 3000);
    EXPECT_EQ(slide->backgroundId, 0xFFFFFFFFu);
    const QByteArray bytes = codec::encodeAmf3(slide);
    const QByteArray alias = "SlideData";
    const qsizetype body = bytes.indexOf(alias) + alias.size();
    // The six bytes after the alias are the length 3 in two bytes, the text "2.0" and 0x0C, the
    // AMF3 marker of a byte array. The whole body sits in that array, so its size is known before
    // any field is read.
    EXPECT_EQ(bytes.mid(body, 6), QByteArray("\x00\x03"
                                             "2.0\x0C",
                                             6));
    const auto back = roundTrip(slide);
    // Number 1 is already taken by now, so this name can only have come from the stored bytes.
    EXPECT_EQ(back->name(), "Slide 1");
    EXPECT_EQ(back->backgroundId, 0xFFFFFFFFu);
    EXPECT_EQ(back->duration, 3000);
}

TEST_F(Slides, AnEmptyVersionIsRefused) {
    const QByteArray bytes = versionedSlide("", [](codec::Amf3Writer&) {});
    try {
        codec::decodeAmf3(bytes);
        // A missing version is not tolerated the way a short body is: the error leaves decodeAmf3,
        // and reaching this line means that nothing was thrown.
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "Invalid version data. Bypassing to legacy deserializer.");
    }
}

TEST_F(Slides, AThumbnailThatDoesNotFitItsBoundsIsSkipped) {
    const auto slide = make<SlideData>();
    // A picture needs width times height times four bytes. The first size asks for 40000000000,
    // more than 32 bits can hold, and the second is one byte short of 16. For -2 by -2 the product
    // is 16 and matches the data, so the signs have to be checked on their own. A refusal leaves
    // the slide without a picture, and it can still take a fitting one afterwards.
    EXPECT_FALSE(slide->setBitmapRaw(100000, 100000, QByteArray(16, 0)));
    EXPECT_FALSE(slide->setBitmapRaw(2, 2, QByteArray(15, 0)));
    EXPECT_FALSE(slide->setBitmapRaw(-2, -2, QByteArray(16, 0)));
    EXPECT_TRUE(slide->bitmapData().isNull());
    EXPECT_TRUE(slide->setBitmapRaw(2, 2, QByteArray(16, 0)));
}

} // namespace
} // namespace lm::animator
