#pragma once

#include "dialogs/modals/modal.h"

namespace lm {

class ImageInfo;
class LMImageLoader;

/// Shows an image of the cloud, fitted into the stage, and offers to download it. It stays hidden behind the busy
/// indicator until the image has arrived.
class ImagePreview final : public Modal {
public:
    static void show(const Ref<ImageInfo>& image);

    explicit ImagePreview(Ref<ImageInfo> image) : _image(std::move(image)) {}

private:
    void build() override;
    void destroy() override { stopWaiting(); }
    void reactivate() override { setVisible(!_isWaiting); }
    void onStageResize() override;
    void stopWaiting();
    void layOutButtons(const QRectF& picture);
    void save();

    Ref<ImageInfo> _image;
    Ref<LMImageLoader> _loader;
    Ref<display::Quad> _line;
    bool _isWaiting = true;
};

} // namespace lm
