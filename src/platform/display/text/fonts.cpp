/*
 * Keeps a registry of font names for the whole program and builds a `QFont` from a format with it.
 * Outline faces and bitmap fonts live in separate tables, so one name may stand in both. A name
 * without a registered face is taken as a font family.
 */
#include "platform/display/text/fonts.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/text/bitmap_font.h"

#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QtEndian>

namespace lm::display {
namespace {

struct Face {
    QString family;
    int weight = QFont::Normal;
    bool isItalic = false;
    bool isSuperscript = false;
};

struct Registry {
    ~Registry() {
        for (const int id : loadedFiles)
            QFontDatabase::removeApplicationFont(id);
    }

    Face face(const QString& name) const {
        const QString& wanted = name.isEmpty() ? defaultName : name;
        // An unregistered name becomes a face of that family with normal weight and no slant,
        // which is how installed fonts are found.
        return faces.value(wanted, {wanted});
    }

    QString defaultName = "sans-serif";
    QHash<QString, Face> faces;
    QHash<QString, Ref<BitmapFont>> bitmapFonts;
    std::vector<int> loadedFiles;
};

Global<Registry> registry;

/// `QRawFont::weight` knows only normal and bold for a font read from memory.
int weightOf(const QRawFont& font) {
    constexpr int WeightClassOffset = 4;
    // A font without this table gives an empty array, so the size test covers that case too.
    const QByteArray table = font.fontTable("OS/2");
    return table.size() >= WeightClassOffset + 2 ? qFromBigEndian<quint16>(table.data() + WeightClassOffset)
                                                 : font.weight();
}

} // namespace

void registerFont(const QString& name, const QByteArray& fontFile) {
    const int id = QFontDatabase::addApplicationFontFromData(fontFile);
    if (id < 0)
        throw Error("The font file for \"" + name + "\" cannot be read");
    registry->loadedFiles.push_back(id);
    const QRawFont raw(fontFile, 12);
    registry->faces[name] = {QFontDatabase::applicationFontFamilies(id).value(0), weightOf(raw),
                             raw.style() != QFont::StyleNormal};
}

// Copies the face as it is now: registering `existingName` anew later does not change the alias.
// An empty `existingName` takes the present default font.
void registerFontAlias(const QString& name, const QString& existingName) {
    registry->faces.insert(name, registry->face(existingName));
}

void registerSuperscriptFont(const QString& name, const QString& existingName) {
    registerFontAlias(name, existingName);
    // Marks the copy under the new name; the font under `existingName` stays as it was, unless
    // both names are the same.
    registry->faces[name].isSuperscript = true;
}

bool isSuperscriptFont(const QString& name) {
    return registry->face(name).isSuperscript;
}

void setDefaultFont(const QString& name) {
    registry->defaultName = name;
}

void registerBitmapFont(const Ref<BitmapFont>& font, const QString& name) {
    registry->bitmapFonts[name.isEmpty() ? font->name() : name] = font;
}

void unregisterBitmapFont(const QString& name) {
    registry->bitmapFonts.remove(name);
}
Ref<BitmapFont> findBitmapFont(const QString& name) {
    return registry->bitmapFonts.value(name);
}

QFont outlineFont(const TextFormat& format) {
    const Face face = registry->face(format.font);
    QFont font(face.family);
    // `QFont` refuses a pixel size of 0 or less, so tiny sizes end at 1.
    font.setPixelSize(std::clamp(roundToInt(format.size), 1, 2000));
    // Bold is a lower limit, not a fixed weight: a face of 400 rises to 700, while one of 900
    // stays at 900. Without bold the face keeps its own weight within Qt's named range.
    font.setWeight(QFont::Weight(std::clamp<int>(face.weight, format.bold ? QFont::Bold : QFont::Thin, QFont::Black)));
    font.setItalic(face.isItalic || format.italic);
    font.setUnderline(format.underline);
    font.setKerning(format.kerning);
    if (format.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, format.letterSpacing);
    // Widths must not depend on the pixel ratio, and coloured fringes suit neither projectors nor transparency.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

} // namespace lm::display
