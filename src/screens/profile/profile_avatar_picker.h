#pragma once

#include "platform/kit/base/control.h"

namespace lm {

class BlueButton;
class LMLabel;

namespace kit {
class ImageLoader;
}

/// The user's picture, and buttons to take another from a file or a camera. It raises CHANGE for each one taken.
class ProfileAvatarPicker final : public kit::Control {
public:
    explicit ProfileAvatarPicker(const QString& imageAddress);

    bool hasNewImage() const { return !_bitmapData.isNull(); }
    /// The picture taken last; null while there is none.
    const QImage& bitmapData() const { return _bitmapData; }

protected:
    void draw() override;

private:
    void relabel();
    void captureFromWebcam();
    void capture(bool isFromFile, const QString& camera = {});
    void take(const QImage& picture);

    QImage _bitmapData;
    Ref<kit::ImageLoader> _image;
    Ref<BlueButton> _btnWebcam;
    Ref<BlueButton> _btnSelect;
    Ref<LMLabel> _sizeHint;
};

} // namespace lm
