#pragma once

#include "platform/display/vector_sprite.h"

#include <map>

namespace lm::display {

/// A container with numbered frames (from 1), labels on some of them and a callback per frame, that steps one frame
/// each stage frame while it plays. Content changes per frame are up to the callbacks.
class TimelineClip : public VectorSprite {
public:
    TimelineClip();

    int currentFrame() const { return _current; }
    int totalFrames() const { return _total; }
    /// At least 1.
    void setTotalFrames(int count);
    bool isPlaying() const { return _isPlaying; }

    void addFrameLabel(int frame, const QString& label);
    bool hasFrameLabel(const QString& label) const;
    /// 0 for a label that no frame carries.
    int frameOfLabel(const QString& label) const;
    /// Runs each time the clip enters that frame.
    void setFrameScript(int frame, Callback<> script);

    void play();
    void stop();
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const QString& label) { gotoAndPlay(frameOfLabel(label)); }
    void nextFrame();

protected:
    void construct() override;

private:
    void enter(int frame);
    void step();

    int _current = 1;
    int _total = 1;
    bool _isPlaying = false;
    std::map<QString, int> _labels;
    std::map<int, Callback<>> _scripts;
};

} // namespace lm::display
