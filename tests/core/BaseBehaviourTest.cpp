/*
 * Checks that destroying an object cancels the image requests made through its behaviour and
 * leaves requests made by others pending.
 */
#include "core/BaseBehaviour.h"
#include "core/WebImageCache.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

TEST(BaseBehaviour, DestroyingTheObjectCancelsItsImageRequests)
{
    Engine::Testing::World world;
    Engine::GameObject& object = Engine::GameObject::Create("Avatar");
    auto& behaviour = object.AddComponent<PXCore::Utils::BaseBehaviour>();
    behaviour.AddImageRequest("avatar-1");
    behaviour.AddImageRequest("avatar-2");
    // Made directly on the cache, so no behaviour owns it and the destruction must not touch it.
    PXCore::WebImageCache::AddRequest("someone-else");
    ASSERT_TRUE(PXCore::WebImageCache::IsPending("avatar-1"));

    Engine::Object::Destroy(object);
    // Destroy is deferred, so the cancelling is checked after a frame has passed.
    world.Step();
    EXPECT_FALSE(PXCore::WebImageCache::IsPending("avatar-1"));
    EXPECT_FALSE(PXCore::WebImageCache::IsPending("avatar-2"));
    EXPECT_TRUE(PXCore::WebImageCache::IsPending("someone-else"));
    // The cache is reached through static calls, so this request is cancelled by hand to keep it
    // from outliving the test.
    PXCore::WebImageCache::CancelRequest("someone-else");
}
