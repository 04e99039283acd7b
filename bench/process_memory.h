#pragma once

/// This process's memory, from the system's account of it.

#include <QFile>

#include <cstring>

namespace lm::bench {

/// A field of /proc/self/status that is given in kibibytes ("VmRSS:", "VmHWM:"), in mebibytes; 0 when unknown.
inline double residentMebibytes(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

} // namespace lm::bench
