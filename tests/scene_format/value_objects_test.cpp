/*
 * Checks the value objects that describe a scene document, without reading a file. It covers their
 * defaults, how they are filled from one another or from engine objects, and how a document model
 * gives access to a document. Much of it turns on ownership: extras are copied item by item,
 * shared objects point back to their source, and a model works on the lists of its document
 * directly.
 */
#include "scene_format/value_objects/animation_vos.h"
#include "scene_format/value_objects/document_vo.h"
#include "scene_format/value_objects/geometry_vos.h"
#include "scene_format/value_objects/material_vos.h"

#include "platform/core/errors.h"
#include "platform/engine/wireframes.h"

namespace lm::scene {
namespace {

using testing::ElementsAre;
using testing::IsNull;

TEST(ValueObjects, StartWithTheirDefaults) {
    const auto asset = make<AssetVO>();
    EXPECT_EQ(asset->name, "undefined");
    EXPECT_TRUE(asset->id.isNull());
    EXPECT_FALSE(asset->isDefault());
    EXPECT_FALSE(asset->isAnimable());

    // Each failure prints the object through toString(), which tells the types in the list apart.
    const std::vector<Ref<AssetVO>> animable{
        make<ContainerVO>(),  make<CameraVO>(),    make<LightVO>(),           make<MeshVO>(),
        make<SegmentSetVO>(), make<WireframeVO>(), make<TextureProjectorVO>()};
    for (const Ref<AssetVO>& each : animable)
        EXPECT_TRUE(each->isAnimable()) << each->toString().toStdString();
    for (const Ref<AssetVO>& each :
         std::vector<Ref<AssetVO>>{make<MaterialVO>(), make<GeometryVO>(), make<SkyBoxVO>(), make<TextureVO>()})
        EXPECT_FALSE(each->isAnimable()) << each->toString().toStdString();

    const auto light = make<LightVO>();
    EXPECT_EQ(light->color, 0xFFFFFFu);
    EXPECT_EQ(light->ambientColor, 0xFFFFFFu);
    EXPECT_EQ(light->ambient, 0);
    EXPECT_EQ(light->radius, 1);
    // The list must exist and be empty, so that callers can go through it without a null check.
    EXPECT_TRUE(light->shadowMethods && light->shadowMethods->empty());
    const auto shadow = make<ShadowMethodVO>();
    EXPECT_EQ(std::tuple(shadow->epsilon, shadow->alpha, shadow->samples, shadow->range),
              std::tuple(0.002, 1.0, 5.0, 1.0));
    EXPECT_EQ(make<ShadowMapperVO>()->numCascades, 5);
    EXPECT_EQ(make<LineSegmentVO>()->startColor, 0x333333u);
    EXPECT_EQ(make<EffectVO>()->mode, "Multiply");
    EXPECT_EQ(make<AnimatorVO>()->playbackSpeed, 1);
    // NaN is unequal even to itself, so a comparison with EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(make<GeometryVO>()->radius));
    EXPECT_EQ(make<WireframeVO>()->toString(), "[asset WireframeVO(undefined)]");
}

TEST(ValueObjects, AreEqualByIdAlone) {
    auto a = make<MeshVO>(), b = make<MeshVO>();
    // Two new meshes have the same null id and therefore count as equal, though they are separate
    // objects.
    EXPECT_TRUE(a->equals(*b));
    // The names are made the same and only the ids differ, which shows that the name has no say.
    a->id = "1", b->id = "2", b->name = a->name;
    EXPECT_FALSE(a->equals(*b));
}

TEST(ValueObjects, UpdateCollectionKeepsWhatItCan) {
    const auto item = make<AssetVO>();
    // The first two lists are separate but hold the same item; the third holds a different one.
    const Collection<AssetVO> mine = newCollection<AssetVO>({item}), same = newCollection<AssetVO>({item}),
                              other = newCollection<AssetVO>({make<AssetVO>()});
    EXPECT_EQ(updateCollection(mine, mine), mine);
    EXPECT_THAT(updateCollection<AssetVO>(nullptr, nullptr), IsNull());
    // With no list of its own to keep, the result is the given list itself and not a copy.
    EXPECT_EQ(updateCollection<AssetVO>(nullptr, other), other);
    EXPECT_THAT(updateCollection<AssetVO>(mine, nullptr), IsNull());
    // Equal contents keep the present list, so whoever already holds it stays connected.
    EXPECT_EQ(updateCollection(mine, same), mine);
    // When the contents differ, the result has the same items as the new list but is a separate
    // list, so adding to one does not change the other.
    const Collection<AssetVO> renewed = updateCollection(mine, other);
    EXPECT_NE(renewed, other);
    EXPECT_EQ(*renewed, *other);
}

TEST(ValueObjects, CopiesOwnTheirExtrasAndKeepANameOverAnEmptyOne) {
    auto source = make<ContainerVO>();
    source->name = "";
    source->x = 5;
    auto copy = make<ContainerVO>();
    copy->name = "kept";
    copy->fillFromContainer(*source);
    EXPECT_EQ(copy->name, "kept");
    EXPECT_EQ(copy->x, 5);
    // The copy gets an empty list of its own even before the source is given any extras below.
    ASSERT_TRUE(copy->extras);
    EXPECT_TRUE(copy->extras->empty());

    source->extras = newCollection<ExtraItemVO>();
    source->addExtra("uid", "007");
    copy->fillFromContainer(*source);
    // Changing the item through the copy must not reach the source, so the items have to be cloned
    // and not only the list around them.
    copy->extras->front()->value = "8";
    EXPECT_EQ(source->extras->front()->value, "007");

    auto light = make<LightVO>(), lightCopy = make<LightVO>();
    // Filling from a light follows another rule than filling from a container: here the empty name
    // does replace the one in the copy.
    light->name = "";
    lightCopy->fillFromLight(*light);
    EXPECT_EQ(lightCopy->name, "");
    // The base type cannot be cloned and says so by throwing.
    EXPECT_THROW(make<ObjectVO>()->clone(), Error);
}

TEST(ValueObjects, SetExtrasWritesEveryValueAsText) {
    ValueMap extra;
    extra.set("uid", "007");
    extra.set("count", 12);
    extra.set("shown", true);
    extra.set("missing", nullptr);
    auto object = make<ContainerVO>();
    object->setExtras(&extra);
    std::vector<std::pair<QString, QString>> items;
    for (const auto& item : *object->extras)
        items.emplace_back(item->name, item->value);
    // The items must keep the order in which they were set. The null value becomes an empty text;
    // Qt treats a null and an empty QString as equal, so either would match.
    EXPECT_THAT(items,
                ElementsAre(std::pair<QString, QString>("uid", "007"), std::pair<QString, QString>("count", "12"),
                            std::pair<QString, QString>("shown", "true"),
                            std::pair<QString, QString>("missing", QString())));
}

TEST(ValueObjects, SharedCopiesKeepTheSourcesIdAndLink) {
    auto light = make<LightVO>();
    light->id = "light";
    light->name = "sun";
    const auto shared = make<SharedLightVO>(light);
    EXPECT_EQ(shared->id, "light");
    EXPECT_EQ(shared->name, "sun");
    // The link is the source object itself, so a later change to the light shows through it.
    EXPECT_EQ(shared->linkedAsset(), light);

    auto effect = make<EffectVO>();
    effect->id = "fog";
    EXPECT_EQ(make<SharedEffectVO>(effect)->linkedAsset(), effect);
    auto node = make<AnimationNodeVO>();
    node->id = "walk";
    EXPECT_EQ(make<SharedAnimationNodeVO>(node)->id, "walk");
}

TEST(ValueObjects, WireframesTakeTheRealNumbersOfTheirShape) {
    auto sphere = make<WireframeVO>();
    // The three numbers after the colourless sizes are easy to swap: 80 is the radius, 24 goes to
    // segmentsW and 18 to segmentsH.
    sphere->fillFromWireframe(*make<engine::WireframeSphere>(80, 24, 18, 0xFF0000, 2));
    EXPECT_EQ(sphere->type, WireframeVO::TYPE_SPHERE);
    EXPECT_EQ(std::tuple(sphere->radius, sphere->segmentsW, sphere->segmentsH, sphere->color, sphere->thickness),
              std::tuple(80.0, 24u, 18u, 0xFF0000u, 2.0));

    auto cylinder = make<WireframeVO>();
    // Only the last two arguments are checked: 8 must land in segmentsW and 3 in segmentsH.
    cylinder->fillFromWireframe(*make<engine::WireframeCylinder>(10, 20, 30, 8, 3));
    EXPECT_EQ(std::tuple(cylinder->type, cylinder->segmentsW, cylinder->segmentsH),
              std::tuple(WireframeVO::TYPE_CYLINDER, 8u, 3u));

    auto lines = make<WireframeVO>();
    lines->fillFromWireframe(*make<engine::LineSet>());
    // A plain line set has no known shape, so the type stays 0.
    EXPECT_EQ(lines->type, 0u);
}

TEST(ValueObjects, DocumentModelsShareTheDocumentsLists) {
    // A model made without a document still supplies empty lists instead of null.
    const auto empty = make<DocumentModel>();
    EXPECT_TRUE(empty->scene()->empty() && empty->lights()->empty() && empty->linesegments()->empty());

    const auto document = make<DocumentVO>();
    const auto model = make<DocumentModel>(document);
    // The push goes through the model and is then looked for in the document, which proves that
    // both use one list.
    model->scene()->push_back(make<ContainerVO>());
    EXPECT_EQ(document->scene->size(), 1u);
    EXPECT_EQ(document->list("scene"), document->scene);
    // An unknown list name gives null, not a new empty list.
    EXPECT_THAT(document->list("other"), IsNull());

    const auto& options = *model->globalOptions();
    EXPECT_EQ(std::tuple(options.matrixStorage, options.geometryStorage, options.propertyStorage,
                         options.attributesStorage, options.compression),
              std::tuple("Precision", "Precision", "Size", "Size", "LZMA"));
    EXPECT_FALSE(options.nameSpace.isEmpty());
    EXPECT_EQ(std::tuple(options.embedTextures, options.includeNormal, options.includeTangent, options.streaming),
              std::tuple(true, true, true, false));
    // The clone has equal values but is an object of its own, so editing it leaves the document's
    // options alone.
    const auto copy = options.clone();
    EXPECT_TRUE(*copy == options);
    EXPECT_NE(copy.get(), &options);
}

} // namespace
} // namespace lm::scene
