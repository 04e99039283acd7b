#pragma once

namespace lm::slides {

/// Gives the lesson player its slides panel, with the scene and lesson controllers, and its slide show.
void connectSlides();

} // namespace lm::slides
