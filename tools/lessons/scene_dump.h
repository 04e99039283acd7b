#pragma once

#include <QByteArray>
#include <QTextStream>

namespace lm::tools {

/// Prints a scene file: its header, each block with what it held and made, the tree of scene objects, and the
/// reader's error. Answers false when the file could not be read whole.
bool dumpScene(const QByteArray& bytes, QTextStream& out);

} // namespace lm::tools
