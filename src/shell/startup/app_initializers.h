#pragma once

#include "shell/initializer.h"

/// The steps of the shell's start-up, in their order.

namespace lm {

/// Registers the names under which records are stored. It comes first because the settings hold such records.
class ClassesAndClassAliases final : public AppInitializer {
public:
    ClassesAndClassAliases() : AppInitializer("Classes and class aliases initializer") {}

private:
    void init() override;
};

class FilesInitializer final : public AppInitializer {
public:
    FilesInitializer() : AppInitializer("Files Initializer") {}

private:
    void init() override;
};

class LanguagesLoader final : public AppInitializer {
public:
    LanguagesLoader() : AppInitializer("Languages Loader") {}

private:
    void init() override;
    void onLoadError(const QString& text);
};

/// Brings up the 2D and 3D layers and the screens. Without OpenGL it never ends.
class GpuStageInitializer final : public AppInitializer {
public:
    GpuStageInitializer() : AppInitializer("GpuStage Initializer") {}

private:
    void init() override;
    void onScreensReady();
};

class AccessibilityInitializer final : public PostAppInitializer {
    void init() override;
};

class VirtualMouseInitializer final : public PostAppInitializer {
    void init() override;
};

class HelpInitializer final : public PostAppInitializer {
    void init() override;
};

} // namespace lm
