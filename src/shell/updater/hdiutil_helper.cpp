#include "shell/updater/hdiutil_helper.h"

#include "platform/codec/byte_stream.h"
#include "platform/codec/xml.h"
#include "platform/runtime/process.h"

namespace lm {

using runtime::Process;

namespace {

QString lastMountPoint(const QByteArray& propertyList) {
    try {
        const auto values = codec::XmlElement::parse(propertyList)
                                .select("dict/array/dict/key[normalize-space()='mount-point']/following-sibling::*[1]");
        return values.empty() ? QString() : values.back().text();
    } catch (const codec::FormatError&) {
        return {};
    }
}

} // namespace

void HdiutilHelper::attach() {
    _output.clear();
    _tool = runtime::startProcess({.program = "/usr/bin/hdiutil", .arguments = {"attach", "-plist", _imagePath}});
    _tool->on(Process::OUTPUT, this, [this](const QByteArray& bytes) { _output += bytes; });
    _tool->on(Process::EXIT, this, &HdiutilHelper::onExit);
    _tool->on(Process::FAILED, this, [this](const QString& reason) { dispatch(ON_ATTACH_ERROR, {reason}); });
    // An image that asks for a licence to be accepted would otherwise wait for ever.
    _tool->closeInput();
}

void HdiutilHelper::onExit() {
    _mountPoint = lastMountPoint(_output);
    if (_mountPoint.isEmpty())
        dispatch(ON_ATTACH_ERROR, {"Couldn't find mount point!"});
    else
        dispatch(ON_ATTACHED);
}

void HdiutilHelper::onDispose() {
    disposeAndClear(_tool);
    EventDispatcher::onDispose();
}

} // namespace lm
