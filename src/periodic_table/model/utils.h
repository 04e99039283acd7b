#pragma once

#include <QRandomGenerator>
#include <QString>

namespace lm::kelvorn::Utils {

/// Raises the first letter of every word and leaves the others as they are.
inline QString capitalize(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == 0 || text.at(i - 1).isSpace())
            text[i] = text.at(i).toUpper();
    }
    return text;
}

/// Both ends are included.
inline int random(int max, int min = 0) {
    return QRandomGenerator::global()->bounded(min, max + 1);
}

} // namespace lm::kelvorn::Utils
