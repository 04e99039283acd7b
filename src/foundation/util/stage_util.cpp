/*
 * Holds the stage, the base address and the start parameters in shared globals. The first init
 * that succeeds fills all three, and the two getters throw until then.
 */
#include "foundation/util/stage_util.h"

#include "platform/core/errors.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/paths.h"

namespace lm {
namespace {

Global<std::optional<Value>> startParameters;

void requireInit() {
    if (!startParameters || !StageUtil::STAGE)
        throw Error("Please intialize first StageUtil.init(yourDisplayObjectContainer)");
}

} // namespace

void StageUtil::init(const display::DisplayObject& container, Value parameters) {
    if (startParameters)
        return;
    // Checked before anything is stored, so init can be called again after this error.
    if (!container.stage())
        throw Error("StageUtil.init: the container is not on a stage.");
    startParameters = std::optional(std::move(parameters));
    STAGE = &container.stage()->nativeStage();
    URL = runtime::fileUrl(runtime::installationPath());
}

display::NativeStage& StageUtil::getRootContainer() {
    requireInit();
    return *STAGE.get();
}

Value StageUtil::getStageParam(const QString& name, const Value& alternative) {
    requireInit();
    const Value parameter = (*startParameters.get())[name];
    // Only these two exact texts become flags; "1" stays a text, and "false" gives the flag false,
    // not the alternative.
    if (parameter == Value("true") || parameter == Value("false"))
        return parameter == Value("true");
    return parameter.isNull() ? alternative : parameter;
}

} // namespace lm
