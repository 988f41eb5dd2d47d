/*
 * Provides the fixture for cosmetics tests: a save store, a canvas and catalogues built from plain
 * ids. SetUp prepares the base fixture and then publishes the store and the UI through the
 * umbrella; a relaunch repeats the publishing for the new run. The fixture owns the items it
 * makes, while catalogues and tests hold only references to them.
 */
#pragma once
#include "core/save_data/SaveStoreFixture.h"

#include "core/Umbrella.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "core/ui/CoreUI.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/cosmetics/CosmeticData.h"
#include "gameplay/cosmetics/CosmeticManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace CosmeticsKit
{
// Only the canvas is real. Both pop-up getters return empty references, so code that asks for
// those pop-ups gets none.
struct CanvasDelegate final : PXCore::UI::CoreUI::IDelegate
{
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<PXCore::UI::PopUpBase> GetInfoPopUp() const override { return {}; }
    Engine::Ref<PXCore::UI::PopUpBase> GetForceConnectionPopUp() const override { return {}; }
    Engine::Ref<Engine::Canvas> GetCanvas() const override { return canvas; }
};

// The game's save store and a main canvas published as start-up leaves them, and catalogues of items
// made in code ("A", "B", ...) whose ids are their names.
class CosmeticsTest : public SaveStoreTesting::SaveStoreTest
{
protected:
    void SetUp() override
    {
        PXCore::RegisterFrameworkTypes();
        // The base set-up has to come before Publish, which takes the address of its store.
        SaveStoreTest::SetUp();
        Publish();
    }
    void TearDown() override
    {
        m_items.clear();
        SaveStoreTest::TearDown();
    }

    void Publish()
    {
        Engine::GameObject& canvas =
            Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
        m_canvasDelegate.canvas = &canvas.AddComponent<Engine::Canvas>();
        // Publishing again replaces the previous CoreUI, so the umbrella must be given the new
        // pointer afterwards, as happens below.
        m_coreUI = std::make_unique<PXCore::UI::CoreUI>();
        m_coreUI->Initialise(&m_canvasDelegate);
        PXCore::Umbrella::InitialiseCoreUmbrella(&Store(), nullptr, nullptr, nullptr, m_coreUI.get(), nullptr,
                                                 {});
    }
    // A second app run on the same data folder, with the store published again.
    void RelaunchAndPublish()
    {
        // Frees the items of the first run, so item references taken before the relaunch no longer
        // lead anywhere.
        m_items.clear();
        Relaunch();
        Publish();
    }

    Engine::Ref<PXGameplay::CosmeticData> Item(const std::string& id)
    {
        // Each item has its own allocation, so it stays at the same address when m_items grows and
        // earlier references hold.
        auto item = std::make_unique<PXGameplay::CosmeticData>();
        item->clientID = id;
        item->localKey = "Skin " + id;
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    std::vector<Engine::Ref<PXGameplay::CosmeticData>> Items(const std::vector<std::string>& ids)
    {
        std::vector<Engine::Ref<PXGameplay::CosmeticData>> list;
        for (const std::string& id : ids)
            list.push_back(Item(id));
        return list;
    }

    // A catalogue of these ids, the first the default, started (configured) as its object starts.
    PXGameplay::CosmeticManager& Catalogue(const std::vector<std::string>& ids,
                                           const std::string& subKey = "saw")
    {
        Engine::GameObject& object = Engine::GameObject::Create("Cosmetics");
        // Inactive until the catalogue is set, so the manager starts with its items; the step
        // below lets that start run.
        object.SetActive(false);
        auto& manager = object.AddComponent<PXGameplay::CosmeticManager>();
        std::vector<Engine::Ref<PXGameplay::CosmeticData>> list = Items(ids);
        // The ids must not be empty, since front() on an empty vector is undefined.
        manager.SetCatalogue(list, list.front(), subKey);
        object.SetActive(true);
        m_world.Step();
        return manager;
    }

    std::vector<std::string> StoredList(const char* key, const std::string& subKey = "saw")
    {
        // Reads the store directly, so a test can check what was written and not just what the
        // manager reports.
        return Store().GetList<std::string>(key, subKey);
    }

    // Declared before m_coreUI, which holds its address, and therefore destroyed after it.
    CanvasDelegate m_canvasDelegate;
    std::unique_ptr<PXCore::UI::CoreUI> m_coreUI;
    std::vector<std::unique_ptr<PXGameplay::CosmeticData>> m_items;
};
} // namespace CosmeticsKit
