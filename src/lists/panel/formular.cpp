/*
 * Lays out a form of two columns: captions end at a shared divider, and controls begin after it.
 * `Formular::update` first asks the rows how wide their left parts are, then hands the resulting
 * divider and the maximum width to each row and stacks the rows by the heights they report.
 * Separators get their width last, since it can depend on the widest row. Off the stage nothing is
 * laid out; `draw` runs the update again before the group itself draws.
 */
#include "lists/panel/formular.h"

#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"

namespace lm {

namespace {

// Clears a control's set size before measuring. Otherwise the width that an earlier `update` gave
// a fitted component would be taken for its natural one.
QSizeF naturalSize(const Ref<display::DisplayObject>& component) {
    if (const auto control = as<kit::Control>(component))
        control->setSize(Unset, Unset);
    return kit::measure(component.get());
}

} // namespace

FormItem::FormItem(Ref<DisplayObject> left, Ref<DisplayObject> right, bool fitComponent)
    : fitComponent(fitComponent), _left(addChild(std::move(left))), _right(addChild(std::move(right))),
      _gap(toInt(10 * uiScale())) {}

void FormItem::setGap(int gap) {
    _gap = gap;
    update();
}

double FormItem::leftComponentWidth() {
    return naturalSize(_left).width();
}

// Reads positions as they are, so it holds only after `update`; the form asks in that order.
double FormItem::computeRightComponentWidth() const {
    return _right->x() + _right->width() + paddingRight;
}

void FormItem::update() {
    if (!stage())
        return;
    const QSizeF left = naturalSize(_left), right = naturalSize(_right);
    // A row that no form has given a divider has -1 here and uses its own caption's width.
    const double divider = dividerX > 0 ? dividerX : left.width();
    _left->setX(divider - left.width());
    _right->setX(divider + _gap);
    alignVertically(left, right);
    if (fitComponent && isSet(maximumWidth))
        _right->setWidth(maximumWidth - _right->x() - paddingRight);
    // Validated at once, because the form reads the row's height right after this call to place
    // the next row.
    invalidate(kit::Invalid::Layout);
    validate();
}

void FormItem::alignVertically(QSizeF left, QSizeF right) {
    // Centres the lower part against the taller one: heights 40 and 60 put the lower one at 10.
    // Two labels share a baseline instead, less five design pixels, unless the left one is taller.
    const int offset = toInt(std::abs(left.height() - right.height())) / 2;
    const bool isLeftTaller = left.height() > right.height();
    const auto leftLabel = as<kit::Label>(_left), rightLabel = as<kit::Label>(_right);
    _right->setY(isLeftTaller ? offset : 0);
    if (isLeftTaller)
        _left->setY(0);
    else if (leftLabel && rightLabel)
        _left->setY(rightLabel->baseline() - leftLabel->baseline() - 5 * uiScale());
    else
        _left->setY(offset);
}

FormSeparator::FormSeparator(Rgb color, int thickness)
    : _line(addChild(TextureManager::getColorImage(10, thickness > 0 ? thickness : toInt(2 * uiScale()), color))) {}

double FormSeparator::width() const {
    return _line->x() + _line->width() + paddingRight;
}

// The inverse of `width`: with the line at 10 and a right padding of 5, a width of 300 leaves 285
// for the line.
void FormSeparator::setWidth(double width) {
    _line->setWidth(width - _line->x() - paddingRight);
}

void FormSeparator::setPaddingLeft(double padding) {
    _line->setX(padding);
}

// `vGap` copies `hGap`, which works because `hGap` is declared first.
Formular::Formular() : hGap(toInt(20 * uiScale())), vGap(hGap), labelFontSize(toInt(32 * uiScale())) {}

Ref<FormItem> Formular::createFormItem(const QString& caption, Ref<DisplayObject> control, bool fitComponent) {
    const auto label = make<LMLabel>(labelFontSize, labelFontColor);
    label->setUseBitmapFonts(true);
    label->setText(caption);
    const auto row = make<FormItem>(label, std::move(control), fitComponent);
    // Set before the row joins, so that the update in `addFormItem` already places it with this
    // gap.
    row->setGap(hGap);
    addFormItem(row);
    return row;
}

void Formular::addFormItem(const Ref<IFormItem>& row) {
    _rows.push_back(row);
    addChild(ref(&row->view()));
    update();
}

void Formular::addSeparator(Rgb color) {
    addFormItem(make<FormSeparator>(color));
}

double Formular::findDivider() const {
    if (isSet(maximumWidth) && hAlign == kit::HAlign::Center)
        return maximumWidth / 2 + xOffset;
    // Captions of 120 and 180 with a left padding of 10 give 190, before the offset. Separators
    // report a left width of 0.
    double divider = 0;
    for (const auto& row : _rows)
        divider = std::max(divider, row->leftComponentWidth() + paddingLeft);
    return divider + xOffset;
}

void Formular::update() {
    if (!stage())
        return;
    const int divider = toInt(findDivider());
    double y = 0, widest = 0;
    for (const auto& row : _rows) {
        row->view().setY(y);
        row->dividerX = divider;
        row->maximumWidth = maximumWidth;
        row->update();
        y += row->view().height() + vGap;
        // A separator still has the width of the previous pass; counted here, it would keep the
        // separators from ever getting narrower.
        if (!as<FormSeparator>(row))
            widest = std::max(widest, row->computeRightComponentWidth());
    }
    for (const auto& row : _rows) {
        if (const auto separator = as<FormSeparator>(row)) {
            separator->setX(separatorPaddingLeft);
            separator->setWidth(valueOr(maximumWidth, widest) - separatorPaddingLeft - separatorPaddingRight);
        }
    }
}

void Formular::draw() {
    update();
    LayoutGroup::draw();
}

} // namespace lm
