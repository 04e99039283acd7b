#pragma once

#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitle_item.h"
#include "player/subtitles/subtitles_play_controller.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"
#include "support/accessibility_harness.h"

namespace lm::player::test {

/// The part of the recorder bar's controller that the track speaks to: it keeps the playhead, feeds the subtitle
/// player and the playhead line, and counts what the track tells it.
class Recorder : public Object, public IRecorderTimeline {
public:
    double timelineXPosition() const override { return 100; }
    double timelineWidth() const override { return 1000; }
    int playHead() const override { return head; }
    void setPlayHead(int frame) override {
        head = frame;
        if (player)
            player->setFrame(frame);
        if (line)
            line->setFrame(frame);
    }
    void announcePlayHead(int frame) override {
        setPlayHead(frame);
        announced.push_back(frame);
    }
    void setNeedsSaving(bool value) override { needsSaving = value; }
    void subtitlesChanged() override { ++edits; }

    int head = 0;
    bool needsSaving = false;
    int edits = 0;
    std::vector<int> announced;
    Ref<SubtitlesPlayController> player;
    Ref<PlayheadLine> line;
};

/// A recorder bar in its editing variant at the bottom of a 1280 × 720 stage, 300 frames long: the track as its first
/// child, then the prompt and the caption, the playhead line on top.
class SubtitleBar : public lm::test::AccessibilityHarness {
public:
    /// With a size, the window takes it and the interface the scale that the program would choose for it.
    explicit SubtitleBar(std::optional<QSize> size = {}) {
        if (size) {
            resize(size->width(), size->height());
            make<LumetraTheme>(stage(), true);
        }
        SubtitlesTimeline::setTotalFrames(300);
        bar = show(make<display::Sprite>());
        bar->setY(size ? size->height() - 120 * uiScale() : 600);
        recorder = make<Recorder>();
        track = bar->addChild(make<SubtitlesTimeline>(Weak<IRecorderTimeline>(recorder)));
        editor = make<SubtitleEditor>(Weak<IRecorderTimeline>(recorder));
        caption = make<SubtitlesRenderer>(
            SubtitlesRenderer::TouchHandler{Owner::none(), [this](const Ref<animator::Subtitle>& subtitle) {
                                                if (const auto item = track->itemOf(subtitle.get()))
                                                    item->select();
                                            }});
        bar->addChildAt(editor, 0);
        bar->addChildAt(caption, 0);
        bar->addChild(make<display::Quad>(size ? size->width() : 1280, 120 * uiScale(), 0xF2F5F8));
        line = bar->addChild(make<PlayheadLine>());
        track->setEditor(editor);
        track->setSubtitleRenderer(caption);
        track->setFramePointer(line);
        track->setWidth(size ? size->width() : 1280);
        recorder->line = line;
        recorder->player = make<SubtitlesPlayController>(Weak<ISubtitlesRenderer>(track), track->sharedSubtitles());
        advance(50ms);
    }

    /// Loads subtitles given as first and last frames.
    void load(std::initializer_list<std::pair<int, int>> spans) {
        auto list = std::make_shared<SubtitleList>();
        for (const auto& [start, end] : spans) {
            list->push_back(make<animator::Subtitle>(QString("at %1").arg(start), start, end));
            list->back()->setFrameEnd(end);
        }
        track->setSubtitles(list);
        recorder->player->setSubtitles(track->sharedSubtitles());
        settle();
    }
    std::vector<std::pair<int, int>> spans() const {
        std::vector<std::pair<int, int>> result;
        for (const auto& subtitle : track->subtitles())
            result.emplace_back(subtitle->frameStart(), subtitle->frameEnd());
        return result;
    }
    /// Lets tweens and the prompt's timers end.
    void settle() { advance(1000ms); }
    QPointF onStage(const display::DisplayObject& object) const { return centreOf(object); }

    Ref<display::Sprite> bar;
    Ref<Recorder> recorder;
    Ref<SubtitlesTimeline> track;
    Ref<SubtitleEditor> editor;
    Ref<SubtitlesRenderer> caption;
    Ref<PlayheadLine> line;
};

} // namespace lm::player::test
