/*
 * Keeps one hook table, built on first call and shared by every caller.
 */
#include "lessons/hooks.h"

#include "platform/core/global.h"

namespace lm::lessons {

LessonHooks& lessonHooks() {
    static Global<LessonHooks> hooks;
    return hooks;
}

} // namespace lm::lessons
