/*
 * Keeps a map from shape parameters to weak pointers, so that equal shapes resolve to one Bullet
 * object while somebody holds it. Share looks up a newly built shape and WithFaces the faced
 * variant of a box; both return a live match or register a new shape through Insert. The map owns
 * nothing: the deleter that Insert attaches removes the entry when the last holder lets go.
 */
#include "engine/physics/ShapeCache.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <array>
#include <map>
#include <tuple>

namespace Engine::Detail
{
namespace
{
// The type decides what the four sizes mean, so it is compared along with them and a box never
// matches a capsule of equal numbers.
struct Key
{
    int type;
    bool faces;
    std::array<float, 4> size;

    friend bool operator<(const Key& a, const Key& b)
    {
        return std::tie(a.type, a.faces, a.size) < std::tie(b.type, b.faces, b.size);
    }
};

// The Bullet parameters that make two shapes of one type the same; false for a type that is not shared.
bool KeyOf(const btCollisionShape& shape, Key& key)
{
    key.type = shape.getShapeType();
    // The sphere case overwrites only the first element, so its margin stays part of the key.
    key.size = {0.0f, 0.0f, 0.0f, shape.getMargin()};
    switch (key.type)
    {
    case BOX_SHAPE_PROXYTYPE:
    {
        const auto& box = static_cast<const btBoxShape&>(shape);
        const btVector3 half = box.getHalfExtentsWithMargin();
        key.size = {half.x(), half.y(), half.z(), box.getMargin()};
        // A box with faces and a plain one of the same size are separate entries.
        key.faces = box.getConvexPolyhedron() != nullptr;
        return true;
    }
    case SPHERE_SHAPE_PROXYTYPE:
        key.size[0] = static_cast<const btSphereShape&>(shape).getRadius();
        key.faces = false;
        return true;
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        // A capsule of radius 0.5 and half height 1 along Y (axis 1) gives {0.5, 1, 1, 0}.
        key.size = {capsule.getRadius(), capsule.getHalfHeight(), static_cast<float>(capsule.getUpAxis()),
                    0.0f};
        key.faces = false;
        return true;
    }
    default:
        return false;
    }
}

using Entries = std::map<Key, std::weak_ptr<btCollisionShape>>;

Entries& TheEntries()
{
    // Never freed: a collider's shape may outlive the statics of this file at exit.
    static Entries* entries = new Entries();
    return *entries;
}

std::shared_ptr<btCollisionShape> Insert(const Key& key, std::unique_ptr<btCollisionShape> shape)
{
    std::shared_ptr<btCollisionShape> shared(shape.release(),
                                             [key](btCollisionShape* doomed)
                                             {
                                                 // The key is captured by value because the caller's
                                                 // Key is gone by the time this runs.
                                                 TheEntries().erase(key);
                                                 delete doomed;
                                             });
    TheEntries()[key] = shared;
    return shared;
}
} // namespace

std::shared_ptr<btCollisionShape> ShapeCache::Share(std::unique_ptr<btCollisionShape> built)
{
    Key key{};
    // A type without a key gets an ordinary shared pointer and never enters the map.
    if (!KeyOf(*built, key))
        return std::shared_ptr<btCollisionShape>(std::move(built));
    if (auto it = TheEntries().find(key); it != TheEntries().end())
        if (auto shared = it->second.lock())
            return shared;
    return Insert(key, std::move(built));
}

std::shared_ptr<btCollisionShape> ShapeCache::WithFaces(const std::shared_ptr<btCollisionShape>& shape)
{
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return shape;
    const auto& box = static_cast<const btBoxShape&>(*shape);
    if (box.getConvexPolyhedron())
        return shape;
    Key key{};
    KeyOf(box, key);
    // Only this flag differs from the plain box's key, so that box stays cached and unchanged for
    // its other holders.
    key.faces = true;
    if (auto it = TheEntries().find(key); it != TheEntries().end())
        if (auto shared = it->second.lock())
            return shared;
    // Same extents and margin: btBoxShape derives its margin from the extents it is given.
    auto faced = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin());
    faced->setMargin(box.getMargin());
    // The faces are built before Insert, since the key already promises them to whoever finds the
    // entry.
    faced->initializePolyhedralFeatures();
    return Insert(key, std::move(faced));
}

size_t ShapeCache::Size()
{
    return TheEntries().size();
}
} // namespace Engine::Detail
