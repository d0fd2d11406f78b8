#pragma once

namespace tumble {

class RenderSystem;
class Scene;
class SoccerModeData;

/// The soccer catalogue as it stands in the scene: a "Catalogue" object with the SoccerModeData and the
/// unlock conditions its entries refer to. Characters (ids 0–5, SoccerCharacterDesigns order): two free
/// from the start, one after a day of play, one after three wins, one for a rewarded video, one coming in a
/// later update. Balls (ids 10–13, SoccerBallDesigns order, apart from the characters' so that one video
/// never unlocks a character and a ball together): the classic free, the others for a video, two days of
/// play and five wins. Thumbnails come from `render` (none without one).
SoccerModeData& BuildSoccerCatalogue(Scene& scene, RenderSystem* render);

}  // namespace tumble
