#pragma once

#include "animator/codec/animation_encoder.h"
#include "animator/project/lpl_project.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/engine/mesh.h"

namespace lm::animator::test {

/// AMF3 written by hand, for what our writer never makes: values that refer, by reference, to one shared value.
struct Amf3Bytes {
    static QByteArray u29(std::uint32_t value) {
        QByteArray bytes;
        if (value >= 0x200000) {
            bytes += char(0x80 | value >> 22);
            bytes += char(0x80 | (value >> 15 & 0x7F));
            bytes += char(0x80 | (value >> 8 & 0x7F));
            return bytes + char(value & 0xFF);
        }
        if (value >= 0x4000)
            bytes += char(0x80 | value >> 14);
        if (value >= 0x80)
            bytes += char(0x80 | (value >> 7 & 0x7F));
        return bytes + char(value & 0x7F);
    }
    static QByteArray text(const QByteArray& utf8) { return u29(std::uint32_t(utf8.size()) << 1 | 1) + utf8; }
    /// The header of an inline typed object whose traits come inline: `sealed` members, not dynamic.
    static QByteArray typed(const QByteArray& alias, const QByteArrayList& sealed) {
        QByteArray bytes = "\x0A" + u29(std::uint32_t(sealed.size()) << 4 | 0x03) + text(alias);
        for (const auto& name : sealed)
            bytes += text(name);
        return bytes;
    }
    static QByteArray bytes(const QByteArray& content) {
        return "\x0C" + u29(std::uint32_t(content.size()) << 1 | 1) + content;
    }
    static QByteArray objectReference(std::uint32_t index) { return u29(index << 1); }
};

/// A timeline of `frames` frames, the handler's way: frame by frame after its translation range, or as keyframes.
/// Without extras one state is written in full and every later frame repeats it; with `extras` bytes of text in
/// each state's extras, every frame is written in full, and read as soon as its timeline is.
inline QByteArray timelineOf(int frames, int extras = 0, bool keyframes = false) {
    codec::ByteWriter timeline;
    if (!keyframes)
        for (int bound = 0; bound < 6; ++bound)
            timeline.write<double>(0);
    QByteArray state = QByteArray(20, '\0');
    state += extras ? codec::encodeAmf3(Value::map({{"text", QString(extras, 'e')}})) : QByteArray::fromHex("0a0b0101");
    for (int frame = 0; frame < frames; ++frame) {
        if (frame > 0 && !extras) {
            timeline.write<std::uint16_t>(0);
            timeline.write<std::uint16_t>(0);
            continue;
        }
        timeline.write<std::uint16_t>(std::uint16_t(frame + 1));
        timeline.write<std::uint32_t>(std::uint32_t(state.size()));
        timeline.writeBytes(state);
    }
    return timeline.bytes();
}

inline QByteArray stillTimeline(int frames) {
    return timelineOf(frames);
}

/// A recording whose `tracks` animables all refer to the one timeline of the first; `padding` bytes of description
/// make it larger without making it hold more.
inline QByteArray sharedTimelines(int tracks, int frames, int padding = 0, int extras = 0,
                                  const QByteArray& handler = "FbF") {
    using A = Amf3Bytes;
    // Objects are numbered as they are met: the record 0, its animables 1, the first animable 2, its timeline 3.
    QByteArray record = A::typed("v001.AnimationData", {"description", "animables"});
    record += "\x06" + A::text(QByteArray(padding, 'x'));
    record += QByteArray("\x0A\x0B\x01");
    for (int track = 0; track < tracks; ++track) {
        record += A::text("t" + QByteArray::number(track));
        if (track == 0) {
            record += A::typed("v001.AnimableMesh", {"controller_id", "serializedData"});
            record += "\x06" + A::text(handler);
            record += A::bytes(timelineOf(frames, extras, handler == "KF"));
        } else {
            record += "\x0A" + A::u29(2 << 2 | 0x01); // the traits of the first animable
            record += "\x06" + A::text(handler);
            record += "\x0C" + A::objectReference(3);
        }
    }
    record += "\x01";
    return codec::compress(record, codec::Compression::Lzma);
}

/// A still frame record whose extras are `extras`, AMF3 written by hand.
inline QByteArray frameRecord(const QByteArray& extras) {
    return QByteArray(20, '\0') + extras;
}

/// Extras of `count` numbers, four bytes each, that build sixteen times their bytes.
inline QByteArray numberExtras(int count) {
    using A = Amf3Bytes;
    return QByteArray("\x0A\x0B\x01") + A::text("n") + "\x09" + A::u29(std::uint32_t(count) << 1 | 1) + '\x01' +
           ("\x04" + A::u29(20'000)).repeated(count) + '\x01';
}

/// Extras of `count` empty objects, each three bytes and a container once read, after `padding` bytes that build
/// next to nothing.
inline QByteArray paddedObjectExtras(int count, int padding) {
    using A = Amf3Bytes;
    QByteArray objects = "\x09" + A::u29(std::uint32_t(count) << 1 | 1) + '\x01' + "\x0A\x0B\x01\x01";
    objects += QByteArray("\x0A\x01\x01").repeated(count - 1);
    return QByteArray("\x0A\x0B\x01") + A::text("p") + A::bytes(QByteArray(padding, 'p')) + A::text("o") + objects +
           '\x01';
}

/// A recording of `tracks` animables, each with a timeline of its own, of `frames` copies of `record` each written in
/// full, the handler's way.
inline QByteArray timelinesOf(int tracks, int frames, const QByteArray& record, const QByteArray& handler = "FbF") {
    using A = Amf3Bytes;
    codec::ByteWriter timeline;
    if (handler == "FbF")
        for (int bound = 0; bound < 6; ++bound)
            timeline.write<double>(0);
    for (int frame = 0; frame < frames; ++frame) {
        timeline.write<std::uint16_t>(std::uint16_t(frame + 1));
        timeline.write<std::uint32_t>(std::uint32_t(record.size()));
        timeline.writeBytes(record);
    }
    // Objects are numbered as they are met: the record 0, its animables 1, then each animable and its own block.
    QByteArray data = A::typed("v001.AnimationData", {"animables"}) + "\x0A\x0B\x01";
    for (int track = 0; track < tracks; ++track) {
        data += A::text("t" + QByteArray::number(track));
        data += track == 0 ? A::typed("v001.AnimableMesh", {"controller_id", "serializedData"})
                           : "\x0A" + A::u29(2 << 2 | 0x01); // the traits of the first animable
        data += "\x06" + A::text(handler) + A::bytes(timeline.bytes());
    }
    data += "\x01";
    return codec::compress(data, codec::Compression::Lzma);
}

/// The body of a slide as the newest version lays it out, with the given extra data, note, notes and picture.
inline QByteArray slideBody(const Value& extraData, const Value& note = nullptr, const Value& notes = nullptr,
                            int width = 0, int height = 0) {
    codec::Amf3Writer body;
    body.write<std::int32_t>(1);
    body.write<std::int32_t>(0);
    body.writeText("");
    body.write<std::uint8_t>(0);
    body.writeValue(nullptr);
    body.writeText("");
    body.write<std::uint32_t>(0xFFFFFFFF);
    body.write<std::int32_t>(3000);
    body.writeValue(note);
    body.writeValue(extraData);
    body.writeValue(notes);
    if (width > 0) {
        const auto bounds = make<RectangleRecord>();
        bounds->width = width;
        bounds->height = height;
        body.writeValue(bounds);
        body.writeValue(QByteArray(qsizetype(width) * height * 4, '\x40'));
    } else {
        body.writeValue(nullptr);
        body.writeValue(nullptr);
    }
    body.writeValue(nullptr);
    body.writeText("Shared");
    return body.bytes();
}

/// A record of `alias` whose "slides" are `slides` slides that all refer to the one body of the first; a lesson's
/// shows `model` when one is named.
inline QByteArray sharedBodies(const QByteArray& alias, int slides, const QByteArray& body,
                               const QByteArray& model = {}) {
    using A = Amf3Bytes;
    // Objects: the record 0, its list of slides 1, the first slide 2, its body 3.
    QByteArray state = model.isEmpty() ? A::typed(alias, {"slides"}) : A::typed(alias, {"currentModelId", "slides"});
    if (!model.isEmpty())
        state += "\x06" + A::text(model);
    state += "\x10" + A::u29(std::uint32_t(slides) << 1 | 1) + '\0' + A::text("AnimationState");
    // Texts are numbered as they are met too: the alias, the members' names, the model, then "AnimationState".
    const std::uint32_t slideClass = model.isEmpty() ? 2 : 4;
    for (int slide = 0; slide < slides; ++slide) {
        if (slide == 0)
            state += "\x0A\x07" + A::u29(slideClass << 1); // externalizable, under "AnimationState"
        else
            state += "\x0A" + A::u29(1 << 2 | 0x01);
        state += QByteArray::fromHex("0003") + "2.0";
        state += slide == 0 ? A::bytes(body) : "\x0C" + A::objectReference(3);
    }
    return state;
}

/// A payload of the given animation part and extras, its other parts empty.
inline QByteArray payloadOf(const QByteArray& animation, const QByteArray& extras) {
    codec::ByteWriter payload;
    payload.writeText("SA_0.01");
    for (const QByteArray& part : {QByteArray(), animation, QByteArray(), extras, QByteArray()}) {
        payload.write<std::uint32_t>(std::uint32_t(part.size()));
        payload.writeBytes(part);
    }
    return payload.bytes();
}

/// A record of `alias` whose "slides" each have a body of their own.
inline QByteArray slidesWithBodies(const QByteArray& alias, const std::vector<QByteArray>& bodies) {
    using A = Amf3Bytes;
    QByteArray state = A::typed(alias, {"slides"});
    state += "\x10" + A::u29(std::uint32_t(bodies.size()) << 1 | 1) + '\0' + A::text("AnimationState");
    for (std::size_t slide = 0; slide < bodies.size(); ++slide) {
        state += slide == 0 ? "\x0A\x07" + A::u29(2 << 1) : "\x0A" + A::u29(1 << 2 | 0x01);
        state += QByteArray::fromHex("0003") + "2.0" + A::bytes(bodies[slide]);
    }
    return state;
}

/// An object whose members are texts of the given lengths, each of its own letter, AMF3 written by hand: anonymous,
/// or sealed under `alias`.
inline QByteArray objectOfTexts(const std::vector<qsizetype>& lengths, const QByteArray& alias = {}) {
    using A = Amf3Bytes;
    QByteArrayList names;
    for (std::size_t index = 0; index < lengths.size(); ++index)
        names << QByteArray(1, char('a' + index));
    QByteArray object = alias.isEmpty() ? QByteArray("\x0A\x0B\x01") : A::typed(alias, names);
    for (std::size_t index = 0; index < lengths.size(); ++index) {
        if (alias.isEmpty())
            object += A::text(names[qsizetype(index)]);
        object += "\x06" + A::u29(std::uint32_t(lengths[index]) << 1 | 1) +
                  QByteArray(lengths[index], names[qsizetype(index)][0]);
    }
    return alias.isEmpty() ? object + "\x01" : object;
}

/// A lesson project's state around the AMF3 of its record.
inline Ref<SerializedObject> lessonState(const QByteArray& record) {
    codec::Amf3Writer wrapped;
    wrapped.writeText("2.0");
    wrapped.writeValue(record);
    auto stored = make<SerializedObject>();
    stored->data = wrapped.bytes();
    return stored;
}

/// A lesson state whose `slides` slides all refer to the one body of the first, with a picture of the given size.
inline Ref<SerializedObject> sharedPictures(int slides, int width, int height) {
    const LPLProjectSerializer registersTheAliases;
    return lessonState(sharedBodies("LPLProject", slides, slideBody(nullptr, nullptr, nullptr, width, height)));
}

inline std::vector<Ref<engine::Node>> sceneOf(int tracks) {
    std::vector<Ref<engine::Node>> scene;
    for (int track = 0; track < tracks; ++track) {
        auto mesh = make<engine::Mesh>();
        mesh->extra.set("uid", "t" + QString::number(track));
        scene.push_back(mesh);
    }
    return scene;
}

} // namespace lm::animator::test
