#pragma once

#include "platform/kit/navigation/screen_navigator.h"

namespace lm::kelvorn {

class DataController;
class LMPickerList;
class PanelLabel;

/// The choosers for the table's layout, category filter and property scale.
class TablePropertiesTab : public kit::Screen {
public:
    TablePropertiesTab();

    void loadData(const DataController& dataCtrl);
    /// Follows a layout that was chosen elsewhere, without telling the controller.
    void setTableLayout(const QString& key);

    LMPickerList& layoutPicker() const { return *_layout.picker; }
    LMPickerList& categoryPicker() const { return *_category.picker; }
    LMPickerList& scalePicker() const { return *_scale.picker; }

protected:
    void draw() override;

private:
    struct Section {
        Ref<PanelLabel> caption;
        Ref<LMPickerList> picker;

        /// The caption names the chooser for the screen reader as well.
        void setCaption(const QString& text) const;
    };

    Section addSection(const QString& caption);
    void loadLayouts(const DataController& dataCtrl);
    void loadCategories(const DataController& dataCtrl);
    void loadScales(const DataController& dataCtrl);

    Section _layout;
    Section _category;
    Section _scale;
};

} // namespace lm::kelvorn
