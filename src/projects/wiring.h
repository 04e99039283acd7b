#pragma once

namespace lm {

/// Lets the libraries below reach the project flows: the module's save, open and screenshot keys, the save before
/// leaving, files handed to the program, and the thumbnails of templates.
void connectProjects();

} // namespace lm
