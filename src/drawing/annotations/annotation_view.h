#pragma once

#include "foundation/designpatterns/notification_event.h"
#include "platform/display/sprite.h"

#include <functional>

namespace lm {
class Annotation;
class EditableLabel;
class HTMLEditor;
class IconButton;
class TextButton;
class TextureManager;
} // namespace lm
namespace lm::display {
class Image;
class Quad;
class Scale9Image;
class TouchEvent;
} // namespace lm::display

namespace lm::drawing {

/// A floating note over a module's view: an editable title on a header strip by which it is dragged, a rich-text body
/// in the editor page, a button between editing and reading, a resize handle and a close button that deletes the note
/// after asking. Every change goes straight into its `Annotation` record.
///
/// It builds its parts when it first reaches the stage; until then it holds only its record and its editor.
class AnnotationView final : public display::Sprite {
public:
    static constexpr Notification ON_MOVED{"ON_MOVED_ANNOTATION_VIEW"};
    static constexpr Notification ON_RESIZED{"ON_RESIZED_ANNOTATION_VIEW"};
    static constexpr Notification ON_CLOSED_FOR_DELETION{"ON_CLOSED_ANNOTATION_VIEW_FOR_DELETION"};
    /// The least and greatest size, in plain pixels whatever the interface scale.
    static constexpr double MinWidth = 160, MaxWidth = 600, MinHeight = 150, MaxHeight = 1024;
    using BoundsFunction = std::function<QRectF()>;

    explicit AnnotationView(Ref<Annotation> record = nullptr);

    const Ref<Annotation>& model() const { return _record; }
    void setModel(Ref<Annotation> record);
    void setPlacementBoundsFunction(BoundsFunction bounds) { _bounds = std::move(bounds); }
    void setUseRelativePositions(bool use);
    /// Called with the window once a deletion is confirmed.
    Callback<AnnotationView*> deleteCallback;

    /// The body's report of a change: an empty document is stored, a missing one changes nothing.
    void onEditorChange(const QString& content);
    /// A step of a drag by the header strip, to that position.
    void moveTo(QPointF position);
    /// A step of a drag by the handle, with the pointer at that point of the window.
    void resizeTo(QPointF pointer);
    /// Recomputes `posX` and `posY` as shares of the free range; a range that is not positive gives 0.
    void computeRelativePosition();
    void placeRelatively();
    /// Asks, then deletes.
    void askToClose();
    void deleteNow();
    void toggleEditMode();

    HTMLEditor& editor() const { return *_editor; }
    TextButton* editButton() const { return _btnEdit.get(); }
    display::DisplayObject* header() const;
    display::DisplayObject* resizer() const;
    QSizeF size() const;

protected:
    void construct() override;
    void onDispose() override;

private:
    void build();
    void layout();
    QRectF freeBounds() const;
    void onHeaderTouch(display::TouchEvent& event);
    void onResizerTouch(display::TouchEvent& event);
    void relabel();

    Ref<Annotation> _record;
    BoundsFunction _bounds;
    Ref<HTMLEditor> _editor;
    Ref<TextureManager> _textures;
    Ref<display::Scale9Image> _background;
    Ref<display::Quad> _btnDrag;
    Ref<EditableLabel> _title;
    Ref<IconButton> _btnClose;
    Ref<display::Image> _separator;
    Ref<TextButton> _btnEdit;
    Ref<IconButton> _btnResizer;
    QPointF _grab;
    bool _isBuilt = false;
};

} // namespace lm::drawing
