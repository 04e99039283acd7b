/*
 * Loads an instance's words into a shared context and notes in a global weak reference which
 * instance did so last.
 */
#include "animator/controller/lesson_words.h"

#include "animator/lang/locale.h"
#include "platform/core/global.h"

namespace lm::animator {
namespace {

/// The words that the shared context holds now.
Global<Weak<LessonWords>> filedWords;

} // namespace

void LessonWords::setLessonWords(const QByteArray& words) {
    _words = words;
    file(_words);
}

void LessonWords::setStructureWords(const QByteArray& words) {
    _structureWords = words;
    file(_structureWords);
}

void LessonWords::fileAgain() {
    // Empty words are skipped, so an instance without words does not become the owner of the
    // context.
    if (!_words.isEmpty())
        file(_words);
    if (!_structureWords.isEmpty())
        file(_structureWords);
}

void LessonWords::file(const QByteArray& words) {
    Locale::loadLocaleData(words, _context);
    // Claims the context for this instance; clearOwn clears it only while this claim holds.
    filedWords = Weak<LessonWords>(this);
}

void LessonWords::clearOwn() {
    if (static_cast<Weak<LessonWords>&>(filedWords).get() != this)
        return;
    Locale::clear(_context);
    filedWords = Weak<LessonWords>();
}

void LessonWords::forget() {
    clearOwn();
    _words.clear();
    _structureWords.clear();
}

} // namespace lm::animator
