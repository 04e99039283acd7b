#pragma once

#include "platform/core/callback.h"

#include <QString>

#include <functional>

namespace lm::display {
class Container;
class DisplayObject;
} // namespace lm::display

namespace lm {

class ApplicationModule;
class Deep3DView;
class ICanvasPanel;
class IHTMLPanel;
class IRemoteIdPanel;
class ISceneRecorder;
class ISidebar;
class ProjectFile;
class SerializeableSprite;

/// How a save ends; at most one of the three is called.
struct SaveOutcome {
    Callback<> saved;
    Callback<> failed;
    Callback<> cancelled;
};

/// What the shell asks of the libraries above it. The application fills these when it wires the libraries together.
/// One that is left empty does nothing, and the button that leads to it is not shown. The pages are not here: they are
/// the `screenClass` of each `ScreenData`. The interfaces are in `shell/panels.h`.
struct ShellHooks {
    // Projects.
    /// Runs the save flow; the flag allows overwriting without a question. While it is empty, every save fails.
    Callback<Ref<ProjectFile>, bool, SaveOutcome> saveProject;
    /// While a save is at work, and not waiting for an answer, keeps the handler for when it has ended, however it
    /// ends, and answers true.
    std::function<bool(const Callback<>&)> whenSaveEnds = [](const Callback<>&) { return false; };
    /// Asks about unsaved work, then lets the user choose a project.
    Callback<> openFileChooser;
    /// Opens the project file at a path, and calls `ApplicationInvokation::reset`.
    Callback<QString> openProjectFile;
    /// Whether a project is waiting for its module, and restoring it once that is there.
    std::function<bool()> hasPendingProject = [] { return false; };
    Callback<> openPendingProject;
    /// The user has stayed on the screen, so its module will not come.
    Callback<> dropPendingProject;
    /// Opens the tool in which the user selects a part of the screen.
    Callback<> makeScreenShot;

    // Menus. Each gets the button that it points at, and what to call when it has closed.
    using Menu = Callback<Ref<display::DisplayObject>, Callback<>>;
    Menu openFileMenu;
    Menu openSettingsMenu;
    std::function<Ref<display::Container>()> createDeveloperOverlay;
    /// The side bar puts itself on the page that it is given.
    std::function<Ref<ISidebar>(display::Container& page)> createSidebar;

    // Lessons, drawing and remote control.
    std::function<Ref<ISceneRecorder>(Deep3DView&, SerializeableSprite&, ApplicationModule&)> createRecorder;
    std::function<Ref<IHTMLPanel>()> createHtmlPanel;
    std::function<Ref<ICanvasPanel>(int toolbarLayout)> createCanvasPanel;
    std::function<Ref<IRemoteIdPanel>()> createRemoteIdPanel;
    /// Class aliases, which each library adds to: those of scene animations precede the model's, those of slides,
    /// lessons and drawings follow them.
    std::vector<Callback<>> registerAnimationAliases;
    std::vector<Callback<>> registerLessonAliases;
};

ShellHooks& shellHooks();

} // namespace lm
