#pragma once

#include "platform/display/sprite.h"

namespace lm {

struct DevServer;

namespace display {
class KeyboardEvent;
}

namespace kit {
class Check;
class Control;
class LayoutGroup;
class Panel;
class PickerList;
} // namespace kit

/// The developer's settings, sliding down over the whole stage. Applying them writes the developer file and logs in
/// again at the chosen server. Its texts are not translated. Open it as a modal pop-up of the root view
/// (`kit::addPopUp`), which keeps the focus inside it and lets the dialogs that it raises lie above it.
class DeveloperOverlay final : public display::Sprite {
public:
    DeveloperOverlay();

private:
    void build();
    Ref<kit::Control> createFooter();
    void addRow(const QString& caption, const Ref<kit::Control>& control);
    Ref<kit::PickerList> addPicker(const QString& caption, const QStringList& labels, qsizetype selected);
    Ref<kit::Check> addCheck(const QString& caption, bool isOn);
    void addPickers();
    void layout();

    void onKeyDown(const display::KeyboardEvent& event);
    void close();
    void apply();
    void logInAgain();
    void writeFile(const DevServer& chosen) const;

    Ref<kit::Panel> _panel;
    Ref<kit::LayoutGroup> _rows;
    Ref<kit::PickerList> _pickerAPIURL;
    Ref<kit::PickerList> _pickerModule;
    /// Of the module picker's entries.
    QStringList _classNames;
    /// In the order of the switches' table.
    std::vector<Ref<kit::Check>> _checks;
    Ref<Object> _slide;
    bool _isClosing = false;
};

} // namespace lm
