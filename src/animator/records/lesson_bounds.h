#pragma once

#include "platform/codec/amf3.h"

namespace lm::animator {

/// What a lesson file may hold: the bounds that its readers keep and its writers keep to, so that every lesson the
/// program saves opens again, and a file that it could never have written is refused early, as too large
/// (`codec::SizeError`), before it costs what it claims.
///
/// They follow what the structures need, never how well a file compressed: a slide's picture is stored as raw pixels,
/// and pictures of one view compress to next to nothing, so a small file may rightly hold a large lesson. A value
/// shared by reference counts at each use; what its uses may share (a slide's body, a timeline) is built once.
struct LessonBounds {
    LessonBounds() = delete;

    /// Slides in one lesson state or one recording. The largest lessons that teachers make hold some 2,000.
    static constexpr int MaxSlides = 2500;
    /// A lesson project's state: the shell stores it as one AMF3 byte array, whose length AMF3 writes in 28 bits, so
    /// it holds at most 256 MiB, which is some 1,620 slides with their pictures. A recording keeps its slides in its
    /// animation part, which is compressed, and may hold all `MaxSlides`.
    static constexpr qsizetype MaxLessonStateSize = codec::MaxAmf3Length;
    /// Notes of older slides, summed over one lesson state or recording. The text controller merges a slide's notes
    /// into its one annotation, so a slide of ours holds a few at most.
    static constexpr qsizetype MaxNotes = 100'000;
    /// The largest slide picture: every capture is scaled to the slides panel's thumbnail, 258 × 160 pixels, whatever
    /// the `uiScale`, so no slide of ours holds a larger one. Its 165,120 bytes of pixels make 2,500 slides 413 MB.
    static constexpr int MaxPictureWidth = 258;
    static constexpr int MaxPictureHeight = 160;
    /// Frames in one timeline: the recorder's longest take, a minute at 30 frames a second.
    static constexpr int MaxTimelineFrames = 1800;
    /// Frame states of one recording, summed over its timelines. A full take of 500 moving objects has 900,000; each
    /// costs about 40 bytes while it waits in its record and a few hundred once it is played.
    static constexpr qsizetype MaxFrameStates = 1'200'000;
    /// The animation part of a payload, expanded: its slides' pictures (413 MB at most) and its timelines (some
    /// 30 bytes a frame state, 36 MB at most).
    static constexpr qsizetype MaxAnimationPartSize = 512 * 1024 * 1024;
    /// What the AMF3 values of a lesson state or of a recording's animation part may take as they are read, their
    /// texts at two bytes a character and their byte arrays at their length, at each use that builds them anew, the
    /// slides' bodies included: one budget for the whole file (`valuesBudget`), which follows what the file's
    /// structures hold and nothing else, so that a large unused text or array, or a body that many slides share, raises
    /// nothing. The sizes of a state and of a part bound nothing: a body copied into many slides compresses to next to
    /// nothing, and a text costs twice its bytes once read.
    ///
    /// What the texts and byte arrays of any lesson may take beside what each of its slides does, before they cost the
    /// budget: long texts that a teacher writes or pastes (a document of some megabytes in a note, a long subtitle),
    /// at twice their bytes, and the body that holds such a text, at its length. They buy nothing for other values.
    static constexpr qsizetype LongTextsMemory = 64 * 1024 * 1024;
    /// What a lesson state holds beside its slides: its subtitles, its models' versions and label dumps.
    static constexpr qsizetype StateValuesMemory = 4 * 1024 * 1024;
    /// What a recording's record holds beside its slides: an animable for each recorded object, some 1,400 bytes each
    /// beside its timeline's bytes, which cost their length too, some 30 a frame state: a full take of 500 objects
    /// takes some 28 MB.
    static constexpr qsizetype RecordValuesMemory = 64 * 1024 * 1024;
    /// The pixels of the largest slide picture.
    static constexpr qsizetype MaxPictureBytes = qsizetype(MaxPictureWidth) * MaxPictureHeight * 4;
    /// What each slide met adds: its body, read as one byte array, and its picture's pixels, copied out of it (twice
    /// `MaxPictureBytes`); its fields, texts and a label dump of a dozen labels. A slide with a note costs some 10 KB
    /// beside its picture.
    static constexpr qsizetype SlideValuesMemory = 2 * MaxPictureBytes + 64 * 1024;
    /// What each note met adds, a slide's own or one of the older notes: some 2 KB with its texts.
    static constexpr qsizetype NoteValuesMemory = 4 * 1024;

    /// The budget of a lesson state (`StateValuesMemory`) or of a recording's record (`RecordValuesMemory`), with room
    /// for `LongTextsMemory` of texts and arrays, raised by each slide and note met, up to `MaxSlides` slides and as
    /// many notes as slides and `MaxNotes` hold. Its reader and its writer each charge one.
    static codec::Amf3Budget valuesBudget(qsizetype base) {
        codec::Amf3Budget budget(base);
        budget.allowContent(LongTextsMemory);
        budget.allowFor({"AnimationState", "SlideData"}, SlideValuesMemory, MaxSlides);
        budget.allowFor({"Annotation"}, NoteValuesMemory, MaxSlides + MaxNotes);
        return budget;
    }

    /// What the extras of a file's frame states may take once read, summed over every frame record of every timeline
    /// read from it (a timeline that several objects share is read once). Our recorder stores none: the kinds of
    /// object it records name no further properties and the program registers no code that records its own, so its
    /// takes read no extras at all. The bound leaves a module's own code room for some 15,000 states of a few values
    /// each (a state's extras are read on their own, so each pays for its names again); the recorder refuses to save
    /// more.
    static constexpr qsizetype MaxFrameExtrasMemory = 16 * 1024 * 1024;
    /// What the extras part of a payload may take once read. Our writers put there a lesson model's structure and
    /// words (XML of some kilobytes), its icon atlases (two pictures of a few megabytes at most, which cost about their
    /// bytes) and the label dump, whose records are some 60 bytes but each costs nearly 4 KB once read: 10,000 labels,
    /// the most that a dump makes of records it uses again, take some 37 MiB. The payload's writer refuses more.
    static constexpr qsizetype MaxPayloadExtrasMemory = 64 * 1024 * 1024;
    /// What may follow the part's record in its stream: our writer leaves nothing there.
    static constexpr qsizetype MaxTrailingBytes = 1024 * 1024;
};

} // namespace lm::animator
