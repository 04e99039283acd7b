#pragma once

#include "platform/core/object.h"

#include <QByteArray>

namespace lm::animator {

/// The words that one scene animation's lesson brings: its own and its element structure's. Every lesson model files
/// them into the same context of words, which therefore holds the words of whoever filed last. So a scene animation
/// files its words again whenever it is shown, and clears the context only while the words there are its own: one
/// that never brought words (the recorder's, over a lesson's scene) leaves the lesson its words, and a model set
/// aside leaves the shown one theirs. Owned by its scene animation.
class LessonWords : public Object {
public:
    explicit LessonWords(QString context) : _context(std::move(context)) {}

    /// Both are filed at once and kept for `fileAgain`.
    void setLessonWords(const QByteArray& words);
    void setStructureWords(const QByteArray& words);
    /// Files the lesson's words and then the structure's, those that there are, since another model may have
    /// replaced or cleared them meanwhile.
    void fileAgain();
    /// Clears the context when the words there are these.
    void clearOwn();
    /// `clearOwn()`, and forgets both.
    void forget();

private:
    void file(const QByteArray& words);

    QString _context;
    QByteArray _words;
    QByteArray _structureWords;
};

} // namespace lm::animator
