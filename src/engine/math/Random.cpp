/*
 * Builds the shared generator on its first use, whatever the start-up order.
 */
#include "engine/math/Random.h"

namespace Engine
{
RandomGenerator& Random::Generator()
{
    static RandomGenerator generator(0);
    return generator;
}
} // namespace Engine
