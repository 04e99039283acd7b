#pragma once

#include "platform/display/sprite.h"
#include "webapi/file_lists.h"

namespace lm {

class MessageBox;
class TileGrid;
class TweenObject;
class WaitingIndicator;

/// A grid of projects, images or entries of the local store, with a waiting look, a message in its middle and an edit
/// mode in which taps mark files. A picked image opens in the preview; a picked project goes to the handler. Its owner
/// adds it to the display tree and sizes it.
class FilesTileList final : public display::Sprite {
public:
    /// The spacing for the present width, in pixels.
    struct Properties {
        int columns = 1;
        double gap = 0;
        double verticalGap = 0;
        double horizontalGap = 0;
        double paddingLeft = 0;
        double paddingTop = 0;
        double paddingBottom = 0;
    };

    /// Gap and tile size are design pixels.
    explicit FilesTileList(Callback<Ref<ProjectFile>> onSelect, bool useWhiteScroll = true, int gap = 76,
                           QSizeF tileSize = {484, 242});

    /// Also ends the waiting look and takes the message away.
    void setFiles(const LMFiles& files);
    template <std::derived_from<LMFile> File>
    void setFiles(const std::vector<Ref<File>>& files) {
        setFiles(LMFiles(files.begin(), files.end()));
    }
    /// Ignored while the list has no parent.
    void setMessage(const QString& text);
    /// True dims and disables the grid under the waiting dots; false gives it back as it was.
    void setShowWaitingIndicator(bool isWaiting);

    void resize(double width, double height);
    /// Takes three rows of as many centred columns, up to three, as the stage has room for. With `fillsSmallStage`, a
    /// stage that asks for the mobile layout is filled instead, but for `space` pixels of its height.
    void autoSize(bool fillsSmallStage = false, double space = 0);
    Properties listProperties() const;
    /// Those of the grid.
    QRectF localBounds() const override;

    bool isInEditModus() const { return _isEditing; }
    /// Unmarks every file.
    void setEdit(bool isEditing);
    /// The marked ones, in the grid's order.
    LMFiles getSelectedFiles() const;

    TileGrid& list() const { return *_list; }

    /// After every `setFiles`.
    Callback<> collectionChangedCallback;

private:
    LMFiles files() const;
    void pick(const Ref<Object>& item);
    void centre(DisplayObject& object) const;

    Callback<Ref<ProjectFile>> _onSelect;
    int _gap;
    QSizeF _tileSize;
    Ref<TileGrid> _list;
    Ref<WaitingIndicator> _waitingIndicator;
    Ref<MessageBox> _message;
    Ref<TweenObject> _fade;
    bool _isEditing = false;
    bool _isCentred = false;
};

} // namespace lm
