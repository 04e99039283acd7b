/*
 * Requests the running module's templates and offers them in a grid beside a button for an empty
 * project. show() opens the dialog and then sends the request. The answer fills the grid; an
 * error, or an empty result without local templates, closes the dialog with an alert. The request
 * is held so that destroy() can dispose of it, because its handlers point back to the dialog.
 */
#include "lists/choosers/template_chooser.h"

#include "foundation/globals/globals.h"
#include "lists/choosers/chooser_parts.h"
#include "lists/templates_tile_list.h"
#include "model/config/config.h"
#include "platform/display/quad.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "shell/modules/module_templates.h"
#include "webapi/current/file_commands.h"
#include "webapi/legacy/file_commands.h"

namespace lm {

void TemplateChooser::show(ChooserActions actions) {
    if (!moduleCatalog().running)
        return;
    const auto chooser = make<TemplateChooser>(std::move(actions), moduleCatalog().running);
    chooser->Modal::show(true);
    // The answer goes to the list, which build() has made by now.
    chooser->requestTemplates();
}

void TemplateChooser::build() {
    const double u = uiScale();
    const QRectF area(QPointF(chooser::Inset, chooser::Inset) * u, QSizeF(1635, 930) * u);
    const Callback<Ref<ProjectFile>> load(this, [this](const Ref<ProjectFile>& chosen) {
        close();
        _actions.loadProject(chosen);
    });
    const Callback<> startEmpty(this, [this] {
        _actions.createNewProject();
        close();
    });

    _list = content->addChild(make<TemplatesTileList>(load, false, chooser::TileGap, chooser::TileSize));
    _list->setPosition(area.topLeft());
    _list->resize(area.width(), area.height());
    const auto line = content->addChild(chooser::makeLine());
    kit::place(line.get(), {area.bottomLeft(), QSizeF(area.width(), line->height())});
    chooser::placeInBand(
        {content->addChild(chooser::makeButton<SmallRedButton>(Word::CANCEL(), {this, &TemplateChooser::onCancel})),
         content->addChild(chooser::makeButton<SmallYellowButton>(Word::NEW_PROJECT(), startEmpty))},
        line->bounds());
    setFixedWidth(area.width() + 40 * u);
    setFixedHeight(area.height() + 120 * u);
}

void TemplateChooser::destroy() {
    disposeAndClear(_request);
}

void TemplateChooser::requestTemplates() {
    const int fileType = _module->fileTypeId;
    const Callback<ProjectFiles> success(this, &TemplateChooser::showTemplates);
    const ErrorHandler error(this, &TemplateChooser::fail);
    // Both commands get the same file type, order and handlers, so the rest of the class need not
    // know which one runs.
    if (Config::USES_NEW_API())
        _request = make<CMDGetFiles>("", fileType, "ASC", true, Pagination(), fileType, success, error);
    else
        _request = make<WSCMDGetFiles>(fileType, "ASC", success, error, true);
    // Being offline closes the dialog without the alert that fail() shows.
    _request->onOffline = {this, [this] { close(); }};
    // The second reference keeps the command alive until execute() returns, even if a handler
    // closes the dialog and destroy() clears the member.
    ref(_request.get())->execute();
}

void TemplateChooser::showTemplates(const ProjectFiles& templates) {
    // An empty answer is no failure while the module has templates of its own.
    if (templates.empty() && !ModuleTemplates::hasModuleTemplates(*_module))
        fail(Message::NO_TEMPLATES_AVAILABLE());
    else
        _list->setFiles(templates, _module->fileTypeId);
}

void TemplateChooser::fail(const QString& message) {
    close();
    alert(message);
}

} // namespace lm
