#pragma once

#include "platform/display/sprite.h"

namespace lm {

class ModuleInfo;
class Splash;

/// The first object of the program, on the native stage. It wires the libraries together, shows the splash and starts
/// the shell. On its own it is the platform edition; a subclass names a built-in module in its constructor.
class Main : public display::Sprite {
public:
    Main();

    const Ref<ModuleInfo>& mainModuleInfo() const { return _mainModuleInfo; }
    /// Null once it has faded out.
    const Ref<Splash>& splash() const { return _splash; }

protected:
    /// Throws the second time.
    void setMainModuleInfo(Ref<ModuleInfo> module);

    void construct() override;

private:
    void startShell();
    void endStartUp();
    void onNoGpuContext();

    Ref<ModuleInfo> _mainModuleInfo;
    Ref<Splash> _splash;
    bool _isFading = false;
};

/// All of `main`: runs the program with an entry object until it ends, and answers the exit code.
int runProgram(int& argc, char** argv, const std::function<Ref<Main>()>& makeEntry);

} // namespace lm
