#pragma once

#include "dialogs/modals/modal.h"

#include <QImage>

namespace lm {

class GenericFile;
class PrintScreenHandler;
namespace runtime {
class Camera;
}

/// The dialog in which the user cuts a square picture from an image file or from what a camera sees.
class ImageCapturer final : public Modal {
public:
    static constexpr int ResultSide = 200;

    struct Result {
        /// Null when no picture was shown.
        QImage bitmapData;
        /// Without its extension; null for a camera picture.
        QString fileName;
    };

    /// The camera is named by its place in the machine's list, as text; without a name the user is asked. Cancelling
    /// reports nothing.
    static void show(Callback<Result> callback, bool startWithImageFile, const QString& cameraName = {});

    ImageCapturer(Callback<Result> callback, QString cameraName);

private:
    class Picture;

    void build() override;
    void onConfirm() override;
    void deactivate() override;
    void reactivate() override;
    void destroy() override;
    void onStageResize() override;

    void chooseImageFile();
    void showImageFile(const Ref<GenericFile>& file);
    void chooseCamera();
    void startCamera();
    void showSource(const QImage& shown, const QRectF& place);
    void setIsWaiting(bool isWaiting);
    void updateCameraButton();
    void fail(const QString& message);
    QImage cutSelection() const;

    Callback<Result> _callback;
    QString _cameraName;
    Ref<runtime::Camera> _camera;
    /// The image file at its full size, or the camera's latest frame.
    QImage _source;
    QString _imageName;
    Ref<Picture> _picture;
    Ref<PrintScreenHandler> _selectionTool;
    Ref<LMButton> _btnCamera;
    bool _hasShownImageFile = false;
    bool _isWaiting = false;
};

} // namespace lm
