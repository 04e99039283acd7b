/*
 * Shows the user's picture beside two buttons, one for a camera and one for a file. Both lead
 * through capture() to take(), which keeps the new image, displays it and raises CHANGE; nothing
 * is sent to the service from here. relabel() sets the texts at construction and again at each
 * language change, and draw() then sizes and places everything from the measured labels.
 */
#include "screens/profile/profile_avatar_picker.h"

#include "controls/buttons/small_buttons.h"
#include "controls/text/lm_label.h"
#include "dialogs/modals/prompts.h"
#include "model/events/shell_events.h"
#include "model/records/user.h"
#include "platform/display/quad.h"
#include "platform/display/texture/texture.h"
#include "platform/kit/base/image_loader.h"
#include "platform/runtime/media.h"
#include "projects/pictures/image_capturer.h"
#include "screens/pages/page_parts.h"
#include "services/lang/term.h"
#include "services/lang/word.h"

namespace lm {

ProfileAvatarPicker::ProfileAvatarPicker(const QString& imageAddress) {
    const double side = px(360);
    addChild(make<display::Quad>(side, side));
    _image = addChild(make<kit::ImageLoader>());
    _image->setSize(side, side);
    _image->setSource(imageAddress);

    _btnWebcam = addChild(make<BlueButton>());
    _btnSelect = addChild(make<BlueButton>());
    onPress(*_btnWebcam, {this, &ProfileAvatarPicker::captureFromWebcam});
    onPress(*_btnSelect, {this, [this] { capture(true); }});
    _sizeHint = addChild(make<LMLabel>(px(24), 0x666666));
    _sizeHint->textRenderer().setWordWrap(true);

    relabel();
    User::getInstance().on(LanguageEvent::LANGUAGE_CHANGED, this, &ProfileAvatarPicker::relabel);
}

void ProfileAvatarPicker::relabel() {
    _btnWebcam->setLabel(term("CAPTURE_FROM_WEBCAM"));
    _btnSelect->setLabel(term("SELECT_IMAGE"));
    _sizeHint->setText(term("MAX_IMAGE_SIZE"));
    invalidate(kit::Invalid::Data);
}

void ProfileAvatarPicker::captureFromWebcam() {
    // With two or more cameras the user chooses first, and the index travels on as a decimal
    // string, so the second camera becomes "1". A single camera goes straight through as "0", and
    // none as an empty string.
    const QStringList cameras = runtime::media().cameraNames();
    if (cameras.size() > 1)
        MultipleChoice::show({this, [this](int index) { capture(false, QString::number(index)); }},
                             Word::SELECT_WEBCAMERA().toUpper(), cameras);
    else
        capture(false, cameras.isEmpty() ? QString() : "0");
}

void ProfileAvatarPicker::capture(bool isFromFile, const QString& camera) {
    ImageCapturer::show({this, [this](const ImageCapturer::Result& result) { take(result.bitmapData); }}, isFromFile,
                        camera);
}

void ProfileAvatarPicker::take(const QImage& picture) {
    // A null result leaves the earlier picture in place and raises no CHANGE.
    if (picture.isNull())
        return;
    // Stored before CHANGE goes out, so that a listener reading bitmapData() finds the new
    // picture.
    _bitmapData = picture;
    _image->setSource(display::Texture::fromImage(picture));
    dispatch(CHANGE);
}

void ProfileAvatarPicker::draw() {
    // Comes first, because the select button's right edge sets the width of the hint and of the
    // whole control.
    equalizeWidths({_btnWebcam.get(), _btnSelect.get()});
    const double side = _image->width();
    _btnSelect->setPosition(side + px(30), side - _btnSelect->height());
    _btnWebcam->setPosition(_btnSelect->x(), _btnSelect->y() - px(8) - _btnWebcam->height());
    // The buttons' generous touch areas would overlap.
    for (const auto& button : {_btnWebcam, _btnSelect})
        button->setMinTouchSize(0, button->height() + px(8));

    const double width = _btnSelect->bounds().right();
    _sizeHint->setY(side + px(6));
    // The hint wraps, so its height can be measured only after its width is set.
    _sizeHint->setWidth(width);
    setMeasuredSize(width, _sizeHint->y() + std::ceil(kit::measure(_sizeHint.get()).height()));
}

} // namespace lm
