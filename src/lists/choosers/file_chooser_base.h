#pragma once

#include "dialogs/modals/modal.h"
#include "lists/choosers/chooser_actions.h"

namespace lm {

class FilesTileList;
class SmallButton;

/// What the two file choosers share: a grid of files over a line and a row of buttons, which fills a small stage. The
/// content starts hidden.
class FileChooserBase : public Modal {
protected:
    /// `onCancel` runs for the cancel button and for Escape.
    FileChooserBase(ChooserActions actions, const Callback<>& onCancel);

    void build() override;
    void onStageResize() override;
    /// Goes to the right of the cancel button.
    void addButton(const Ref<SmallButton>& button);
    /// A tile was picked.
    virtual void open(const Ref<ProjectFile>& file) = 0;

    const ChooserActions actions;
    Ref<FilesTileList> list;

private:
    void placeButtonsSideBySide(const QRectF& line);
    void stackButtons(const QRectF& line);
    double widthOfButtons() const;

    Ref<display::Quad> _line;
    std::vector<Ref<SmallButton>> _buttons;
};

} // namespace lm
