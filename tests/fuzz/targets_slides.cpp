#include "animator/records/class_aliases.h"
#include "animator/records/slide_data.h"
#include "fuzz/targets.h"
#include "platform/codec/amf3.h"

namespace lm::test {
namespace {

using animator::SlideData;

/// The first byte chooses the form that the reader expects, as the lesson-project reader does with its flags: 0 the
/// versioned forms, 1 to 3 the three inline forms of the oldest project states. The rest is the stream.
void readSlides(const QByteArray& input) {
    if (input.isEmpty())
        return;
    animator::registerAnimatorClassAliases();
    SlideData::disableLegacyVersions();
    switch (static_cast<unsigned char>(input[0]) % 4) {
    case 1: SlideData::LEGACY_BYTE_VERSION_1() = true; break;
    case 2: SlideData::LEGACY_BYTE_VERSION_2() = true; break;
    case 3: SlideData::LEGACY_BYTE_VERSION_3() = true; break;
    default: break;
    }
    try {
        const Value read = codec::decodeAmf3(input.mid(1));
        SlideData::disableLegacyVersions();
        // What was read is written again, as a save of the project would.
        codec::encodeAmf3(read);
        if (const auto slide = read.asObject<SlideData>())
            slide->clone();
    } catch (const Error&) {
    }
    SlideData::disableLegacyVersions();
}

/// A slide in an inline form: the fields straight in the stream, with labels from form 2 on and a name in form 3.
QByteArray inlineSlide(int form) {
    codec::Amf3Writer fields;
    fields.write<std::int32_t>(4);
    fields.write<std::int32_t>(30);
    fields.writeText(R"({"pan":12})");
    fields.write<std::uint8_t>(1);
    fields.writeText(R"({"states":[]})");
    fields.writeText("praxel.a");
    fields.write<std::uint32_t>(3);
    fields.write<std::int32_t>(3000);
    for (int field = 0; field < 5; ++field)
        fields.writeValue(nullptr);
    if (form >= 2)
        fields.writeValue(Value::map({{"showingLabels", true}}));
    if (form >= 3)
        fields.writeText("Cells");
    QByteArray bytes(1, char(form));
    const QByteArray alias = "SlideData";
    bytes.append('\x0A').append('\x07').append(char(alias.size() << 1 | 1)).append(alias);
    return bytes.append(fields.bytes());
}

QByteArrayList slideSeeds() {
    animator::registerAnimatorClassAliases();
    SlideData::disableLegacyVersions();
    const auto slide = make<SlideData>();
    slide->cameraSettings = R"({"pan":12})";
    slide->elementStates = R"({"states":[]})";
    slide->annotation = make<Annotation>();
    slide->annotation->text = "<p>Note</p>";
    slide->labelsData = Value::map({{"showingLabels", true}});
    slide->setBitmapRaw(2, 1, QByteArray(8, '\x7f'));
    QByteArrayList seeds{QByteArray(1, '\0') + codec::encodeAmf3(slide),
                         QByteArray(1, '\0') + codec::encodeAmf3(Value::list({slide, make<SlideData>()}))};
    for (const int form : {1, 2, 3})
        seeds << inlineSlide(form);
    return seeds;
}

const FuzzTargets SlidesTargets{"slides", {{"slide_record", readSlides, slideSeeds}}};

} // namespace
} // namespace lm::test
