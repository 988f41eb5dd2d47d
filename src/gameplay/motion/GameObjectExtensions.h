#pragma once
#include "engine/core/GameObject.h"

// Component look-ups on scene objects.
class GameObjectExtensions
{
public:
    // The component of kind T on the object itself, else the first found on its parents, nearest
    // first; none when there is none.
    template <class T> static T* GetComponentInSelfOrFirstParent(const Engine::GameObject& go)
    {
        for (const Engine::GameObject* o = &go; o; o = o->ParentObject())
            if (T* component = o->GetComponent<T>())
                return component;
        return nullptr;
    }
};
