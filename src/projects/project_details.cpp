#include "projects/project_details.h"

#include "controls/buttons/lm_button.h"
#include "controls/text/lm_label.h"
#include "controls/text/lm_text_area.h"
#include "dialogs/modals/dialog_parts.h"
#include "foundation/globals/globals.h"
#include "foundation/layout/box_layout.h"
#include "model/config/config.h"
#include "platform/display/quad.h"
#include "projects/flows/local_file_commands.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/modules/application_module.h"
#include "webapi/legacy/file_commands.h"

namespace lm {
namespace {

/// In design pixels.
constexpr double Width = 822, FontSize = 32;
constexpr int LongestDescription = 60;

} // namespace

void ProjectDetails::show() {
    if (const auto* module = ApplicationModule::instance())
        make<ProjectDetails>(module->projectFile())->Modal::show(true);
}

void ProjectDetails::build() {
    const double u = uiScale();
    const auto column = make<VerticalLayout>();
    column->addItem(dialog::spacer(10));
    column->addItem(dialog::addTitle(*content, Word::PROJECT_DETAILS()), Width * u);
    column->addItem(content->addChild(make<display::Quad>(Width * u, 2 * u, 0x000000)));
    column->addItem(dialog::spacer(10));
    column->addItem(addRow(Word::NAME(), _project->name()));
    column->addItem(addRow(term("AUTHOR"), _project->author() ? _project->author()->fullName() : QString()));
    column->addItem(addRow(Word::CREATION_DATE(), _project->creationDateString()));
    column->addItem(addRow(Word::MODIFICATION_DATE(), _project->modificationDateString()));

    _description = content->addChild(make<LMTextArea>(FontSize * u, 0x000000));
    _description->setSize(400 * u, 200 * u);
    _description->setMaxChars(LongestDescription);
    _description->setText(_project->description());
    _description->validate();
    _description->editPadding().top = _description->editPadding().left = 0;
    _shownDescription = _description->text();
    column->addItem(addRow(Word::DESCRIPTION(), _description));

    const auto buttons = make<HorizontalLayout>();
    buttons->addItem(
        dialog::addButton(*content, dialog::Tone::Yellow, Word::OK().toUpper(), {this, &ProjectDetails::save}));
    buttons->setHorizontalAlign(Align::CENTER);
    column->addItem(buttons, Width * u);

    column->setSnapToPixels(true);
    column->setGap(10 * u);
    column->setX(10 * u);
    column->setWidth(Width * u);
    column->layout();
    setFixedWidth(Width * u + paddingHorizontal);
    setFixedHeight(column->height() + paddingVertical);
}

Ref<Object> ProjectDetails::addRow(const QString& caption, const Ref<display::DisplayObject>& value) {
    const auto label = content->addChild(make<LMLabel>(FontSize * uiScale(), 0x000000, true, TextAlign::Right));
    label->setWidth(380 * uiScale());
    label->setText(caption + ':');
    const auto row = make<HorizontalLayout>();
    row->setSnapToPixels(true);
    row->addItem(label);
    row->addItem(value);
    return row;
}

Ref<Object> ProjectDetails::addRow(const QString& caption, const QString& text) {
    const auto value = content->addChild(make<LMLabel>(FontSize * uiScale(), 0x000000, true));
    value->setMaximalWidth(300 * uiScale());
    value->setText(text);
    return addRow(caption, value);
}

// A project that is stored nowhere yet takes its description along when it is saved.
void ProjectDetails::save() {
    if (_description->text() != _shownDescription)
        _project->setDescription(_description->text());
    const bool isInCloud = _project->id > 0;
    const bool isLocal = _project->isLocalFile && !_project->nativePath().isEmpty();
    if (isLocal)
        make<CMDUpdateLocalProjectDetails>(_project)->execute();
    if (isInCloud && Config::USES_NEW_API())
        make<CMDEditProjectDetails>(_project)->execute();
    else if (isInCloud)
        make<WSCMDSaveDescription>(*_project)->execute();
    close();
}

} // namespace lm
