/*
 * Checks the layer that holds notes on the stage: how it names and places them, how it writes them
 * to a blob and reads them back, and how a single note's window is resized, moved, edited and
 * deleted. The fixture shows one layer, and tests that load a blob into a filled layer build a
 * second one beside it and dispose it themselves. Frames are advanced between adding a note and
 * measuring its view. Reading has two kinds of failure: a damaged blob gives false and keeps what
 * came before, while one that is too large throws SizeError.
 */
#include "controls/buttons/icon_buttons.h"
#include "dialogs/modals/modal.h"
#include "drawing/annotations/annotations_layer.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/shell_state.h"
#include "model/records/annotation.h"
#include "model/records/class_aliases.h"
#include "platform/codec/amf3.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "support/find.h"
#include "support/themed_harness.h"

namespace lm::drawing {
namespace {

using testing::ElementsAre;

struct Notes : lm::test::ThemedHarness {
    Notes() {
        resize(1600, 1000);
        registerModelClassAliases();
        layer = show(make<AnnotationsLayer>());
    }
    ~Notes() override { layer->dispose(); }

    // The default place is the same for each call, so notes made without arguments land on one
    // another, which the stepping test relies on. The record is not yet on the layer and has no id
    // until add() gives it one.
    Ref<Annotation> note(int x = 300, int y = 200) {
        auto record = make<Annotation>();
        record->x = x;
        record->y = y;
        return record;
    }
    std::vector<QString> ids() const {
        std::vector<QString> found;
        for (int i = 0; i < layer->length(); ++i)
            found.push_back(layer->getId(*layer->getAnnotationAt(i)));
        return found;
    }

    Ref<AnnotationsLayer> layer;
};

TEST_F(Notes, IdsAreMadeUniqueFromTheirTrailingNumber) {
    EXPECT_EQ(layer->add(note()), "annotation1");
    EXPECT_EQ(layer->add(note()), "annotation2");
    // Removing a note frees its id: annotation2 is still taken, yet the next note gets annotation1
    // and not annotation3.
    layer->remove("annotation1");
    EXPECT_EQ(layer->add(note()), "annotation1");
    EXPECT_EQ(layer->add(note(), "slide5"), "slide5");
    // A taken id counts on from its trailing number, so slide5 becomes slide6. An id without a
    // number gets one even when it is free (memo0), and leading zeros are lost as the number is
    // written anew (page007 gives page7).
    EXPECT_EQ(layer->add(note(), "slide5"), "slide6");
    EXPECT_EQ(layer->add(note(), "memo"), "memo0");
    EXPECT_EQ(layer->add(note(), "page007"), "page7");
}

TEST_F(Notes, NotesAddedAtOneSpotStepDownAndRight) {
    const auto a = note(), b = note(), c = note();
    for (const auto& record : {a, b, c})
        layer->add(record);
    advanceFrames();
    // Each further note moves on by 40 in both directions from the one before: 300, 340, 380
    // across and 200, 240, 280 down. The records themselves are changed, not just the views.
    EXPECT_THAT(std::vector<int>({a->x, b->x, c->x}), ElementsAre(300, 340, 380));
    EXPECT_THAT(std::vector<int>({a->y, b->y, c->y}), ElementsAre(200, 240, 280));
    EXPECT_EQ(layer->getAnnotationViewAt(2)->position(), QPointF(380, 280));
}

TEST_F(Notes, TheBlobKeepsIdsAndStackingAndMergesOnLoading) {
    layer->add(note(100, 100), "a1");
    layer->add(note(500, 100), "b1");
    layer->add(note(900, 100), "c1");
    EXPECT_TRUE(AnnotationsLayer().serialize().isEmpty());
    layer->getAnnotation("a1")->title = "First";
    // The first comes to the top, as a touch on it would bring it.
    layer->setChildIndex(layer->getAnnotationView("a1"), layer->numChildren() - 1);
    const QByteArray blob = layer->serialize();

    const auto records = AnnotationsLayer::extractAnnotations(blob);
    ASSERT_EQ(records.size(), 3u);
    // The blob follows the stacking from bottom to top. With a1 raised above b1 and c1 the order
    // is b1, c1, a1, so the title is found at index 2.
    EXPECT_EQ(records[2]->title, "First");

    auto other = show(make<AnnotationsLayer>());
    other->add(note(), "b1");
    other->add(note(), "zz");
    EXPECT_TRUE(other->deserialize(blob));
    // Loading adds to what is there. The layer held b1 and zz, the blob brings a1, b1 and c1, and
    // the shared b1 is replaced, which makes four. Its x of 500 shows that the blob's record wins
    // over the one at 300.
    EXPECT_EQ(other->length(), 4);
    EXPECT_EQ(other->getAnnotation("b1")->x, 500);
    EXPECT_EQ(other->getAnnotation("a1")->title, "First");
    other->dispose();
}

TEST_F(Notes, ACutBlobLoadsWhatCameBeforeAndSaysSo) {
    layer->add(note(100, 100), "a1");
    layer->add(note(500, 100), "b1");
    const QByteArray blob = layer->serialize();
    auto other = show(make<AnnotationsLayer>());
    // Five bytes off the end damage the second record, b1, while a1 before it is whole and is
    // kept.
    EXPECT_FALSE(other->deserialize(blob.left(blob.size() - 5)));
    EXPECT_EQ(other->length(), 1);
    EXPECT_EQ(other->getAnnotation("a1")->x, 100);
    bool complete = true;
    // Three bytes hold the two-byte length of the id and the first letter of a1, so not even one
    // entry can be read.
    EXPECT_EQ(AnnotationsLayer::extractAnnotations(blob.left(3), &complete).size(), 0u);
    EXPECT_FALSE(complete);
    // An id longer than what is left, and a value of another kind, are refused alike.
    EXPECT_FALSE(other->deserialize(QByteArray::fromHex("ffff41")));
    EXPECT_FALSE(other->deserialize(QByteArray::fromHex("0001410401")));
    // The refused blobs add nothing and also leave the note from the earlier load in place.
    EXPECT_EQ(other->length(), 1);
    other->dispose();
}

/// A blob of one entry, the record as given.
QByteArray blobOf(const Value& record, const QByteArray& id = "n1") {
    codec::Amf3Writer writer;
    // An entry is the id's length in bytes as 16 bits, the id, then the record as an AMF3 value.
    // There is no count in front and no end mark, so entries can simply be joined, as the test of
    // MaxNotes does.
    writer.write<std::uint16_t>(std::uint16_t(id.size()));
    writer.writeBytes(id);
    writer.writeValue(record);
    return writer.bytes();
}

TEST_F(Notes, ABlobIsBoundedByWhatItsNotesHoldAndItsWriterKeepsToIt) {
    // A note's record with a member that no note has: 100,000 empty objects, some 40 MiB as they are read, in a
    // blob of 300 KB.
    const auto objects = make<ValueList>();
    for (int i = 0; i < 100'000; ++i)
        objects->items.emplace_back(Value::map());
    Value crowded = Value::map({{"title", "Crowded"}, {"crowd", Value(objects)}});
    // The alias lets the plain map pass as a note's record, so that the refusal is about its size
    // and not its kind.
    crowded.asMap()->alias = "Annotation";
    EXPECT_THROW(AnnotationsLayer::extractAnnotations(blobOf(crowded)), codec::SizeError);
    EXPECT_THROW(layer->deserialize(blobOf(crowded)), codec::SizeError);
    EXPECT_EQ(layer->length(), 0);

    // As many notes as a layer holds, and one more.
    QByteArray many = blobOf(Value(Ref<Object>(note())));
    many = many.repeated(AnnotationsLayer::MaxNotes);
    // All these entries carry the id n1, and extraction still counts them one by one. It is the
    // number of entries that is bounded, not the number of different ids.
    EXPECT_EQ(AnnotationsLayer::extractAnnotations(many).size(), std::size_t(AnnotationsLayer::MaxNotes));
    EXPECT_THROW(AnnotationsLayer::extractAnnotations(many + blobOf(Value(Ref<Object>(note())))), codec::SizeError);

    // A note's record at the longest a blob holds is written and read again; with one character more, nothing is
    // written.
    auto record = note();
    layer->add(record, "n1");
    const qsizetype empty = layer->serialize().size() - 2 - 2; // the record, after its id
    // The text's length then takes four bytes, where the empty text took one.
    record->text = QString(AnnotationsLayer::MaxRecordBytes - empty - 3, 't');
    const QByteArray longest = layer->serialize();
    const auto read = AnnotationsLayer::extractAnnotations(longest);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->text, record->text);
    record->text += 't';
    EXPECT_THROW(layer->serialize(), codec::SizeError);
}

TEST_F(Notes, ABlobReadInAFileIsChargedToThatFilesBudget) {
    auto record = note();
    record->text = QString(1 << 20, 't'); // which costs the file's budget what it takes, twice its bytes
    const QByteArray blob = blobOf(Value(Ref<Object>(record)));
    codec::Amf3Budget roomy(4 << 20);
    EXPECT_EQ(AnnotationsLayer::extractAnnotations(blob, nullptr, &roomy).size(), 1u);
    EXPECT_GT(roomy.used(), 2 << 20);
    // The first read tells what this blob costs, and a budget one byte smaller must fail. This
    // shows that the caller's budget is charged, not one that the reader makes for itself.
    codec::Amf3Budget spent(roomy.used() - 1);
    EXPECT_THROW(layer->deserialize(blob, &spent), codec::SizeError);
}

TEST_F(Notes, ResizingIsHeldBetweenItsPlainLimitsWhateverTheScale) {
    layer->add(note());
    advanceFrames();
    auto& view = *layer->getAnnotationViewAt(0);
    view.resizeTo({-500, -500});
    // Both sides are held separately: the least size is 160 by 150 and the greatest 600 by 1024.
    // The record's width follows the held value, not the 5000 asked for.
    EXPECT_EQ(view.size(), QSizeF(160, 150));
    view.resizeTo({5000, 5000});
    EXPECT_EQ(view.size(), QSizeF(600, 1024));
    EXPECT_EQ(view.model()->width, 600);
    // By the handle, with the mouse: far up and left gives the least size, and the window stays where it is.
    view.resizeTo({400, 400});
    const QPointF place = view.position();
    const QRectF handle = view.resizer()->boundsIn(nullptr);
    drag(handle.center(), {10, 10}, 6);
    advanceFrames();
    EXPECT_EQ(view.size(), QSizeF(160, 150));
    EXPECT_EQ(view.position(), place);
}

TEST_F(Notes, DeletedTextIsStoredAndOnlyAMissingReportIsIgnored) {
    layer->add(note());
    // Two kinds of nothing are told apart. An empty text means the user deleted everything and is
    // stored; a null QString means the editor reported nothing, so Cobalt stays.
    auto& view = *layer->getAnnotationViewAt(0);
    view.onEditorChange("<p>Iron</p>");
    view.onEditorChange("");
    EXPECT_EQ(view.model()->text, "");
    view.onEditorChange("<p>Cobalt</p>");
    view.onEditorChange(QString());
    EXPECT_EQ(view.model()->text, "<p>Cobalt</p>");
}

TEST_F(Notes, ANoteThatFillsItsBoundsHasAShareOfZero) {
    // The bounds are as large as the window, so there is no room left to move in. The share is the
    // position divided by that room, and here it must come out as 0 instead of a division by zero.
    layer->setPlacementBoundsFunction([] { return QRectF(0, 0, 440, 480); });
    layer->add(note(0, 0));
    advanceFrames();
    auto& view = *layer->getAnnotationViewAt(0);
    view.computeRelativePosition();
    EXPECT_EQ(view.model()->posX, 0);
    EXPECT_EQ(view.model()->posY, 0);
    // A drag past the edges keeps it inside; the record holds whole numbers.
    layer->setPlacementBoundsFunction([] { return QRectF(0, 0, 1200, 900); });
    auto moved = make<AnnotationView>(note());
    // This view is added as a plain child and not through add(), so it is given its bounds
    // directly.
    moved->setPlacementBoundsFunction([] { return QRectF(0, 0, 1200, 900); });
    layer->addChild(moved);
    advanceFrames();
    moved->moveTo({2000.4, -50});
    // The window is 440 wide, so its left edge can reach 1200 - 440 = 760 at most; -50 is held at
    // 0. Then 300.6 is rounded to 301, and the share is taken from the rounded value: 301 / 760.
    EXPECT_EQ(moved->position(), QPointF(1200 - 440, 0));
    EXPECT_EQ(moved->model()->x, 760);
    moved->moveTo({300.6, 200.2});
    EXPECT_EQ(moved->model()->x, 301);
    EXPECT_EQ(moved->model()->posX, 301.0 / 760);
}

TEST_F(Notes, TheCloseButtonAsksAndOnlyYesDeletesTheNote) {
    // The little of the shell that dialogs stand on.
    shellState().root = show(make<display::Sprite>());
    shellState().isGpuStageReady = true;
    layer->add(note());
    layer->add(note(600, 200));
    advanceFrames();
    // The view and its record are held here so that they can still be asked about after the note
    // is deleted.
    const auto view = layer->getAnnotationViewAt(0);
    const auto record = view->model();
    std::vector<AnnotationView*> deleted;
    view->deleteCallback = {Owner::none(), [&](AnnotationView* window) { deleted.push_back(window); }};
    int announced = 0;
    NotificationCenter::addEventListener(AnnotationView::ON_CLOSED_FOR_DELETION, Owner::none(), [&] { ++announced; });
    const auto closeButton = test::findAll<IconButton>(*view).front(); // the resize handle is the other one
    const auto answer = [&](const QString& label) {
        click(closeButton);
        advance(500ms);
        advanceFrames(2);
        ASSERT_NE(Modal::current(), nullptr);
        EXPECT_THAT(test::visibleTexts(*Modal::current()),
                    testing::Contains(Message::CLOSE_AND_DELETE_ANNOTATIONS_QUESTION()));
        click(test::findButton(stage(), label));
        advance(500ms);
        advanceFrames(2);
    };

    // No comes first: the note must survive it untouched, and the same button must bring the
    // question up again for Yes.
    answer(Word::NO());
    EXPECT_EQ(Modal::current(), nullptr);
    EXPECT_EQ(layer->length(), 2);
    EXPECT_FALSE(view->isDisposed());
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(announced, 0);

    answer(Word::YES());
    EXPECT_EQ(layer->length(), 1);
    // An empty id is the answer for a record that is no longer on the layer.
    EXPECT_EQ(layer->getId(*record), "");
    EXPECT_THAT(deleted, ElementsAre(view.get()));
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(announced, 1);
    EXPECT_NE(layer->getAnnotationAt(0), record) << "the other note stays";
}

} // namespace
} // namespace lm::drawing
