/*
 * Shows text that can be scrolled, selected and, as an input, edited. The base class holds the
 * main text, while appended pieces are kept as parts with layouts of their own; lines() joins both
 * into one run of lines, heights and character indexes, on which scrolling, hit tests, caret and
 * painting rely. An edit flattens everything into one StyledText, splices the change in and sets
 * the result as the main text again, which drops the parts. Layouts, line tables and picture
 * holders are built on demand from const methods and renewed when the layout key changes.
 */
#include "platform/display/text/scroll_text_field.h"

#include "platform/display/image.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/pixels.h"
#include "platform/display/sprite.h"
#include "platform/display/text/rich_text_xml.h"
#include "platform/display/texture/texture.h"
#include "platform/runtime/desktop.h"

#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace lm::display {

ScrollTextField::ScrollTextField(double width, double height) : TextField(width, height) {
    setVerticalAlign(VerticalAlign::Top);
}

void ScrollTextField::construct() {
    TextField::construct();
    on(MouseEvent::MOUSE_WHEEL, this, [this](const MouseEvent& event) {
        if (_mouseWheelEnabled && _selectable && event.delta != 0)
            setScrollV(scrollV() - event.delta);
    });
    on(MouseEvent::CLICK, this, [this](const MouseEvent& event) {
        const QPointF at = event.localPosition() - scrollShift();
        const Lines& all = lines();
        // Finds the last part that starts at or above the point; -1 means the main text. With
        // parts at 40 and 55, a click at 50 gives part 0 and one at 10 gives -1.
        const auto part = std::upper_bound(all.partTops.begin(), all.partTops.end(), at.y()) - all.partTops.begin() - 1;
        const QString href =
            part < 0 ? layout().linkAt(at) : partLayout(_parts[part]).linkAt(at - QPointF(0, all.partTops[part]));
        // The six characters of the prefix are cut off, so "event:help" dispatches LINK with
        // "help". Other links dispatch nothing here.
        if (href.startsWith("event:", Qt::CaseInsensitive))
            dispatch(LINK, href.mid(6));
        if (_type == "input")
            if (Stage* onStage = stage())
                onStage->nativeStage().setFocus(this);
    });
    on(MouseEvent::MOUSE_DOWN, this, &ScrollTextField::startSelecting);
    on(KeyboardEvent::EDIT_KEY, this, &ScrollTextField::onEditKey);
    on(TextEvents::TEXT_INPUT, this, [this](const QString& typed) {
        if (_type == "input")
            enterText(typed);
    });
    // A press anywhere else takes the focus away, and with it the caret and the selection's look.
    on(TextEvents::FOCUS_GAINED, this, [this] {
        requestRedraw();
        if (Stage* onStage = stage()) {
            NativeStage& native = onStage->nativeStage();
            // Drops the listener of an earlier gain first, so that there is one at a time.
            native.off(MouseEvent::MOUSE_DOWN, _outsideDown);
            _outsideDown = native.on(MouseEvent::MOUSE_DOWN, this, [this, &native](const MouseEvent& event) {
                // Walks from the pressed object up through its parents, so a press on something
                // inside the field keeps the focus. A target that is no display object ends the
                // walk at once and counts as outside.
                const auto* hit = dynamic_cast<const DisplayObject*>(event.target());
                for (; hit; hit = hit->parent())
                    if (hit == this)
                        return;
                if (native.focus() == this)
                    native.setFocus(nullptr);
            });
        }
    });
    on(TextEvents::FOCUS_LOST, this, [this] {
        requestRedraw();
        if (Stage* onStage = stage())
            onStage->nativeStage().off(MouseEvent::MOUSE_DOWN, _outsideDown);
    });
}

bool ScrollTextField::hasNativeFocus() const {
    Stage* onStage = stage();
    return onStage && onStage->nativeStage().focus() == this;
}

// Places the caret at the press, or extends the selection to it with shift, and then follows the
// pointer. The move and release listeners sit on the native stage, so the drag goes on when the
// pointer leaves the field.
void ScrollTextField::startSelecting(const MouseEvent& event) {
    if (!_selectable && _type != "input")
        return;
    Stage* onStage = stage();
    if (!onStage)
        return;
    NativeStage& native = onStage->nativeStage();
    if (_type == "input" || _selectable)
        native.setFocus(this);
    // What the pointer points at is in view already: placing the caret there scrolls nothing.
    moveCaret(charIndexAtPoint(event.localPosition()), event.modifiers.shift, false);
    // If the release of an earlier drag was not seen, its listeners are still there; they go
    // before new ones are stored in the same members.
    native.off(MouseEvent::MOUSE_MOVE, _selectMove);
    native.off(MouseEvent::MOUSE_UP, _selectEnd);
    _selectMove = native.on(MouseEvent::MOUSE_MOVE, this, [this](const MouseEvent& move) {
        // The event comes from the stage here, so its stage position has to be brought into the
        // field's own coordinates.
        moveCaret(charIndexAtPoint(globalToLocal(move.stagePosition)), true, false);
    });
    _selectEnd = native.on(MouseEvent::MOUSE_UP, this, [this, &native] {
        native.off(MouseEvent::MOUSE_MOVE, _selectMove);
        native.off(MouseEvent::MOUSE_UP, _selectEnd);
    });
}

// The anchor is the end of the selection that stays and the caret the end that moves; without
// extends both fall together and nothing is selected. The caret is clamped, so callers may pass -1
// or one past the end.
void ScrollTextField::moveCaret(int caret, bool extends, bool keepsInView) {
    const int before = _caret, anchorBefore = _anchor;
    _caret = std::clamp(caret, 0, length());
    if (!extends)
        _anchor = _caret;
    if (_caret != before || _anchor != anchorBefore)
        requestRedraw();
    const int line = lineIndexOfChar(_caret) + 1;
    if (keepsInView && line < scrollV())
        setScrollV(line);
    else if (keepsInView && line > bottomScrollV())
        setScrollV(scrollV() + line - bottomScrollV());
    if (keepsInView && maxScrollH() > 0)
        if (const auto box = caretBox()) {
            // The caret is a pixel wide, so it stands just inside the right edge.
            const double width = localBounds().width();
            if (box->left() < scrollH())
                setScrollH(int(std::floor(box->left())));
            else if (box->left() + 1 > scrollH() + width)
                setScrollH(int(std::ceil(box->left() + 1 - width)));
        }
    // Comes after the scrolling, so that the reported box already has the new shift. The focus
    // test also proves that there is a stage.
    if (_type == "input" && hasNativeFocus())
        if (const auto box = caretBox())
            stage()->nativeStage().setTextCaret(box->translated(scrollShift()));
}

// A key that is used ends in preventDefault; an early return without it leaves the key to its
// default handling. Moves work in any selectable field, changes need an input.
void ScrollTextField::onEditKey(KeyboardEvent& event) {
    if (!_selectable && _type != "input")
        return;
    const Modifiers modifiers = event.modifiers;
    const bool isInput = _type == "input";
    const int caret = caretIndex();
    const bool hasSelection = selectionBeginIndex() != selectionEndIndex();
    // Control together with alt is how some keyboard layouts type characters, so that pair is not
    // taken for a shortcut.
    if (modifiers.control && !modifiers.alt) {
        if (event.key == Key::A) {
            setSelection(0, length());
        } else if ((event.key == Key::C || event.key == Key::X) && hasSelection) {
            // Cut in a field that is no input copies and leaves the text alone.
            runtime::desktop().setClipboardText(selectedText());
            if (event.key == Key::X && isInput) {
                replaceSelectedText({});
                dispatch(CHANGE);
            }
        } else if (event.key == Key::V && isInput) {
            enterText(runtime::desktop().clipboardText());
        } else {
            return;
        }
        return event.preventDefault();
    }
    const Lines& all = lines();
    const int line = lineIndexOfChar(caret);
    switch (event.key) {
    case Key::Left:
        // With a selection and no shift, the arrow collapses it to its near end and does not step
        // any further.
        moveCaret(hasSelection && !modifiers.shift ? selectionBeginIndex() : caret - 1, modifiers.shift);
        break;
    case Key::Right:
        moveCaret(hasSelection && !modifiers.shift ? selectionEndIndex() : caret + 1, modifiers.shift);
        break;
    case Key::Home: moveCaret(line < int(all.metrics.size()) ? all.metrics[line].start : 0, modifiers.shift); break;
    case Key::End:
        moveCaret(line < int(all.metrics.size()) ? all.metrics[line].start + all.metrics[line].length : length(),
                  modifiers.shift);
        break;
    case Key::Up:
    case Key::Down: {
        const int next = line + (event.key == Key::Up ? -1 : 1);
        if (next < 0 || next >= int(all.metrics.size())) {
            moveCaret(next < 0 ? 0 : length(), modifiers.shift);
        } else {
            // Keeps the column as far as the next line reaches. From index 15 on a line that
            // starts at 10, the column is 5; a next line that starts at 20 and is 3 long puts the
            // caret at 23.
            const int column = caret - all.metrics[line].start;
            moveCaret(all.metrics[next].start + std::min(column, all.metrics[next].length), modifiers.shift);
        }
        break;
    }
    case Key::Backspace:
    case Key::Delete:
        if (!isInput)
            return;
        // The selection goes first if there is one, otherwise the unit beside the caret. At either
        // end of the text nothing is left to delete, so the key is used up without a CHANGE.
        if (hasSelection)
            replaceSelectedText({});
        else if (event.key == Key::Backspace && caret > 0)
            replaceText(caret - 1, caret, {});
        else if (event.key == Key::Delete && caret < length())
            replaceText(caret, caret + 1, {});
        else
            return event.preventDefault();
        dispatch(CHANGE);
        break;
    case Key::Enter:
    case Key::NumpadEnter:
        if (!isInput || !_multiline)
            return;
        // A break skips the restriction, so a pattern that does not name it cannot block the key,
        // but it still counts against the character limit.
        enterText("\n", false);
        break;
    default: return;
    }
    event.preventDefault();
}

void ScrollTextField::setRestrict(const std::optional<QString>& pattern) {
    _restrict = pattern;
    _restriction.reset();
    if (pattern)
        _restriction.emplace(*pattern);
}

// Filters before it cuts, so refused characters use up no room. The selection is about to be
// replaced and counts as free: a limit of 10, a length of 8 and 3 selected leave room for 5. A
// limit of 0 means none.
QString ScrollTextField::admitted(const QString& text, bool isRestricted) const {
    QString kept = isRestricted && _restriction ? _restriction->filter(text) : text;
    if (_maxChars > 0) {
        const int room = std::max(0, _maxChars - (length() - (selectionEndIndex() - selectionBeginIndex())));
        if (kept.size() > room)
            // A character of two units is kept whole or not at all.
            kept.truncate(room > 0 && kept[room - 1].isHighSurrogate() ? room - 1 : room);
    }
    return kept;
}

// The path for what the user types or pastes as plain text. Returns false, with no CHANGE, when
// nothing is admitted.
bool ScrollTextField::enterText(const QString& text, bool isRestricted) {
    const QString kept = admitted(text, isRestricted);
    // Nothing allowed leaves the selection standing, as a key that does nothing would.
    if (kept.isEmpty())
        return false;
    replaceSelectedText(kept);
    dispatch(CHANGE);
    return true;
}

QString ScrollTextField::selectedText() const {
    return plainText().mid(selectionBeginIndex(), selectionEndIndex() - selectionBeginIndex());
}

// The ends may come in either order, as begin becomes the anchor and end the caret.
void ScrollTextField::setSelection(int begin, int end) {
    _anchor = std::clamp(begin, 0, length());
    moveCaret(end, true);
    // moveCaret compares against the anchor already set above, so it would miss a change of the
    // anchor alone.
    requestRedraw();
}

// Dispatches no CHANGE itself; the handlers for typing and keys do so once the text is in place.
void ScrollTextField::replaceSelectedText(const QString& text) {
    replaceText(selectionBeginIndex(), selectionEndIndex(), text);
}

// Flattens main text and parts into one text with one list of runs, read from their sources and
// not from the layouts. Empty runs are left out.
StyledText ScrollTextField::styledText() const {
    const auto read = [this](const QString& source, bool html) {
        return html ? StyledText::fromHtml(source, format(), styleSheet()) : StyledText::plain(source, format());
    };
    StyledText all = text().isEmpty() && !_parts.empty() ? StyledText::plain({}, format()) : read(text(), isHtml());
    all.runs.erase(std::remove_if(all.runs.begin(), all.runs.end(), [](const auto& run) { return run.length == 0; }),
                   all.runs.end());
    for (const Part& part : _parts) {
        const StyledText more = read(part.source, part.isHtml);
        for (StyledText::Run run : more.runs) {
            // The offset is the length before this part, so the part's text may be added only
            // after its runs: behind 5 characters, a run at 2 moves to 7.
            run.start += int(all.text.size());
            if (run.length > 0)
                all.runs.push_back(run);
        }
        all.text += more.text;
    }
    return all;
}

// Only the format is carried over, not the link or the script, so text typed behind a link does
// not become part of it.
void ScrollTextField::replaceText(int begin, int end, const QString& inserted) {
    const StyledText all = styledText();
    const int at = std::clamp(begin, 0, int(all.text.size()));
    // The new text continues the format of the character before it; a picture's room is no format to go on in.
    auto before = std::ranges::find_if(all.runs.rbegin(), all.runs.rend(),
                                       [at](const StyledText::Run& run) { return run.start < at && !run.image; });
    const TextFormat format = before == all.runs.rend() ? all.formatAt(0) : before->format;
    replaceStyled(all, begin, end,
                  StyledText{.text = inserted, .runs = {{.length = int(inserted.size()), .format = format}}});
}

// Takes the text by value, because setting the result clears the parts it was built from. Runs
// must be in order of their start, and the list built here keeps that order.
void ScrollTextField::replaceStyled(StyledText all, int begin, int end, const StyledText& inserted) {
    const int size = int(all.text.size());
    begin = std::clamp(begin, 0, size);
    end = std::clamp(end, begin, size);
    // What stands behind the range moves by this much. Replacing 3 to 5 by 4 characters inside a
    // run from 0 to 10 gives a shift of 2: the left piece is 0 to 3, the new text 3 to 7, the
    // right piece 7 to 12. A run that lies wholly inside the range leaves no piece.
    const int shift = int(inserted.text.size()) - (end - begin);
    std::vector<StyledText::Run> runs;
    for (const StyledText::Run& run : all.runs) {
        const int runEnd = run.start + run.length;
        if (run.start < begin) {
            StyledText::Run kept = run;
            kept.length = std::min(runEnd, begin) - run.start;
            runs.push_back(kept);
        }
        if (runEnd > end) {
            StyledText::Run kept = run;
            kept.start = std::max(run.start, end) + shift;
            kept.length = runEnd + shift - kept.start;
            runs.push_back(kept);
        }
    }
    // The first run that starts at or behind the gap; with this comparison upper_bound stops at
    // equal starts too. Inserting invalidates the iterator, so the loop goes on from the returned
    // one, which also keeps several runs in order.
    auto place = std::upper_bound(runs.begin(), runs.end(), begin,
                                  [](int at, const StyledText::Run& run) { return at <= run.start; });
    for (StyledText::Run run : inserted.runs) {
        run.start += begin;
        if (run.length > 0)
            place = std::next(runs.insert(place, run));
    }
    all.text = all.text.left(begin) + inserted.text + all.text.mid(end);
    all.runs = std::move(runs);
    // A plain field keeps just the characters; the runs are lost there.
    if (isHtml())
        setHtmlText(all.toHtml());
    else
        setPlainText(all.text);
    // Has to follow the new text, since moveCaret clamps to the current length and looks up lines
    // in the current layout.
    _anchor = begin + int(inserted.text.size());
    moveCaret(_anchor, false);
}

std::vector<TextRun> ScrollTextField::textRuns(int begin, int end) const {
    const StyledText all = styledText();
    const int size = int(all.text.size());
    begin = std::clamp(begin, 0, size);
    end = std::clamp(end, 0, size);
    std::vector<TextRun> runs;
    for (const StyledText::Run& run : all.runs) {
        // Cuts the run to the range; a run that only touches its border comes out empty and is
        // skipped.
        const int from = std::max(run.start, begin), to = std::min(run.start + run.length, end);
        if (from >= to)
            continue;
        TextRun next{from, to, run.format, run.href, run.script, run.image};
        TextRun* last = runs.empty() ? nullptr : &runs.back();
        // The markup may cut one format into several stretches; a picture is always a run of its own.
        if (last && last->endIndex == from && !last->image && !next.image && last->format == next.format &&
            last->href == next.href && last->script == next.script)
            last->endIndex = to;
        else
            runs.push_back(std::move(next));
    }
    return runs;
}

QString ScrollTextField::xmlText(int begin, int end) const {
    return rich_text::write(styledText(), begin, end);
}

// Returns false and leaves the text as it was when the XML cannot be read. Without pasting,
// neither the restriction nor the character limit applies, and no CHANGE is dispatched either way.
bool ScrollTextField::insertXmlText(int begin, int end, const QString& richText, bool pasting) {
    const auto read = rich_text::read(richText, format());
    if (!read)
        return false;
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (!pasting) {
        replaceStyled(styledText(), begin, end, *read);
        return true;
    }
    // The user's paste: the allowed characters, as many as fit where the range was.
    const int room = _maxChars > 0 ? std::max(0, _maxChars - (length() - (end - begin))) : -1;
    StyledText kept{.base = read->base};
    for (const StyledText::Run& run : read->runs) {
        QString part = read->text.mid(run.start, run.length);
        // A picture's character is a placeholder the pattern knows nothing of, so it skips the
        // filter, but it does take up room.
        if (_restriction && !run.image)
            part = _restriction->filter(part);
        if (room >= 0 && part.size() > room - kept.text.size()) {
            const int fits = room - int(kept.text.size());
            part.truncate(fits > 0 && part[fits - 1].isHighSurrogate() ? fits - 1 : fits);
        }
        if (part.isEmpty())
            continue;
        // Filtering and cutting shift what follows, so start and length are taken anew from what
        // was kept.
        StyledText::Run placed = run;
        placed.start = int(kept.text.size());
        placed.length = int(part.size());
        kept.runs.push_back(placed);
        kept.text += part;
    }
    replaceStyled(styledText(), begin, end, kept);
    return true;
}

// Brings the list of pictures up to date and returns it. With an unchanged key, only parts
// appended since the last call are looked at; a new key rebuilds the list but hands over the old
// holders.
const std::vector<ScrollTextField::PlacedImage>& ScrollTextField::images() const {
    const Lines& all = lines();
    const auto take = [this](const TextLayout& laid, int offset, std::vector<PlacedImage>& old) {
        for (const StyledText::Run& run : laid.styledText().runs) {
            if (!run.image)
                continue;
            // An equal picture gets its old holder back, so what the program put into it survives
            // an edit. The entry is then removed from the old list, so two equal pictures do not
            // end up sharing one sprite.
            const auto same = std::ranges::find_if(old, [&](const auto& o) { return o.image == *run.image; });
            Ref<Sprite> holder;
            if (same != old.end()) {
                holder = std::move(same->holder);
                old.erase(same);
            } else {
                // Made even when there is no file to show, so that imageReference has something
                // the program can fill.
                holder = make<Sprite>();
                if (const QString file = localImageFile(run.image->src);
                    !file.isEmpty() && QImageReader(file).canRead()) {
                    try {
                        auto picture = holder->addChild(make<Image>(Texture::fromFile(file)));
                        picture->setSize(run.image->width, run.image->height);
                    } catch (const std::exception&) {
                        // A picture that cannot be read leaves its room empty.
                    }
                }
                // What the program puts in the picture shows at once.
                holder->on(ADDED, const_cast<ScrollTextField*>(this),
                           [this] { const_cast<ScrollTextField*>(this)->requestRedraw(); });
                holder->on(REMOVED, const_cast<ScrollTextField*>(this),
                           [this] { const_cast<ScrollTextField*>(this)->requestRedraw(); });
            }
            _images.push_back({offset + run.start, *run.image, std::move(holder)});
        }
    };
    std::vector<PlacedImage> old;
    if (all.key != _imagesKey) {
        old = std::move(_images);
        _images.clear();
        _imagesKey = all.key;
        _imagesParts = 0;
        if (!(text().isEmpty() && !_parts.empty()))
            take(layout(), 0, old);
    }
    for (; _imagesParts < int(_parts.size()); ++_imagesParts)
        take(partLayout(_parts[_imagesParts]), all.partFirstChar[_imagesParts], old);
    return _images;
}

// Gives the very sprite that paint renders, or null for an empty or unknown id. If an id occurs
// twice, the first in the text wins.
Ref<Sprite> ScrollTextField::imageReference(const QString& id) const {
    if (id.isEmpty())
        return nullptr;
    for (const PlacedImage& placed : images())
        if (placed.image.id == id)
            return placed.holder;
    return nullptr;
}

// The boxes are not scrolled; paint moves the painter instead. A range over several pieces is
// split: with 10 characters of main text and a part behind them, 8 to 12 becomes 8 to 10 of the
// main text and 0 to 2 of the part.
std::vector<QRectF> ScrollTextField::rangeBoxes(int begin, int end) const {
    std::vector<QRectF> boxes;
    const Lines& all = lines();
    const bool showsMain = !(text().isEmpty() && !_parts.empty());
    const int mainChars = _parts.empty() ? all.chars : all.partFirstChar.front();
    if (showsMain && begin < mainChars)
        for (const QRectF& box : layout().rangeBounds(begin, std::min(end, mainChars)))
            boxes.push_back(box.translated(textOrigin()));
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        const int first = all.partFirstChar[i];
        const int last = i + 1 < _parts.size() ? all.partFirstChar[i + 1] : all.chars;
        if (end <= first || begin >= last)
            continue;
        for (const QRectF& box :
             partLayout(_parts[i]).rangeBounds(std::max(begin, first) - first, std::min(end, last) - first))
            boxes.push_back(box.translated(textOrigin() + QPointF(0, all.partTops[i])));
    }
    return boxes;
}

// Like rangeBoxes, leaves the scroll shift out; moveCaret compares the plain box with scrollH and
// adds the shift itself where it needs it.
std::optional<QRectF> ScrollTextField::caretBox() const {
    const auto [part, local] = locate(caretIndex());
    if (part < 0)
        return layout().caretBounds(local).translated(textOrigin());
    return partLayout(_parts[part]).caretBounds(local).translated(textOrigin() + QPointF(0, lines().partTops[part]));
}

// Holds the length of the text and not its characters. A new text of the same length is noticed
// because clearParts empties the stored keys, which no key built here can equal. Anything new that
// affects the layout has to go in here.
QString ScrollTextField::layoutKey() const {
    const TextFormat& f = format();
    return QString("%1|%2|%3|%4|%5|%6|%7|%8|%9|")
               .arg(localBounds().width())
               .arg(wordWrap())
               .arg(f.font)
               .arg(f.size)
               .arg(f.color)
               .arg(int(f.align))
               .arg(f.bold)
               .arg(isHtml())
               .arg(text().size()) +
           styleSheet();
}

// Does not check the key itself: lines() throws outdated part layouts away, so positions should be
// asked of it after lines().
const TextLayout& ScrollTextField::partLayout(const Part& part) const {
    if (!part.layout) {
        const TextBox box{localBounds().width(), wordWrap()};
        part.layout.emplace(part.isHtml ? StyledText::fromHtml(part.source, format(), styleSheet())
                                        : StyledText::plain(part.source, format()),
                            box);
    }
    return *part.layout;
}

// Rebuilds the table when the key has changed and otherwise adds just the parts not yet counted,
// so appending to a long text lays out the new piece alone.
const ScrollTextField::Lines& ScrollTextField::lines() const {
    const QString key = layoutKey();
    if (key != _lines.key) {
        _lines = {};
        _lines.key = key;
        for (const Part& part : _parts)
            part.layout.reset();
        // An empty text with appended parts shows the parts alone.
        if (!(text().isEmpty() && !_parts.empty())) {
            const TextLayout& main = layout();
            for (std::size_t i = 0; i < main.lines().size(); ++i) {
                _lines.metrics.push_back(main.lines()[i]);
                _lines.tops.push_back(i == 0 ? 0 : main.lines()[i].bounds.top());
            }
            _lines.height = main.size().height();
            _lines.width = main.size().width();
            _lines.chars = int(main.text().size());
        }
    }
    for (; _lines.parts < int(_parts.size()); ++_lines.parts) {
        const TextLayout& laid = partLayout(_parts[_lines.parts]);
        // Height, line count and character count so far are where this part begins, so they are
        // raised only after its lines are placed. Behind a main text 40 high with 10 characters,
        // the part's first line gets top 40 and start 10.
        const double top = _lines.height;
        _lines.partTops.push_back(top);
        _lines.partFirstLine.push_back(int(_lines.metrics.size()));
        _lines.partFirstChar.push_back(_lines.chars);
        for (std::size_t i = 0; i < laid.lines().size(); ++i) {
            LineMetrics line = laid.lines()[i];
            line.start += _lines.chars;
            line.bounds.translate(0, top);
            _lines.metrics.push_back(line);
            _lines.tops.push_back(top + (i == 0 ? 0 : laid.lines()[i].bounds.top()));
        }
        _lines.height += laid.size().height();
        _lines.width = std::max(_lines.width, laid.size().width());
        _lines.chars += int(laid.text().size());
    }
    return _lines;
}

// Leaves the pictures in place on purpose of reuse: the emptied key makes images() rebuild its
// list and take the holders from the old one.
void ScrollTextField::clearParts() {
    _parts.clear();
    _lines = {};
    _imagesKey.clear();
}

QString ScrollTextField::htmlText() const {
    if (!isHtml())
        return plainText().toHtmlEscaped();
    QString html = text();
    for (const Part& part : _parts)
        html += part.isHtml ? part.source : part.source.toHtmlEscaped();
    return html;
}

QString ScrollTextField::plainText() const {
    QString shown = text().isEmpty() && !_parts.empty() ? QString() : layout().text();
    for (const Part& part : _parts)
        shown += partLayout(part).text();
    return shown;
}

void ScrollTextField::setHtmlText(const QString& html) {
    const int before = scrollV();
    clearParts();
    setIsHtml(true);
    setText(html);
    checkScroll(before);
}

void ScrollTextField::setPlainText(const QString& text) {
    const int before = scrollV();
    clearParts();
    setIsHtml(false);
    setText(text);
    checkScroll(before);
}

// In an HTML field the text is escaped first, so a tag in it shows as typed.
void ScrollTextField::appendText(const QString& text) {
    appendHtml(isHtml() ? text.toHtmlEscaped() : text);
}

// The part takes over the field's mode, so in a plain field the markup appears as characters. An
// empty string adds no part.
void ScrollTextField::appendHtml(const QString& html) {
    if (html.isEmpty())
        return;
    const int before = scrollV();
    _parts.push_back({html, isHtml(), std::nullopt});
    requestRedraw();
    checkScroll(before);
}

double ScrollTextField::textHeight() const {
    return lines().height;
}

double ScrollTextField::textWidth() const {
    return lines().width;
}

int ScrollTextField::numLines() const {
    return std::max(1, int(lines().metrics.size()));
}

double ScrollTextField::lineTop(int line) const {
    const Lines& all = lines();
    if (line <= 0 || all.tops.empty())
        return 0;
    return all.tops[std::min<std::size_t>(line, all.tops.size() - 1)];
}

int ScrollTextField::maxScrollV() const {
    const Lines& all = lines();
    const double view = localBounds().height() + 0.5;
    // The first line from which all that follows fits the box.
    const auto first = std::lower_bound(all.tops.begin(), all.tops.end(), all.height - view);
    return std::max(1, int(first - all.tops.begin()) + 1);
}

// Clamped on reading, since the text or the box may have changed after the value was stored.
int ScrollTextField::scrollV() const {
    return std::clamp(_scrollV, 1, maxScrollV());
}

void ScrollTextField::setScrollV(int line) {
    const int before = scrollV();
    _scrollV = std::clamp(line, 1, maxScrollV());
    if (_scrollV != before) {
        requestRedraw();
        dispatch(SCROLL);
    }
}

int ScrollTextField::maxScrollH() const {
    return std::max(0, int(std::ceil(lines().width - localBounds().width())));
}

int ScrollTextField::scrollH() const {
    return std::clamp(_scrollH, 0, maxScrollH());
}

void ScrollTextField::setScrollH(int pixels) {
    const int before = scrollH();
    _scrollH = std::clamp(pixels, 0, maxScrollH());
    if (_scrollH != before) {
        requestRedraw();
        dispatch(SCROLL);
    }
}

// Catches moves that come from the text and not from setScrollV. A stored position beyond a
// shortened text reads as the last possible line, so appending can move it on again.
void ScrollTextField::checkScroll(int before) {
    if (scrollV() != before)
        dispatch(SCROLL);
}

int ScrollTextField::bottomScrollV() const {
    const Lines& all = lines();
    const double bottom = scrollOffset() + localBounds().height() + 0.5;
    int last = scrollV();
    for (int line = scrollV(); line < int(all.metrics.size()) && all.tops[line] < bottom; ++line)
        if (all.metrics[line].bounds.bottom() <= bottom)
            last = line + 1;
    return last;
}

// Gives the part, or -1 for the main text, and the index within it. With parts that start at 10
// and 14, index 9 gives -1 and 9, 12 gives part 0 and 2, and 14 gives part 1 and 0. If the parts
// stand alone, the first starts at 0, so no valid index leads to the main text.
std::pair<int, int> ScrollTextField::locate(int index) const {
    const Lines& all = lines();
    const auto part =
        std::upper_bound(all.partFirstChar.begin(), all.partFirstChar.end(), index) - all.partFirstChar.begin() - 1;
    return {int(part), part < 0 ? index : index - all.partFirstChar[part]};
}

// In the field's coordinates as scrolled, unlike caretBox. A character partly in view still has
// its box; one wholly outside has none, like an index without a character.
std::optional<QRectF> ScrollTextField::charBoundaries(int index) const {
    const auto [part, local] = locate(index);
    auto box = part < 0 ? layout().charBounds(local) : partLayout(_parts[part]).charBounds(local);
    if (!box)
        return std::nullopt;
    box->translate(textOrigin() + QPointF(0, part < 0 ? 0 : lines().partTops[part]) + scrollShift());
    const QRectF view = localBounds();
    if (box->bottom() <= view.top() || box->top() >= view.bottom() || box->right() <= view.left() ||
        box->left() >= view.right())
        return std::nullopt;
    return box;
}

// Undoes scroll shift and origin first, as the tops of the parts are measured from the start of
// the text.
int ScrollTextField::charIndexAtPoint(QPointF localPoint) const {
    const QPointF at = localPoint - scrollShift() - textOrigin();
    const Lines& all = lines();
    const auto part = std::upper_bound(all.partTops.begin(), all.partTops.end(), at.y()) - all.partTops.begin() - 1;
    if (part < 0)
        return layout().caretIndexAt(at);
    return all.partFirstChar[part] + partLayout(_parts[part]).caretIndexAt(at - QPointF(0, all.partTops[part]));
}

int ScrollTextField::lineIndexAtPoint(QPointF localPoint) const {
    return lineIndexOfChar(charIndexAtPoint(localPoint));
}

int ScrollTextField::lineIndexOfChar(int index) const {
    const auto [part, local] = locate(index);
    if (part < 0)
        return layout().lineAt(local);
    return lines().partFirstLine[part] + partLayout(_parts[part]).lineAt(local);
}

int ScrollTextField::lineOffset(int line) const {
    const Lines& all = lines();
    return line >= 0 && line < int(all.metrics.size()) ? all.metrics[line].start : -1;
}

int ScrollTextField::lineLength(int line) const {
    const Lines& all = lines();
    if (line < 0 || line >= int(all.metrics.size()))
        return -1;
    // With its break, as the line takes up that much of the text.
    const int end = line + 1 < int(all.metrics.size()) ? all.metrics[line + 1].start : all.chars;
    return end - all.metrics[line].start;
}

QString ScrollTextField::lineText(int line) const {
    if (lineLength(line) < 0)
        return {};
    return plainText().mid(lineOffset(line), lineLength(line));
}

LineMetrics ScrollTextField::lineMetrics(int line) const {
    const Lines& all = lines();
    return line >= 0 && line < int(all.metrics.size()) ? all.metrics[line] : LineMetrics{};
}

int ScrollTextField::firstCharInParagraph(int index) const {
    const QString shown = plainText();
    if (index < 0 || index > shown.size())
        return -1;
    return int(shown.lastIndexOf('\n', std::max(0, index - 1) - (index > 0 && shown[index - 1] == '\n' ? 1 : 0)) + 1);
}

int ScrollTextField::paragraphLength(int index) const {
    const int start = firstCharInParagraph(index);
    if (start < 0)
        return -1;
    const QString shown = plainText();
    // The break counts as part of the paragraph it ends; the last paragraph has none and runs to
    // the end of the text.
    const qsizetype end = shown.indexOf('\n', start);
    return int((end < 0 ? shown.size() : end + 1) - start);
}

// Draws in the order things lie on each other: selection, main text, parts, pictures, caret.
// Asking for the lines first renews outdated layouts before any part is painted.
void ScrollTextField::paint(QPainter& painter) const {
    const Lines& all = lines();
    const double offset = scrollOffset();
    const double view = localBounds().height();
    painter.save();
    painter.setClipRect(localBounds(), Qt::IntersectClip);
    painter.translate(scrollShift());
    const bool isFocused = hasNativeFocus();
    if (isFocused && selectionBeginIndex() != selectionEndIndex())
        for (const QRectF& box : rangeBoxes(selectionBeginIndex(), selectionEndIndex()))
            painter.fillRect(box, QColor(0xB4, 0xD5, 0xFE));
    if (!(text().isEmpty() && !_parts.empty()))
        TextField::paint(painter);
    // Only the parts in view are drawn.
    auto part = std::upper_bound(all.partTops.begin(), all.partTops.end(), offset) - all.partTops.begin() - 1;
    // The search gives -1 while the main text is at the top of the view, hence the floor of 0. The
    // tops ascend, so the first part below the view ends the loop.
    for (part = std::max<decltype(part)>(0, part); part < int(_parts.size()) && all.partTops[part] < offset + view;
         ++part)
        partLayout(_parts[part]).paint(painter, QPointF(0, all.partTops[part]), snapToPixels());
    // Each picture stands on the baseline of its line, in the room its character makes.
    for (const PlacedImage& placed : images()) {
        const auto boxes = rangeBoxes(placed.index, placed.index + 1);
        if (boxes.empty())
            continue;
        // With an ascent of 30 a picture 20 high starts 10 below the top of its box; one higher
        // than the ascent starts at the top.
        const double ascent = all.metrics[lineIndexOfChar(placed.index)].ascent;
        placed.holder->setPosition(boxes.front().left(),
                                   boxes.front().top() + std::max(0.0, ascent - placed.image.height));
        placed.holder->render(painter);
    }
    // The caret stands in for an empty selection, so the two are not drawn together. Its width of
    // 1 is what moveCaret reckons with at the right edge.
    if (isFocused && _type == "input" && selectionBeginIndex() == selectionEndIndex())
        if (const auto caret = caretBox())
            painter.fillRect(QRectF(caret->x(), caret->y(), 1, caret->height()), toColor(format().color));
    painter.restore();
}

} // namespace lm::display
