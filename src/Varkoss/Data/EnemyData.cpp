#include "Varkoss/Data/EnemyData.h"

#include <cmath>
#include <limits>

namespace Varkoss {

void EnemyData::PowerUp(float factor) {
    atkRate *= factor;
    criRate *= factor;
    atkSpeed *= factor;
    // In single precision, as the factor is authored: 10 × 1.1f is 11, where a double product
    // (11.0000002) would round up to 12.
    const float health = std::ceil(static_cast<float>(maxHealth) * factor);
    if (!(health > 0.0f))
        maxHealth = 0; // also NaN from a broken factor
    else if (health >= static_cast<float>(std::numeric_limits<int>::max()))
        maxHealth = std::numeric_limits<int>::max();
    else
        maxHealth = static_cast<int>(health);
}

} // namespace Varkoss
