#pragma once

#include "foundation/react/abstract_promise.h"

namespace lm {

/// One step of a start-up, the shell's or a module's. It does its work in `init()`, may report progress, and ends with
/// exactly one of three outcomes. Outcomes are remembered, so a step may end inside `init()`.
class Initializer : public AbstractPromise {
public:
    explicit Initializer(QString name = {});

    const QString& name() const { return _name; }
    void setName(const QString& name) { _name = name; }

    Initializer& start();

    Initializer& onProgress(const Callback<double>& slot);
    Initializer& onComplete(const Callback<>& slot);
    Initializer& onCompleteWithError(const Callback<QString>& slot);
    Initializer& onCancelWithError(const Callback<QString>& slot);

    /// More than 1 counts as 1.
    void setProgress(double progress);
    void completeWithSuccess();
    /// This step failed; the later ones still run.
    void completeWithError(const QString& message);
    /// This step failed, and the whole start-up with it.
    void cancelWithError(const QString& message);

protected:
    virtual void init() {}

private:
    QString _name;
};

/// A step of the shell's start-up (see `Lumetra::addInitializer`).
class AppInitializer : public Initializer {
public:
    using Initializer::Initializer;
};

/// One that needs the 2D layer, and so runs at the end.
class PostAppInitializer : public AppInitializer {
public:
    using AppInitializer::AppInitializer;
};

/// A step of a module's start-up. Its name is the busy indicator's title while it runs.
class ModuleInitializer : public Initializer {
public:
    using Initializer::Initializer;
};

} // namespace lm
