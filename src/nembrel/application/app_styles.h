#pragma once

#include "nembrel/components/forms.h"
#include "nembrel/graphics/graphic.h"
#include "platform/codec/xml.h"

namespace lm::nembrel {

/// A skin's box drawn into a shape of its own. Stretching it draws the box again at the new size, so that rounded
/// corners keep their radius (the nine-slice grid, when the box has a radius, is `scale9Grid`).
class SkinShape : public display::VectorSprite {
public:
    explicit SkinShape(const Box& box);
    const std::optional<QRectF>& scale9Grid() const { return _grid; }
    void setSize(double width, double height) override;
    void setWidth(double width) override { setSize(width, _box->height()); }
    void setHeight(double height) override { setSize(_box->width(), height); }

private:
    Ref<Box> _box;
    std::optional<QRectF> _grid;
};

/// The configuration's skins, text formats and component styles, applied to the form components: styles for every
/// component of a class, and styles for the components of an instance name among a framework view's children.
/// A style or component that cannot be read is logged and skipped; the rest of the configuration goes on.
struct AppStyles {
    AppStyles() = delete;

    static void init(const codec::XmlElement& xml = {});
    static bool isInitialised();
    /// Registers the class styles again and applies the instance styles to the direct children of `target`.
    static void initComponentsStyles(display::DisplayObject& target);
    /// The value is a skin or text format of that name when there is one, else itself.
    static void setStyle(FormComponent& component, const QString& styleName, const QString& styleValue);

    /// A new shape of the skin referred to as "${name}", or null.
    static Ref<SkinShape> getSkinObject(const QString& reference);
    static Ref<TextFormatObject> getTextFormat(const QString& reference);
    struct GlobalStyle {
        QString clazz, styleName;
        Value styleValue;
    };
    static const std::vector<GlobalStyle>& globalStyles();
    static const std::vector<std::pair<QString, Value>>* instanceStyles(const QString& name);
};

} // namespace lm::nembrel
