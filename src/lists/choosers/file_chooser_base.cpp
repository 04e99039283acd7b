/*
 * Builds a file grid over a line and a set of buttons and fits the dialog around them. A derived
 * chooser can add its own buttons after build(), and each addition lays everything out again. The
 * grid is sized first, the line takes its width, and the buttons go below in one of three
 * arrangements. At least one button must exist whenever the layout runs, because the first one's
 * height serves as the row height.
 */
#include "lists/choosers/file_chooser_base.h"

#include "foundation/globals/globals.h"
#include "foundation/util/system.h"
#include "lists/choosers/chooser_parts.h"
#include "lists/files_tile_list.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/quad.h"
#include "services/lang/word.h"

namespace lm {

namespace {

double margin() {
    return 40 * uiScale();
}

} // namespace

FileChooserBase::FileChooserBase(ChooserActions actions, const Callback<>& onCancel) : actions(std::move(actions)) {
    cancelCallBack = closeOnEscapeKeyCallback = onCancel;
}

// The cancel button comes last because adding it starts a layout, which needs the line and the
// list.
void FileChooserBase::build() {
    paddingVertical = 34 * uiScale();
    content->setVisible(false);
    _line = content->addChild(chooser::makeLine());
    list = content->addChild(make<FilesTileList>(Callback<Ref<ProjectFile>>(this, &FileChooserBase::open), false,
                                                 chooser::TileGap, chooser::TileSize));
    addButton(chooser::makeButton<SmallRedButton>(Word::CANCEL(), {this, &FileChooserBase::onCancel}));
}

void FileChooserBase::addButton(const Ref<SmallButton>& button) {
    _buttons.push_back(content->addChild(button));
    onStageResize();
}

void FileChooserBase::onStageResize() {
    const bool isMobile = MobileUtil::USE_MOBILE_LAYOUT(), isWide = !MobileUtil::IS_MOBILE_WIDTH();
    const double inset = chooser::Inset * uiScale();
    for (const auto& button : _buttons) {
        // Clears the width that stackButtons() may have set, so that the natural width is measured
        // again.
        button->setSize(Unset, Unset);
        isMobile ? button->convertToMobileButton() : button->convertToDesktopButton();
        button->validate();
    }

    const int rows = isWide ? 1 : static_cast<int>(_buttons.size());
    list->setPosition(inset, isMobile ? 0 : inset);
    // The reserved height has a margin above, between and below the rows: three stacked buttons
    // take three heights and four margins.
    list->autoSize(true, rows * _buttons.front()->height() + (rows + 1) * margin() + list->y());
    const QRectF line(inset, list->y() + list->height(), list->width(), _line->height());
    kit::place(_line.get(), line);
    setFixedWidth(line.width() + 2 * inset);

    if (!isMobile && line.width() >= widthOfButtons() + inset) {
        chooser::placeInBand(_buttons, line);
        setFixedHeight(_buttons.front()->bounds().bottom() - list->y() + paddingVertical);
    } else {
        isWide ? placeButtonsSideBySide(line) : stackButtons(line);
        setFixedHeight(stelkStage().stageHeight());
    }
    Modal::onStageResize();
}

double FileChooserBase::widthOfButtons() const {
    double width = 0;
    for (const auto& button : _buttons)
        width += button->width();
    return width;
}

void FileChooserBase::placeButtonsSideBySide(const QRectF& line) {
    const double gaps = margin() * static_cast<double>(_buttons.size() - 1);
    // Centres the row with its inner gaps. With the line's centre at 500, widths of 200 and 100
    // and a margin of 40, the buttons start at 330 and 570.
    double x = std::floor(line.center().x() - (widthOfButtons() + gaps) / 2);
    for (const auto& button : _buttons) {
        button->setPosition(x, line.top() + margin());
        x += button->width() + margin();
    }
}

void FileChooserBase::stackButtons(const QRectF& line) {
    double y = line.top() + margin();
    for (const auto& button : _buttons) {
        button->setWidth(line.width() - 2 * margin());
        button->setPosition(line.left() + margin(), y);
        y += button->height() + margin();
    }
}

} // namespace lm
