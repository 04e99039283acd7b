#pragma once

#include "platform/display/sprite.h"
#include "shell/startup/splash_data.h"

namespace lm::display {
class Image;
class NativeStage;
class Quad;
} // namespace lm::display

namespace lm {

/// A thin bar along the bottom of its stage. It eases to one reported value at a time, and then takes up the latest.
class Progressbar final : public display::Sprite {
public:
    explicit Progressbar(const ProgressbarData& data);

    void setProgress(double fraction) { _requestedWidth = fraction * _fullLength; }
    double barWidth() const;

private:
    void onAddedToStage();
    void place();
    void step();

    ProgressbarData _data;
    Ref<display::Quad> _bar;
    double _fullLength = 0;
    double _requestedWidth = 1;
    double _targetWidth = 1;
};

/// One picture of a splash. It shows once its file is read; a file that cannot be read leaves it empty.
class SplashImage final : public display::Sprite {
public:
    explicit SplashImage(SplashImageData data);

    void layout(QSizeF frame);

private:
    void show(const QByteArray& file);

    SplashImageData _data;
    Ref<display::Image> _image;
    QSizeF _frame;
};

/// What the user sees until the shell is ready, on the native stage: over the whole main window, which it shows at
/// once, or in a borderless window of its own. Dispose it to end it.
class Splash final : public display::Sprite {
public:
    /// The folder holds "inf.json" and the pictures.
    explicit Splash(const QString& folder);

    Progressbar& progressbar() const { return *_progressbar; }
    const std::vector<Ref<SplashImage>>& images() const { return _images; }

private:
    void onAddedToStage();
    void onDispose() override;
    void openWindow();
    void layout();

    SplashData _data;
    Ref<display::NativeStage> _ownStage;
    Ref<display::Quad> _background;
    std::vector<Ref<SplashImage>> _images;
    Ref<Progressbar> _progressbar;
};

} // namespace lm
