#pragma once

#include "model/records/lm_file.h"
#include "model/records/serialized_object.h"

namespace lm {

class ModuleInfo;

/// A module's saved project. It is what a project file stores, as "ProjectInfo", so its property table is part of that
/// format.
class ProjectFile : public LMFile {
public:
    /// With the standard name, and the file type and extension of the running module.
    ProjectFile();

    /// From one entry of the web API's file list.
    static Ref<ProjectFile> parse(const Value& entry, const QString& filesAddress, const QString& thumbnailPattern);

    bool isExistentFile() const { return id > 0 || id == LocalId; }
    /// Whether the cloud stores a copy of it, which a save may replace.
    bool hasCloudCopy() const { return id > 0; }
    /// The name that the cloud gives the project: that of its cloud copy while the project goes by the name of a file
    /// of this computer, and otherwise its own, without the file's extension.
    QString nameInCloud() const;
    /// True also for a file without an author.
    bool loggedUserIsOwner() const;
    /// False only for someone else's file that is not editable.
    bool allowSaving() const;

    /// A deep copy of the same class that is no template, with the id 0, or `LocalId` when this is a template. Its
    /// dates are the moment of copying.
    virtual Ref<ProjectFile> clone() const;

    const PropertyTable& properties() const override;

    /// Of the module that saved the project.
    QString version;
    Ref<SerializedObject> serialized;
    bool isTemplate = false;
    /// Whether others may edit the copy that is about to be saved.
    bool saveAsEditableProject = true;
    /// Whether others may save over this file.
    bool isEditable = true;
    /// The file type id of the module that created the project.
    std::uint32_t originId = 0;
    /// The camera controller's state, as JSON.
    QString cameraSettings;
    QString fileInfo1;
    QString fileInfo2;
    /// Which of the service's copies this one was read from or last stored as, so that a save can tell when the stored
    /// one changed since; 0 when the service does not tell. Not part of the file.
    qint64 revision = 0;
    /// The name of the cloud copy, kept while the project is named after the file that it was saved to on this
    /// computer, so that saving over that copy does not rename it; empty otherwise. Not part of the file.
    QString cloudName;

protected:
    void adoptFileType(const ModuleInfo& module);
};

/// A template for a new project. Stored as "TemplateFile".
class TemplateFile final : public ProjectFile {
public:
    TemplateFile() = default;
    /// The thumbnail is the "jpg" beside the file; a missing one is extracted from the template in the background.
    TemplateFile(const ModuleInfo& module, const QString& title, const QString& description, const QString& path);

    const PropertyTable& properties() const override;

    /// The path of the template's file.
    QString file;
};

/// A recorded animation. Stored as "AnimationFile".
class AnimationFile final : public ProjectFile {
public:
    explicit AnimationFile(Ref<SerializedObject> payload = nullptr);

    QString extension() const override { return "lpl"; }
    /// The copy's id is always 0.
    Ref<ProjectFile> clone() const override;

    const PropertyTable& properties() const override;

    QString creatorId;
};

} // namespace lm
