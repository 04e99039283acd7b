#pragma once

/// Screenshots and thumbnails. A command that waits for a frame or a dialog holds itself until it has reported.

#include "foundation/designpatterns/cmd_generic.h"
#include "model/records/lm_file.h"

#include <QImage>

namespace lm {

struct Size {
    static constexpr int THUMB_WIDTH = 484;
    static constexpr int THUMB_HEIGHT = 242;
};

/// The middle of a picture, scaled to cover a thumbnail.
class CMDCreateThumbFromImage final {
public:
    explicit CMDCreateThumbFromImage(QImage bitmap) : _bitmap(std::move(bitmap)) {}

    /// As a JPEG; null when that fails.
    QByteArray execute() const;

private:
    QImage _bitmap;
};

/// The thumbnail of what the running module shows in the next frame. The error handler gets a text for the user.
class CMDCreateThumbFromProject final : public CmdGeneric {
public:
    CMDCreateThumbFromProject(Callback<QByteArray> success, Callback<QString> error);

    void execute() override;

private:
    void onPrintScreen(const QImage& screenshot);

    Callback<QByteArray> _success;
    Callback<QString> _error;
};

/// Captures an area of the stage, all layers together, with the sound of a shutter.
class CMDMakeScreenshot final : public CmdGeneric {
public:
    /// `success` gets the picture's file and that of its thumbnail.
    CMDMakeScreenshot(const QRectF& area, bool isPng, Callback<QByteArray, QByteArray> success, Callback<> error = {});

    void execute() override;

    /// Otherwise the picture is a JPEG.
    bool isPng;

private:
    void onScreenShot(QImage bitmap);

    QRectF _area;
    Callback<QByteArray, QByteArray> _success;
    Callback<> _error;
};

/// Writes a JPEG picture to the file that the user chooses, and alerts a failure.
class CMDSaveLocalImage final : public CmdGeneric {
public:
    explicit CMDSaveLocalImage(Ref<ImageInfo> image, Callback<> success = {}, Callback<> error = {});

    void execute() override;

private:
    void finish(const Callback<>& handler);

    Ref<ImageInfo> _image;
    Callback<> _success, _error;
};

/// Asks where a picture goes, and saves it there. Without the network it goes to a file unasked.
void savePicture(const Ref<ImageInfo>& image);

} // namespace lm
