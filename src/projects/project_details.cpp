#include "projects/project_details.h"

#include "controls/buttons/lm_button.h"
#include "controls/text/lm_label.h"
#include "controls/text/lm_text_area.h"
#include "dialogs/modals/dialog_parts.h"
#include "foundation/globals/globals.h"
#include "foundation/layout/box_layout.h"
#include "model/config/config.h"
#include "platform/display/quad.h"
#include "platform/runtime/request_bounds.h"
#include "projects/flows/local_file_commands.h"
#include "projects/project_handler.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/modules/application_module.h"
#include "webapi/current/file_commands.h"
#include "webapi/legacy/file_commands.h"

namespace lm {
namespace {

/// In design pixels.
constexpr double Width = 822, FontSize = 32;

/// One edit of the details in the cloud, which outlives the dialog. Unless the service stores it, the project keeps the
/// details and revision that it had, and the teacher hears why; a copy changed elsewhere meanwhile is overwritten only
/// if the teacher says so, and then only its details are: the lesson stays the other one's, so the window's lesson is
/// still older than the stored one, and its next save asks before it replaces that.
class CloudDetailsEdit final : public Object {
public:
    CloudDetailsEdit(Ref<ProjectFile> project, QString formerDescription)
        : _project(std::move(project)), _formerDescription(std::move(formerDescription)),
          _formerRevision(_project->revision) {}

    void start(bool overAnyCopy = false) {
        holdSelf();
        const auto edit =
            make<CMDEditProjectDetails>(_project, Callback<QString>{this, [this](const QString&) { dispose(); }},
                                        ErrorHandler{this, &CloudDetailsEdit::fail}, overAnyCopy);
        edit->onRefused = {this, &CloudDetailsEdit::refused};
        edit->onOffline = {this, &CloudDetailsEdit::giveUp};
        edit->execute();
    }

private:
    void refused(int status, const QString& reason) {
        if (status == CMDProjectForm::Gone)
            return fail(term("DETAILS_GONE"));
        if (status != CMDProjectForm::ChangedElsewhere)
            return fail(reason);
        const Callback<> asNew{this, [this] {
                                   giveUpKeepingText();
                                   ProjectHandler::saveAs(_project);
                               }};
        const Callback<> replace{this, [this] { start(true); }};
        Modal::confirm(term("SAVE_CONFLICT::QUESTION"), asNew, replace, {this, &CloudDetailsEdit::giveUp},
                       term("SAVE_CONFLICT::AS_NEW").toUpper(), term("SAVE_CONFLICT::REPLACE").toUpper(),
                       Word::CANCEL().toUpper());
    }
    void fail(const QString& reason) {
        Modal::alert(reason);
        giveUp();
    }
    void giveUp() {
        _project->setDescription(_formerDescription);
        giveUpKeepingText();
    }
    /// A new project takes the edited description along.
    void giveUpKeepingText() {
        _project->revision = _formerRevision;
        dispose();
    }

    Ref<ProjectFile> _project;
    QString _formerDescription;
    qint64 _formerRevision;
};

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
    // A description stored longer than the box takes, by another program, is shown whole all the same: the box only
    // keeps it from growing.
    const QString description = _project->description();
    _description->setMaxChars(std::max<int>(runtime::RequestBounds::LongestFieldText, int(description.size())));
    _description->setText(description);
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
    const QString former = _project->description();
    if (_description->text() != _shownDescription)
        _project->setDescription(_description->text());
    const bool isInCloud = _project->hasCloudCopy();
    const bool isLocal = _project->isLocalFile && !_project->nativePath().isEmpty();
    if (isLocal)
        make<CMDUpdateLocalProjectDetails>(_project)->execute();
    if (isInCloud && Config::USES_NEW_API())
        make<CloudDetailsEdit>(_project, former)->start();
    else if (isInCloud)
        make<WSCMDSaveDescription>(*_project)->execute();
    close();
}

} // namespace lm
