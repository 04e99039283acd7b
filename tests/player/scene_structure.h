#pragma once

namespace lm::player::test {

/// A lesson's element structure without its meshes: a skeleton, a heart and vessels, filter groups that share an
/// element, and a group that holds a group.
constexpr const char* Structure = R"(<lesson>
  <models><model>
    <elements>
      <element id="heart" wkey="heart"/><element id="aorta" wkey="aorta"/><element id="vein" wkey="vein"/>
      <element id="femur" wkey="femur"/><element id="tibia" wkey="tibia"/><element id="skull" wkey="skull"/>
      <element id="spine" wkey="spine"/>
    </elements>
    <groups>
      <group id="systems">
        <item element_id="heart"/><item element_id="aorta"/><item element_id="vein"/><item element_id="femur"/>
        <item element_id="tibia"/><item element_id="skull"/><item element_id="spine"/>
      </group>
      <group id="layers">
        <group id="inner" wkey="inner"><item element_id="heart"/><item element_id="aorta"/></group>
        <item element_id="vein"/>
        <group id="outer" wkey="outer"><item element_id="skull"/><item element_id="femur"/><item element_id="tibia"/></group>
      </group>
      <group id="filter_groups">
        <group id="vessels" wkey="vessels"><item element_id="aorta"/><item element_id="vein"/><item element_id="heart"/></group>
        <group id="legs" wkey="legs"><item element_id="femur"/><item element_id="tibia"/><item element_id="heart"/></group>
        <group id="body" wkey="body"><group id="head" wkey="head"><item element_id="skull"/></group></group>
      </group>
    </groups>
  </model></models>
  <locales><locale lang="en">
    <word key="heart">Coração</word><word key="aorta">Aorta</word><word key="vein">Vena cava</word>
    <word key="femur">Fémur</word><word key="tibia">Tíbia</word><word key="skull">Skull</word>
    <word key="spine">Spine</word><word key="vessels">Vessels</word><word key="legs">Legs</word>
    <word key="body">Body</word><word key="head">Head</word><word key="inner">Inner organs</word>
    <word key="outer">Skeleton</word>
  </locale></locales>
</lesson>)";

} // namespace lm::player::test
