/*
 * Lets a power object's collider, object or body be traced to an egg, which then takes the blow.
 */
#include "powers/PowerBlow.h"

#include "fight/EggController.h"
#include "fight/InGameComboManager.h"
#include "fight/InGameEffectManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"

namespace kav::PowerBlow {

// The other two overloads end here, so a null object or body yields null, not a crash.
EggController* EggOf(GameObject* object) { return object ? object->GetComponentInParent<EggController>() : nullptr; }

EggController* EggOf(const Collider& collider) { return EggOf(collider.gameObject()); }

EggController* EggOfBody(const Rigidbody* body) { return body ? EggOf(body->gameObject()) : nullptr; }

void StrikeWithoutDamage(EggController& struck, bool byUserSide) {
    // The bar follows the struck egg, the combo the power's owner: the player's penguin on the
    // computer's egg shakes the opponent's bar and counts for the user.
    if (struck.isUserEgg) InGameEffectManager::shakeVersusBarUser();
    else InGameEffectManager::shakeVersusBarOpponent();
    if (byUserSide) InGameComboManager::hitByUser();
    else InGameComboManager::hitByOpponent();
}

void Strike(EggController& struck, float damage, Vector3 point, bool byUserSide) {
    struck.healthReduce({damage, point});
    StrikeWithoutDamage(struck, byUserSide);
}

}  // namespace kav::PowerBlow
