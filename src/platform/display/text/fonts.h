#pragma once

#include "platform/core/object.h"
#include "platform/display/text/text_format.h"

#include <QByteArray>
#include <QFont>

/// The names that a `TextFormat` may give as its font.
namespace lm::display {

class BitmapFont;

/// Makes a TrueType or OpenType file's face, in its own weight and slant, available under a name. Register the bold
/// or italic file of a family under a name of its own: `bold` in a format then finds it too. Throws for bad data.
void registerFont(const QString& name, const QByteArray& fontFile);
/// A second name for a registered or installed font.
void registerFontAlias(const QString& name, const QString& existingName);
/// A second name under which HTML sets a font small and raised, as `<sup>` does.
void registerSuperscriptFont(const QString& name, const QString& existingName);
bool isSuperscriptFont(const QString& name);
/// The font of formats that name none.
void setDefaultFont(const QString& name);

/// Registers under the font's own name unless another is given. Bitmap fonts go before outline fonts of that name.
void registerBitmapFont(const Ref<BitmapFont>& font, const QString& name = {});
void unregisterBitmapFont(const QString& name);
Ref<BitmapFont> findBitmapFont(const QString& name);

/// The outline font for a format, at its size rounded to whole pixels. For drawing into an image with QPainter.
QFont outlineFont(const TextFormat& format);

} // namespace lm::display
