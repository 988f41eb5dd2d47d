#pragma once
// Shared by the physics tests: a recorder of trigger callbacks and small builders.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PhysicsTestKit
{
using Events = std::vector<std::string>;

inline Events& Recorded()
{
    static Events events;
    return events;
}

// Takes what was recorded since the last call.
inline Events Take()
{
    Events out;
    out.swap(Recorded());
    return out;
}

// Records every trigger callback as "object.Enter(other)", "object.Exit2D(other)", ...
class TriggerRecorder : public Engine::Behaviour
{
protected:
    void OnTriggerEnter(Engine::Collider& other) override { Record("Enter", other.GameObject().Name()); }
    void OnTriggerExit(Engine::Collider& other) override { Record("Exit", other.GameObject().Name()); }
    void OnTriggerEnter2D(Engine::Collider2D& other) override
    {
        Record("Enter2D", other.GameObject().Name());
    }
    void OnTriggerExit2D(Engine::Collider2D& other) override { Record("Exit2D", other.GameObject().Name()); }

private:
    void Record(const char* what, const std::string& other)
    {
        Recorded().push_back(GameObject().Name() + "." + what + "(" + other + ")");
    }
};

// A root object at a position with a recorder on it.
inline Engine::GameObject& Spawn(const std::string& name, Engine::Vec3 position, bool record = true)
{
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.Transform().SetPosition(position);
    if (record)
        object.AddComponent<TriggerRecorder>();
    return object;
}

// A world whose frames are exactly one fixed step long.
class PhysicsTest : public ::testing::Test
{
protected:
    PhysicsTest() { Take(); }
    ~PhysicsTest() override { Take(); }

    Engine::Testing::World world{0.02};
};
} // namespace PhysicsTestKit
