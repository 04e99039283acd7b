#pragma once

#include "foundation/tween/tween_object.h"
#include "platform/display/sliced_image.h"
#include "platform/display/sprite.h"
#include "platform/kit/buttons/button.h"
#include "player/subtitles/recorder_timeline.h"
#include "player/subtitles/subtitles_renderer_interface.h"

namespace lm {
class LMTextArea;
class TextureManager;
} // namespace lm

namespace lm::player {

class SubtitlesTimeline;

/// The prompt's delete button.
class BtnSubtitleDelete : public kit::Button {
public:
    BtnSubtitleDelete();

protected:
    void onDispose() override;

private:
    Ref<TextureManager> _textures;
};

/// The prompt's length button: it shows the subtitle's length and changes it when dragged sideways. It keeps its
/// pressed look while the finger that pressed it slides off.
class BtnSubtitleTime : public kit::Button {
public:
    BtnSubtitleTime();

    /// Each sideways movement of the press, in whole pixels cut toward zero.
    Callback<int> onSlide;

protected:
    void onTouch(display::TouchEvent& event) override;
    void onDispose() override;

private:
    Ref<TextureManager> _textures;
    Ref<DisplayObject> _upSkin, _downSkin;
    double _carry = 0;
};

/// The panel over the recorder bar in which the selected subtitle is edited: delete on the left, its text in the
/// middle (two lines at most), its length on the right. The bar makes one and hands it to the track, whose items open
/// and close it.
///
/// Opening waits until the caption is down; closing brings the caption back. Every change of text marks the recording
/// as unsaved. Shift+Enter, Ctrl+Enter and Esc end the editing (ON_EDIT_SUBTITLE_END), which closes it through the
/// items.
class SubtitleEditor : public display::Sprite {
public:
    static constexpr EventType<> ON_EDIT_SUBTITLE_END{"onEditSubtitleEnd"};
    static constexpr double Width = 1300;
    /// The text is drawn in the prompt's grey at half strength over its white.
    static constexpr Rgb TextColor = 0x6D6E71;
    static constexpr double InputAlpha = 0.5;

    explicit SubtitleEditor(Weak<IRecorderTimeline> recorder);

    const Ref<animator::Subtitle>& model() const { return _model; }
    void setModel(const Ref<animator::Subtitle>& subtitle);

    void open();
    void close();
    bool isOpen() const { return _isOpen; }
    bool isEnabled() const;
    void setIsEnabled(bool enabled);
    void setFocus();
    void updateTimeLabel();
    double showPosition() const;
    /// Every change of the input's text.
    void setInputText(const QString& text);
    QString inputText() const;

    /// The length label's text, as "4.0s".
    static QString lengthText(int frames);

    const Ref<BtnSubtitleTime>& timeButton() const { return _timeButton; }
    const Ref<BtnSubtitleDelete>& deleteButton() const { return _deleteButton; }
    const Ref<LMTextArea>& input() const { return _input; }

    const PropertyTable& properties() const override;

protected:
    void onDispose() override;

private:
    void arrange();
    void rise();
    void onKey(display::KeyboardEvent& event);
    void slideLength(int pixels);
    void deleteSubtitle();
    SubtitlesTimeline* track() const;
    void focusStage();
    void showModelText();

    Ref<TextureManager> _textures;
    Ref<display::Scale9Image> _background;
    Ref<BtnSubtitleDelete> _deleteButton;
    Ref<BtnSubtitleTime> _timeButton;
    Ref<LMTextArea> _input;
    Ref<animator::Subtitle> _model;
    Ref<TweenObject> _tween;
    Weak<IRecorderTimeline> _recorder;
    bool _isOpen = false;
    bool _isArranged = false;
    bool _enabled = true;
    /// While the model's text is put into the prompt, which is no edit of it.
    bool _showingModel = false;
    Timer _focusTimer;
};

} // namespace lm::player
