/*
 * Creates project, template and animation files, from web API entries or for a module, and copies
 * them. The base constructor registers the class aliases and takes the file type of the running
 * module; the derived constructors and `parse()` then overwrite what differs. Copying runs through
 * the codec and so depends on both the aliases and the property tables. The rules for ownership,
 * saving and the name in the cloud are worked out here from the author and the stored fields.
 */
#include "model/records/project_file.h"

#include "model/hooks.h"
#include "model/records/class_aliases.h"
#include "model/records/module_info.h"
#include "model/records/user.h"
#include "platform/codec/amf3.h"
#include "platform/core/property_table.h"
#include "platform/runtime/paths.h"
#include "services/io/binary_file_handler.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/word.h"

#include <QScopeGuard>

namespace lm {
namespace {

QString thumbnailBeside(const QString& path) {
    const QString extension = runtime::fileExtension(path);
    // The point stays in place when only the extension is cut: "a/plan.abc" gives "a/plan.jpg". A
    // path without an extension gets the point added first.
    return (extension.isEmpty() ? path + '.' : path.chopped(extension.size())) + "jpg";
}

void extractThumbnail(const QString& templatePath, const QString& thumbnailPath) {
    // The path is captured by value and nothing of the template is, so the callback can run after
    // the `TemplateFile` is gone.
    const auto store = [thumbnailPath](const Ref<ProjectFile>& project) {
        if (!project->jpgThumb.isEmpty())
            BinaryFileHandler::writeContentAsync(thumbnailPath, project->jpgThumb);
    };
    if (FileHandler::fileExists(templatePath))
        modelHooks().loadLocalProject(runtime::fileUrl(templatePath), {Owner::none(), store});
}

} // namespace

ProjectFile::ProjectFile() {
    // Comes first in every construction, because `clone()` fails for a class without an alias.
    registerModelClassAliases();
    setName(Word::MY_PROJECT());
    // With no running module, the file type stays 0 until someone sets it.
    if (const auto& module = moduleCatalog().running)
        adoptFileType(*module);
}

void ProjectFile::adoptFileType(const ModuleInfo& module) {
    fileTypeId = module.fileTypeId;
    // `originId` is unsigned, so a negative type id would wrap: -1 becomes 4294967295.
    originId = static_cast<std::uint32_t>(module.fileTypeId);
    setExtension(module.extension);
}

Ref<ProjectFile> ProjectFile::parse(const Value& entry, const QString& filesAddress, const QString& thumbnailPattern) {
    auto project = make<ProjectFile>();
    project->readListEntry(entry, entry["file_hash"].toString(), filesAddress, thumbnailPattern);
    project->fileTypeId = entry["module_id"].toInt();
    project->fileInfo1 = entry["file_info_1"].toString();
    project->fileInfo2 = entry["file_info_2"].toString();
    project->isTemplate = entry["is_template"].toBool();
    project->version = entry["version"].toString();
    project->revision = toInt64(entry["revision"].toNumber());
    return project;
}

QString ProjectFile::nameInCloud() const {
    if (hasCloudCopy() && !cloudName.isEmpty())
        return cloudName;
    const QString own = name(), extension = '.' + this->extension();
    // Only a real ending is cut: "Plan.ABC" with the extension "abc" gives "Plan", while ".abc"
    // stays, as nothing would be left. Without an extension the text is just "." with size 1, and
    // the name is kept.
    const bool isFileName =
        extension.size() > 1 && own.size() > extension.size() && own.endsWith(extension, Qt::CaseInsensitive);
    return isFileName ? own.chopped(extension.size()) : own;
}

bool ProjectFile::loggedUserIsOwner() const {
    // A file without an author, or with one whose id is 0, counts as the user's own.
    return !author() || author()->id == 0 || author()->id == User::getInstance().id();
}

bool ProjectFile::allowSaving() const {
    // `author()` is not null in the last test, since a missing author already makes
    // `loggedUserIsOwner()` true.
    return isEditable || loggedUserIsOwner() || author()->id < 0;
}

Ref<ProjectFile> ProjectFile::clone() const {
    // The state is copied on its own, sharing its bytes: through AMF3 they would be copied twice, and a state left in
    // its file would be expanded whole.
    auto& self = const_cast<ProjectFile&>(*this);
    // This object is without its state until the guard runs, so nothing called in between may rely
    // on `serialized`.
    const auto state = std::exchange(self.serialized, nullptr);
    // Gives the state back on every way out, including an exception from the codec or the one
    // thrown below.
    const auto giveBack = qScopeGuard([&] { self.serialized = state; });
    // The codec works from the actual class and its property table, so a member that is not listed
    // there does not reach the copy.
    auto copy = codec::deepClone(self.shared_from_this()).asObject<ProjectFile>();
    if (!copy)
        throw Error("ProjectFile.clone: " + className() + " has no class alias.");
    if (state)
        copy->serialized = state->copy();
    // A copy must not keep the original's cloud id, or it would pass for the same file. A copied
    // template gets `LocalId` (-10), any other copy 0, as never saved.
    copy->id = isTemplate ? LocalId : 0;
    copy->isTemplate = false;
    return copy;
}

const PropertyTable& ProjectFile::properties() const {
    static const PropertyTable table{LMFile::properties(),
                                     {
                                         property("version", &ProjectFile::version),
                                         property("serialized", &ProjectFile::serialized),
                                         property("isTemplate", &ProjectFile::isTemplate),
                                         property("saveAsEditableProject", &ProjectFile::saveAsEditableProject),
                                         property("isEditable", &ProjectFile::isEditable),
                                         property("originId", &ProjectFile::originId),
                                         property("cameraSettings", &ProjectFile::cameraSettings),
                                         property("fileInfo1", &ProjectFile::fileInfo1),
                                         property("fileInfo2", &ProjectFile::fileInfo2),
                                     }};
    return table;
}

TemplateFile::TemplateFile(const ModuleInfo& module, const QString& title, const QString& description,
                           const QString& path)
    : file(path) {
    // Replaces the type taken from the running module, which need not be the one that the template
    // belongs to.
    adoptFileType(module);
    isTemplate = true;
    setName(title);
    setDescription(description);
    fileURL = runtime::fileUrl(path);
    const QString thumbnail = thumbnailBeside(path);
    thumbPath = runtime::fileUrl(thumbnail);
    // `thumbPath` is set before the picture exists; it is extracted once from the template and
    // found on disk the next time.
    if (!FileHandler::fileExists(thumbnail))
        extractThumbnail(path, thumbnail);
}

const PropertyTable& TemplateFile::properties() const {
    static const PropertyTable table{ProjectFile::properties(), {property("file", &TemplateFile::file)}};
    return table;
}

AnimationFile::AnimationFile(Ref<SerializedObject> payload) {
    // Only `fileTypeId` changes to that of the module for this extension; `originId` keeps the
    // running module's id from the base constructor. If no module matches, the type from there
    // stays too.
    if (const auto player = moduleCatalog().getModuleByFileExtension(extension()))
        fileTypeId = player->fileTypeId;
    setName(Word::MY_ANIMATION());
    serialized = std::move(payload);
}

Ref<ProjectFile> AnimationFile::clone() const {
    auto copy = ProjectFile::clone();
    // The base would give `LocalId` to the copy of a template; an animation's copy starts as never
    // saved in either case.
    copy->id = 0;
    return copy;
}

const PropertyTable& AnimationFile::properties() const {
    static const PropertyTable table{ProjectFile::properties(), {property("creatorId", &AnimationFile::creatorId)}};
    return table;
}

} // namespace lm
