#pragma once
#include "core/ApplicationQuitting.h"
#include "core/BaseBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace PXCore::Utils
{
// Base of every manager: one live T per app run, found in the loaded scenes or made on first use of
// Instance(), initialised exactly once through Init() and kept across scene loads.
//
// Derive as `class GameManager : public PXCore::Utils::MonoSingleton<GameManager>` and declare the
// type with ENGINE_TYPE(GameManager, PXCore::Utils::MonoSingleton<GameManager>). Managers put their
// set-up in Init(), never in Awake (the base owns Awake so that a duplicate does nothing at all).
template <class T> class MonoSingleton : public BaseBehaviour
{
public:
    // The live manager, found or created (and initialised) on demand; none while the app quits and no
    // manager existed before.
    static Engine::Ref<T> Instance()
    {
        if (!s_instance && !ApplicationQuitting::IsQuitting())
        {
            s_instance = Engine::Object::FindObjectOfType<T>();
            if (!s_instance)
            {
                isTemporaryInstance = true;
                Engine::GameObject& object = Engine::GameObject::Create(T::StaticType().Name());
                // Adding the behaviour to an active object runs its Awake, which adopts and
                // initialises it; the block below then finds it initialised.
                s_instance = &object.AddComponent<T>();
            }
        }
        if (s_instance && !s_isInitialized)
            s_instance->InitialiseOnce();
        return s_instance;
    }

    // Not read by the base; managers that mean to stay across loads may say so.
    virtual bool PerisistBetweenScenes() const { return false; }
    // Runs once, when the manager's object is switched on or its Instance() is first asked for.
    virtual void Init() {}

    // True when Instance() had to make the manager's object itself.
    static inline bool isTemporaryInstance = false;

protected:
    void Awake() final
    {
        T* self = static_cast<T*>(this);
        if (!s_instance)
            s_instance = self;
        else if (s_instance.Get() != self)
        {
            // DestroyImmediate would delete this behaviour inside its own Awake; the deferred destroy
            // marks it at once instead, so it never enables, starts or updates, and is removed at the
            // end of the frame.
            Engine::Object::Destroy(this);
            return;
        }
        if (!s_isInitialized)
            InitialiseOnce();
    }

    // Subclasses that override these call them too.
    void OnApplicationQuit() override { s_isQuitting.quitting = true; }
    void OnDestroy() override
    {
        // The engine is shut down and started again between app runs in one process (tests do this):
        // the Ref already reads as none once the manager is gone, and clearing the flag here makes
        // the next run's manager initialise again.
        if (s_instance.Get() == static_cast<T*>(this))
        {
            s_instance.Reset();
            s_isInitialized = false;
            isTemporaryInstance = false;
        }
        BaseBehaviour::OnDestroy();
    }

private:
    void InitialiseOnce()
    {
        Engine::Object::DontDestroyOnLoad(&GameObject());
        s_isInitialized = true;
        Init();
    }

    static inline Engine::Ref<T> s_instance;
    static inline bool s_isInitialized = false;
    static inline ApplicationQuitting& s_isQuitting = ApplicationQuitting::Shared();
};
} // namespace PXCore::Utils
