/*
 * Shows the templates of one file type as tiles, beside a button that opens the module with an
 * empty project. init() creates the parts and lays them out, and the templates are requested once
 * the page has entered. The title comes from the static APP_NAME, which has to be set before the
 * screen is built.
 */
#include "screens/pages/templates_screen.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/text/lm_label.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/globals.h"
#include "lists/templates_tile_list.h"
#include "model/config/config.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "projects/project_handler.h"
#include "screens/pages/page_parts.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "shell/modules/apps_handler.h"
#include "shell/modules/module_commands.h"
#include "theme/lumetras_fonts.h"
#include "webapi/current/file_commands.h"
#include "webapi/legacy/file_commands.h"

namespace lm {

void TemplatesScreen::init() {
    _title = addChild(make<LMLabel>());
    _title->textRenderer().setFormat(fonts().myriadPro50LightTextFormat);
    _title->setText(APP_NAME);
    _btnNew =
        TransparentButton::create(*this, Word::NEW().toUpper(), TransparentButton::NEW_UP, TransparentButton::NEW_DOWN);
    onPress(*_btnNew, {this, &TemplatesScreen::openEmptyProject});
    _line = addChild(make<display::Quad>(1, 1));
    _grid = addChild(make<TemplatesTileList>([](const Ref<ProjectFile>& file) { ProjectHandler::loadProject(file); }));
    onStageResize();
}

void TemplatesScreen::onEnterEnd() {
    const Callback<ProjectFiles> show{this, [this](const ProjectFiles& files) { _grid->setFiles(files, _fileType); }};
    const ErrorHandler alert{this, [](const QString& message) { Modal::alert(message); }};
    // The flag `true` sets these calls apart from those of the files page, which pass false in the
    // same place. The order is fixed to ascending, as this page has no sort button.
    if (Config::USES_NEW_API())
        make<CMDGetFiles>("", _fileType, "ASC", true, Pagination{}, _fileType, show, alert)->execute();
    else
        make<WSCMDGetFiles>(_fileType, "ASC", show, alert, true)->execute();
}

// The order matters: the line gives the button its height, and the button's left edge limits the
// title. Where px() changes nothing, a stage 1920 wide gives a width of 1800; a button 200.4 wide
// then starts at 1659.6, rounded to 1660, which leaves the title 1600.
void TemplatesScreen::onStageResize() {
    const auto [stageWidth, stageHeight] = stage()->stageSize();
    const double left = px(60), width = stageWidth - 2 * left;
    kit::place(_line.get(), {left, px(202), width, 1});

    const QSizeF button = kit::measure(_btnNew.get());
    _btnNew->setPosition(roundHalfUp(left + width - button.width()), roundHalfUp(_line->y() - button.height() + px(2)));
    _title->setPosition(left, px(135));
    _title->setMaximalWidth(_btnNew->x() - left);

    _grid->setPosition(left, px(250));
    // Reads the y that was set just above, so the position has to come first.
    _grid->resize(width, stageHeight - _grid->y() - px(60));
}

void TemplatesScreen::openEmptyProject() const {
    // The screen knows just the file type, so the module is looked up again, and the lookup may
    // find none.
    if (const auto module = AppsHandler::getModuleByFileID(_fileType))
        make<CMDOpenModule>(module)->execute();
    else
        Modal::alert(Message::COULD_NOT_OPEN_MODULE());
}

} // namespace lm
