/*
 * Builds the surroundings a pop-up needs before it can be shown: registered types, a store, a
 * canvas and a core UI, published through the core access object. The core UI asks the delegate
 * for the canvas and the info pop-up, and a test steers it by changing the delegate's fields.
 */
#pragma once
#include "core/Umbrella.h"
#include "core/save_data/SaveDataManager.h"
#include "core/ui/CoreUI.h"
#include "core/ui/PopUpBase.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkTypes.h"

#include <memory>

namespace PopUpKit
{
// The three answers start-up's interface gives, set by the test.
struct Delegate final : PXCore::UI::CoreUI::IDelegate
{
    // Read again at each call, so a test can set or clear it after the kit is built.
    Engine::Ref<PXCore::UI::PopUpBase> infoPopUp;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<PXCore::UI::PopUpBase> GetInfoPopUp() const override { return infoPopUp; }
    Engine::Ref<PXCore::UI::PopUpBase> GetForceConnectionPopUp() const override { return {}; }
    Engine::Ref<Engine::Canvas> GetCanvas() const override { return canvas; }
};

// A world with a main canvas published through the core access object, as start-up leaves it.
struct PopUpWorld
{
    Engine::Testing::World world{0.01};
    std::unique_ptr<PXCore::SaveData::SaveDataManager> store;
    Delegate delegate;
    PXCore::UI::CoreUI coreUI;
    // Stays null when the kit is built without a canvas; the delegate's reference is then empty
    // too.
    Engine::GameObject* canvas = nullptr;

    explicit PopUpWorld(bool withCanvas = true)
    {
        PXCore::RegisterFrameworkTypes();
        store = std::make_unique<PXCore::SaveData::SaveDataManager>();
        store->Initialise(nullptr);
        if (withCanvas)
        {
            canvas = &Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
            delegate.canvas = &canvas->AddComponent<Engine::Canvas>();
        }
        // The core UI and the core access object receive addresses of this struct's own members,
        // so the kit has to stay in place while they are used.
        coreUI.Initialise(&delegate);
        PXCore::Umbrella::InitialiseCoreUmbrella(store.get(), nullptr, nullptr, nullptr, &coreUI, nullptr,
                                                 {});
    }
};
} // namespace PopUpKit
