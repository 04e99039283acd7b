/*
 * Loads one image behind the busy indicator and shows it scaled to fit, over a close and a save
 * button. build() makes the parts hidden and show() then sets the loader's source. When the image
 * arrives, the dialog is laid out around it and revealed; a failure closes it with an alert. The
 * waiting flag ties these paths together: it decides whether the indicator is still this dialog's
 * to hide and whether reactivation may reveal the dialog.
 */
#include "lists/image_preview.h"

#include "controls/buttons/lm_button.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/dialog_parts.h"
#include "foundation/globals/globals.h"
#include "lists/images/lm_image_loader.h"
#include "model/records/lm_file.h"
#include "platform/codec/images.h"
#include "platform/display/native_stage.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "webapi/current/download_commands.h"

namespace lm {
namespace {

/// In design pixels.
constexpr double Margin = 20;

} // namespace

void ImagePreview::show(const Ref<ImageInfo>& image) {
    const auto preview = make<ImagePreview>(image);
    preview->Modal::show(true);
    // The loader exists only once build() has run, so the source follows the opening.
    preview->_loader->setSource(image->fileURL);
}

void ImagePreview::build() {
    using namespace dialog;
    BusyIndicator::setTitle(term("LOADING_IMAGE") + "...");
    BusyIndicator::show();
    setVisible(false);

    _line = content->addChild(make<display::Quad>(1, 2 * uiScale(), 0x999999));
    _btnClose = addButton(*content, Tone::Red, term("CLOSE").toUpper(), {this, &ImagePreview::closeMe});
    _btnConfirm = addButton(*content, Tone::Yellow, term("SAVE").toUpper() + "...", {this, &ImagePreview::save});

    // The negative cache time keeps the full-size picture from being stored, and the zero leaves
    // its corners square.
    _loader = content->addChild(make<LMImageLoader>(0, -1));
    // A screenshot is as large as the window was in device pixels, which on the largest screens is more than a
    // picture among many may take.
    _loader->setPictureLimit(codec::LargestPictureBytes);
    _loader->on(LMImageLoader::LOAD_PROGRESS, this, [](const LMImageLoader::Progress& progress) {
        // The total may be unknown; no fraction is given then, which also avoids dividing by zero.
        BusyIndicator::setProgress(progress.bytesTotal > 0 ? double(progress.bytesLoaded) / double(progress.bytesTotal)
                                                           : Unset);
    });
    _loader->once(LMImageLoader::COMPLETE, this, [this] {
        // Waiting ends first, so that reactivate() may show the dialog from now on. If another
        // modal is in front at this moment, the dialog stays hidden until that happens.
        stopWaiting();
        onStageResize();
        setVisible(current() == this);
    });
    _loader->once(LMImageLoader::FAILED, this, [this] {
        close();
        Modal::alert(Message::FILE_LOAD_ERROR());
    });
}

void ImagePreview::stopWaiting() {
    // Both the arrival of the image and destroy() come here. The exchange lets only the first call
    // hide the indicator, so that a later one does not take away somebody else's.
    if (std::exchange(_isWaiting, false))
        BusyIndicator::hide();
}

void ImagePreview::onStageResize() {
    if (const auto& texture = _loader->texture()) {
        const double u = uiScale();
        // Leaves room for two button heights, because the buttons may end up stacked.
        const QSizeF room = nativeStage().stageSize() - QSizeF(120 * u, 220 * u + 2 * _btnConfirm->height());
        // The 1.0 keeps small pictures from being enlarged. A picture of 2000 by 1000 in a room of
        // 1000 by 800 gets the factor 0.5 and is shown at 1000 by 500.
        const double factor = std::min({1.0, room.width() / texture->width(), room.height() / texture->height()});
        // At least one pixel each way remains, even for a very long and thin picture.
        const QRectF picture(QPointF(Margin, Margin) * u, (texture->size() * factor).toSize().expandedTo({1, 1}));
        _loader->setPosition(picture.topLeft());
        _loader->setSize(picture.width(), picture.height());
        _line->setPosition(picture.bottomLeft());
        _line->setWidth(picture.width());
        setFixedWidth(picture.width() + 2 * Margin * u);
        setFixedHeight(picture.height() + 120 * u);
        // Must follow the setting of the height, which it increases when the buttons are stacked.
        layOutButtons(picture);
    }
    Modal::onStageResize();
}

// Side by side, or under a narrow picture one above the other.
void ImagePreview::layOutButtons(const QRectF& picture) {
    const double u = uiScale();
    for (const auto& button : {_btnClose, _btnConfirm}) {
        // Removes the full width that an earlier stacked layout may have left, so that the natural
        // widths are compared below.
        button->setWidth(Unset);
        button->validate();
    }
    const double top = picture.bottom() + roundHalfUp(110 * u - _btnClose->height()) / 2;
    _btnClose->setPosition(picture.left(), top);
    _btnConfirm->setPosition(picture.right() - _btnConfirm->width(), top);
    if (_btnClose->width() + _btnConfirm->width() + 60 * u <= picture.width())
        return;

    // Save keeps the upper place and close moves below it, both as wide as the picture. The dialog
    // grows by the one row added.
    const double step = _btnConfirm->height() + Margin * u;
    _btnConfirm->setX(picture.left());
    _btnConfirm->setWidth(picture.width());
    _btnClose->setY(top + step);
    _btnClose->setWidth(picture.width());
    setFixedHeight(fixedHeight() + step);
}

void ImagePreview::save() {
    make<CMDDownloadFile>(_image->fileURL, _image->name(), _image->imageExtension)->execute();
    closeMe();
}

} // namespace lm
