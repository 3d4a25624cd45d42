/*
 * Finds the campaign battle through GameWorld, which holds the pointer.
 */
#include "Varkoss/World/CampaignBattle.h"

#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

CampaignBattle* CampaignBattle::Latest() {
    return GameWorld::Campaign();
}

CampaignBattle* CampaignBattle::Running() {
    CampaignBattle* latest = GameWorld::Campaign();
    // Compares addresses as game modes, since a campaign may exist while another mode runs.
    return latest && &latest->AsMode() == GameWorld::Mode() ? latest : nullptr;
}

} // namespace Varkoss
