#pragma once

#include "nembrel/graphics/graphic.h"
#include "platform/core/global.h"
#include "platform/display/vector_sprite.h"

#include <map>

namespace lm::nembrel {

/// A background of five looks (enabled, over, down, active, disabled), one box each, that follows the pointer by
/// itself and can be marked active. The class-wide colours are read when a cell is built.
class Cell : public display::VectorSprite {
public:
    static inline Global<Rgb> BACKGROUND_COLOR_ENABLED{[] { return Rgb(0xFFFFFF); }};
    static inline Global<Rgb> BACKGROUND_COLOR_DISABLED{[] { return Rgb(0xFEFEFE); }};
    static inline Global<Rgb> BACKGROUND_COLOR_OVER{[] { return Rgb(0xCCCCCC); }};
    static inline Global<Rgb> BACKGROUND_COLOR_DOWN{[] { return Rgb(0x999999); }};
    static inline Global<Rgb> BACKGROUND_COLOR_ACTIVE{[] { return Rgb(0xCCCCCC); }};
    static inline Global<Rgb> LINE_COLOR{[] { return Rgb(0xCCCCCC); }};

    Cell(int width, int height);

    Ref<Box> overBox, enabledBox, disabledBox, activeBox, downBox;

    void setProperty(const QString& name, const Value& value) { _params[name] = value; }
    Value getProperty(const QString& name) const;

    bool isActive() const { return _isActive; }
    void setActive(bool active);

    void setEnabledStateBox(Ref<Box> box) { replaceBox(enabledBox, std::move(box)); }
    void setDisabledStateBox(Ref<Box> box) { replaceBox(disabledBox, std::move(box)); }
    void setOverStateBox(Ref<Box> box) { replaceBox(overBox, std::move(box)); }
    void setDownStateBox(Ref<Box> box) { replaceBox(downBox, std::move(box)); }
    void setActiveStateBox(Ref<Box> box) { replaceBox(activeBox, std::move(box)); }

    /// The enabled setters draw the enabled look at once; the others show when their look is next drawn.
    void setEnabledBackground(Rgb color, double alpha = 1);
    void setDisabledBackground(Rgb color, double alpha = 1) { background(*disabledBox, color, alpha); }
    void setOverBackground(Rgb color, double alpha = 1) { background(*overBox, color, alpha); }
    void setDownBackground(Rgb color, double alpha = 1) { background(*downBox, color, alpha); }
    void setActiveBackground(Rgb color, double alpha = 1) { background(*activeBox, color, alpha); }
    /// A thickness of −1 hides that look's outline.
    void setEnabledLine(int thickness, Rgb color = 0, double alpha = 1);
    void setDisabledLine(int thickness, Rgb color = 0, double alpha = 1) {
        line(*disabledBox, thickness, color, alpha);
    }
    void setOverLine(int thickness, Rgb color = 0, double alpha = 1) { line(*overBox, thickness, color, alpha); }
    void setDownLine(int thickness, Rgb color = 0, double alpha = 1) { line(*downBox, thickness, color, alpha); }
    void setActiveLine(int thickness, Rgb color = 0, double alpha = 1) { line(*activeBox, thickness, color, alpha); }
    void setCornerRadius(double radius);

    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool enabled);

    std::array<Ref<Box>, 5> looks() const { return {overBox, enabledBox, disabledBox, activeBox, downBox}; }
    /// The look shown now.
    const Box* shownLook() const { return _shown; }

protected:
    void construct() override;
    /// Switches the look by the pointer.
    virtual void mouseHandler(const QString& kind);
    void show(const Ref<Box>& look);
    void showResting() { show(_isActive ? activeBox : enabledBox); }

private:
    void replaceBox(Ref<Box>& slot, Ref<Box> box);
    static void background(Box& box, Rgb color, double alpha);
    static void line(Box& box, int thickness, Rgb color, double alpha);

    int _width, _height;
    bool _isActive = false;
    bool _mouseEnabled = true;
    std::map<QString, Value> _params;
    const Box* _shown = nullptr;
};

/// A filled triangle with rounded corners that points to a side, stretched to a size.
class Arrow : public display::VectorSprite {
public:
    /// "left", "bottom" or "right"; anything else points up.
    explicit Arrow(const QString& side, int width = 50, int height = 30, Rgb color = 0xCCCCCC);

    void setSize(double width, double height) override;
    void setColor(Rgb color);
    void pointToSide(const QString& side);
    double arrowDegrees() const { return _degrees; }

protected:
    void construct() override;

private:
    void render();

    Ref<display::VectorSprite> _shape, _container;
    Rgb _color;
    double _degrees = 0;
    int _width, _height;
};

/// A cell with an arrow on it whose colour follows the pointer; the scroll bar's arrows.
class ArrowButton : public display::VectorSprite {
public:
    explicit ArrowButton(const QString& dir, int width = 50, int height = 30);

    /// Show when the cell next draws a look.
    void setLineColor(Rgb color);
    void setPixelHinting(bool hinting);
    const Ref<Cell>& getBackgroundCell() const { return _cell; }
    const Ref<Arrow>& arrow() const { return _arrow; }

    double width() const override { return _width; }
    double height() const override { return _height; }

protected:
    void construct() override;

private:
    Ref<Cell> _cell;
    Ref<Arrow> _arrow;
    int _width, _height;
    bool _isBuilt = false;
};

} // namespace lm::nembrel
