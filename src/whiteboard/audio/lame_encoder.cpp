/*
 * Runs the encoder program over a temporary WAV file and gathers the MP3 from its standard output.
 * Every encoding that gets under way ends in finish, whether by exit, failed start or failed
 * write, and finish sends COMPLETE. Disposal is the exception: it ends a running encoding without
 * that event.
 */
#include "whiteboard/audio/lame_encoder.h"

#include "foundation/util/log.h"
#include "foundation/util/tools.h"
#include "platform/core/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "whiteboard/audio/file_helper.h"

#include <QUuid>

namespace lm::whiteboard {

LameEncoder::LameEncoder() : _program(Tools::LAME()) {
    if (_program.isEmpty() || !runtime::exists(_program))
        throw Error("LAME encoder not found. Place the lame.bin and lame.exe in ./bin/apps");
}

// The closing "-" sends the MP3 to standard output, where encode collects it, so no second file
// arises.
QStringList LameEncoder::arguments(const QString& wavPath, const QString& kbps) {
    return {"-h", "--abr", kbps, "--ta", "Lumetras", "--tt", "Lumetras Whiteboard audio", wavPath, "-"};
}

// A failed write that still waits for its COMPLETE counts as running, so encode cannot start over
// it.
bool LameEncoder::isEncoding() const {
    return (_process && _process->isRunning()) || _pendingEnd.isPending();
}

void LameEncoder::encode(const QByteArray& wavData, const QString& kbps) {
    if (isEncoding())
        throw Error("LameEncoder.encode(): an encoding is still running.");
    _stdError.clear();
    _mp3data = QByteArray();
    _failure = Failure::None;
    // Every copy of the program shares the storage folder, so each encoding gets a file of its own.
    const QString name = "tmplmaudio-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".wav";
    try {
        _wavPath = FileHelper::write(name, wavData);
    } catch (const Error& error) {
        // Completes from the loop, as an encoding does.
        _stdError = error.message();
        // _wavPath is still empty here, so finish has no file to remove.
        _pendingEnd = after(0ms, [this] { finish(Failure::Storage); });
        return;
    }
    _process = runtime::startProcess({_program, arguments(_wavPath, kbps)});
    // Output arrives in pieces, so mp3data is whole only once COMPLETE has been sent.
    _process->on(runtime::Process::OUTPUT, this, [this](const QByteArray& bytes) { _mp3data += bytes; });
    _process->on(runtime::Process::ERROR_OUTPUT, this,
                 [this](const QByteArray& bytes) { _stdError += QString::fromUtf8(bytes); });
    _process->on(runtime::Process::EXIT, this, [this](int code) {
        if (code != 0)
            _stdError += QString("\nThe encoder ended with exit code %1.").arg(code);
        finish(code == 0 ? Failure::None : Failure::Encoder);
    });
    _process->on(runtime::Process::FAILED, this, [this](const QString& reason) {
        _stdError += (_stdError.isEmpty() ? "" : "\n") + reason;
        finish(Failure::Encoder);
    });
}

void LameEncoder::finish(Failure failure) {
    // Process and timer are cleared before COMPLETE goes out, so a listener finds isEncoding false
    // and can read the settled failure and mp3data.
    _process = nullptr;
    _pendingEnd.cancel();
    _failure = failure;
    if (!_wavPath.isEmpty())
        runtime::tryRemovePath(std::exchange(_wavPath, {}));
    if (failure != Failure::None) {
        // A partial MP3 would pass for the whole recording.
        _mp3data = QByteArray();
        Log::warning("LameEncoder.onExit()", "The MP3 encoding failed: " + _stdError.trimmed(), true);
    }
    dispatch(COMPLETE);
}

void LameEncoder::onDispose() {
    _pendingEnd.cancel();
    if (const auto process = std::exchange(_process, nullptr)) {
        // Listening ends before the process does, so its end cannot reach finish and raise
        // COMPLETE on an encoder being disposed.
        process->offAll(this);
        process->dispose();
    }
    if (!_wavPath.isEmpty())
        runtime::tryRemovePath(std::exchange(_wavPath, {}));
    EventDispatcher::onDispose();
}

} // namespace lm::whiteboard
