#pragma once

#include "foundation/react/abstract_promise.h"
#include "platform/kit/layout/anchor_layout.h"
#include "platform/kit/layout/layout_group.h"

namespace lm::slides {

class ExtendedHorizontalLayout;
class SlidesListPanel;

/// Places the parts of the slides panel: a row of three button groups along its top, a group on each side below it,
/// the thumbnail list between those two, and the divider under the top row.
class ISlidesListPanelLayoutController {
public:
    virtual ~ISlidesListPanelLayoutController() = default;

    virtual SlidesListPanel* slidesListPanel() const = 0;
    virtual void setSlidesListPanel(SlidesListPanel* panel) = 0;
    /// The panel's height; 0 without one.
    virtual double totalHeight() const = 0;
    /// The top row's height; 0 before it exists.
    virtual double mainButtonsContainerHeight() const = 0;
    virtual void dispose() = 0;
    virtual void update() = 0;
};

class SlidesListPanelLayoutController;

/// A range of panel widths and what to do when the panel enters it. A bound of 0 means none.
struct LayoutRule {
    Callback<SlidesListPanelLayoutController*> handler;
    unsigned minWidth = 0;
    unsigned maxWidth = 0;
};

/// The panel's own layout controller. Without a width rule that covers the panel's width, the top row stays on one
/// line while its three groups fit, and stacks them otherwise. A rule's handler runs once each time its range is
/// entered.
class SlidesListPanelLayoutController final : public AbstractPromise, public ISlidesListPanelLayoutController {
public:
    static constexpr Action<> ON_CHANGED_LAYOUT{"onChangedLayout"};

    SlidesListPanelLayoutController();

    SlidesListPanel* slidesListPanel() const override;
    /// Builds the placement; the same panel again does nothing.
    void setSlidesListPanel(SlidesListPanel* panel) override;
    double totalHeight() const override;
    double mainButtonsContainerHeight() const override;
    void dispose() override { Object::dispose(); }
    void update() override;

    /// A rule with a `minWidth` already registered is ignored. Throws for a maximum below the minimum.
    void addLayoutRule(unsigned minWidth, unsigned maxWidth, Callback<SlidesListPanelLayoutController*> handler);
    /// Stored; nothing fires it yet.
    SlidesListPanelLayoutController& onChangedLayout(const Callback<>& slot);
    const std::vector<LayoutRule>& layoutRules() const { return _layoutRules; }
    const LayoutRule* activeRule() const { return _activeRule; }

    unsigned gapButtons() const { return _gapButtons; }
    /// Becomes the gap of the three top groups.
    void setGapButtons(unsigned gap);

    const Ref<kit::LayoutGroup>& topContainer() const { return _topContainer; }
    const Ref<kit::LayoutGroup>& topLeftLayoutGroup() const { return _topLeftLayoutGroup; }
    const Ref<kit::LayoutGroup>& topCenterLayoutGroup() const { return _topCenterLayoutGroup; }
    const Ref<kit::LayoutGroup>& topRightLayoutGroup() const { return _topRightLayoutGroup; }
    const Ref<kit::LayoutGroup>& leftLayoutGroup() const { return _leftLayoutGroup; }
    const Ref<kit::LayoutGroup>& rightLayoutGroup() const { return _rightLayoutGroup; }
    const Ref<kit::AnchorLayout>& topContainerAnchorLayout() const { return _topContainerAnchorLayout; }
    const Ref<kit::Layout>& topContainerVerticalLayout() const { return _topContainerVerticalLayout; }
    /// Whether the top row is stacked.
    bool isStacked() const;

private:
    void onDispose() override;
    void alignDivider();
    void onChildAdded(Event& event);
    void clear();

    Weak<SlidesListPanel> _panel;
    unsigned _gapButtons;
    std::vector<LayoutRule> _layoutRules;
    const LayoutRule* _activeRule = nullptr;
    Ref<kit::LayoutGroup> _topContainer;
    Ref<kit::LayoutGroup> _topLeftLayoutGroup, _topCenterLayoutGroup, _topRightLayoutGroup;
    Ref<kit::LayoutGroup> _leftLayoutGroup, _rightLayoutGroup;
    Ref<ExtendedHorizontalLayout> _topLeftLayout, _topCenterLayout, _topRightLayout;
    Ref<kit::AnchorLayout> _topContainerAnchorLayout;
    Ref<kit::Layout> _topContainerVerticalLayout;
    kit::AnchorData _topCenterAnchors;
};

} // namespace lm::slides
