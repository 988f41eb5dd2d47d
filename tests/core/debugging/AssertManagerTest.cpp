/*
 * Covers the MD5 helper and the assert dialog, from a reported error to the tap that dismisses it.
 * HandleError shows a dialog at once or queues behind the one on screen, and Close or Ignore
 * brings up the next waiting assert, if one is left. Time stands still while a dialog is up, and
 * the earlier scale returns when the queue runs out. Debugger::Init creates the manager, so the
 * fixture calls it before GetAssertManager.
 */
#include "core/debugging/AssertManager.h"
#include "core/debugging/Debugger.h"
#include "core/debugging/Md5.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct AssertManagerFixture : ::testing::Test
{
    AssertManagerFixture()
    {
        PXCore::RegisterFrameworkTypes();
        Engine::Log::SetConsoleEnabled(false);
        Debugger::Init(SharedSystems::Names());
        manager = Debugger::GetAssertManager().Get();
    }
    ~AssertManagerFixture() override { Engine::Log::SetConsoleEnabled(true); }

    Engine::Testing::World world;
    // Borrowed from an object in the engine's persistent scene; valid while the World member lives
    // and is not restarted.
    AssertManager* manager = nullptr;
};
} // namespace

TEST(Md5, DigestsMatchTheReferenceValuesAcrossBlockBoundaries)
{
    // MD5 works on 64-byte blocks and appends at least one padding byte and an 8-byte length. With
    // 55 bytes that makes 55 + 1 + 8 = 64, one full block; with 56 it makes 65 and spills over.
    // The 64-byte text fills a block by itself, and the 80 digits leave 16 bytes for the next.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"}, // the length still fits the block
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"}, // the length needs a second block
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(Md5::HexDigest(text), digest) << text.size() << " bytes";
}

TEST_F(AssertManagerFixture, InitMakesOnePersistentAssertManager)
{
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GameObject().Name(), "AssertManager");
    EXPECT_EQ(manager->GameObject().GetScene(), &Engine::SceneManager::PersistentScene());
    EXPECT_EQ(AssertManager::KeyFor(SharedSystems::AUDIO, "clip missing"),
              "5606f9f195dd275ea949fdbc346c1283");
}

TEST_F(AssertManagerFixture, TheDialogStopsGameTimeUntilItClosesAndThenShowsTheNextAssert)
{
    // One half rather than the default 1 makes a restored scale distinguishable from one simply
    // reset to 1.
    Engine::Time::SetTimeScale(0.5f);
    manager->HandleError(SharedSystems::AUDIO, "clip missing");
    manager->HandleError(SharedSystems::SAVE_DATA, "bucket unreadable");

    ASSERT_TRUE(manager->IsShowing());
    EXPECT_EQ(manager->ShownMessage(), "AUDIO\nclip missing");
    EXPECT_EQ(manager->QueuedCount(), 1u);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    const double gameTime = Engine::Time::Time();
    world.Step(10);
    EXPECT_EQ(Engine::Time::Time(), gameTime);

    // The dialog is drawn on a canvas above the game's, with its title and both buttons.
    const Engine::Ref<Engine::GameObject> firstDialog = manager->Dialog();
    // The raw pointer is for the checks up to Close; afterwards the Ref is asked, which turns
    // false once its object is destroyed.
    Engine::GameObject* dialog = firstDialog.Get();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_GT(dialog->GetComponent<Engine::Canvas>()->SortingOrder(), 1000);
    for (const char* part : {"Panel/ASSERT", "Panel/Message", "Panel/CLOSE", "Panel/IGNORE"})
        EXPECT_NE(dialog->Transform().Find(part), nullptr) << part;

    manager->Close();
    EXPECT_EQ(manager->ShownMessage(), "SAVE_DATA\nbucket unreadable");
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f); // the next assert holds time again
    world.Step();
    EXPECT_FALSE(firstDialog); // each assert gets a dialog of its own
    EXPECT_TRUE(manager->Dialog());

    // If the second dialog had remembered the scale it found, that would be 0 and time would stay
    // stopped after this call.
    manager->Close();
    EXPECT_FALSE(manager->IsShowing());
    EXPECT_FALSE(manager->Dialog());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f); // as the first dialog found it
}

TEST_F(AssertManagerFixture, AnIgnoredAssertNeverShowsAgainWhileCloseOnlyDismissesIt)
{
    manager->HandleError(SharedSystems::AUDIO, "clip missing");
    manager->HandleError(SharedSystems::AUDIO, "clip missing"); // queued behind itself
    manager->Ignore();
    EXPECT_FALSE(manager->IsShowing()); // the queued copy went with it
    EXPECT_TRUE(manager->IsIgnored(AssertManager::KeyFor(SharedSystems::AUDIO, "clip missing")));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    manager->HandleError(SharedSystems::AUDIO, "clip missing");
    EXPECT_FALSE(manager->IsShowing());
    EXPECT_EQ(manager->QueuedCount(), 0u);

    // The same text on another channel is another assert; a closed one comes back.
    manager->HandleError(SharedSystems::HAPTICS, "clip missing");
    ASSERT_TRUE(manager->IsShowing());
    manager->Close();
    manager->HandleError(SharedSystems::HAPTICS, "clip missing");
    EXPECT_TRUE(manager->IsShowing());
}

TEST_F(AssertManagerFixture, TappingTheDialogsButtonsClosesOrIgnores)
{
    // The buttons sit side by side at the bottom of the panel: CLOSE on the left, IGNORE on the right.
    const Engine::Vec2 close{198.0f, 448.0f};
    // Both points share one height and lie 162 to either side of x = 360.
    const Engine::Vec2 ignore{522.0f, 448.0f};
    Engine::InputSimulator finger;
    Engine::Application::SetInputSimulator(&finger);
    auto tap = [&](Engine::Vec2 at)
    {
        // The simulator is scripted by absolute frame number, so each tap starts from the current
        // count: at frame 7 the press lands in frame 8 and the release in 9, and the third step
        // runs frame 10 with the finger already up.
        const int32_t frame = Engine::Time::FrameCount() + 1;
        finger.Press(frame, 0, at).Release(frame + 1, 0, at);
        world.Step(3);
    };

    manager->HandleError(SharedSystems::AUDIO, "clip missing");
    world.Step(); // laid out once before the first touch
    tap(close);
    EXPECT_FALSE(manager->IsShowing());
    EXPECT_FALSE(manager->IsIgnored(AssertManager::KeyFor(SharedSystems::AUDIO, "clip missing")));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    manager->HandleError(SharedSystems::AUDIO, "clip missing");
    world.Step();
    tap(ignore);
    EXPECT_FALSE(manager->IsShowing());
    EXPECT_TRUE(manager->IsIgnored(AssertManager::KeyFor(SharedSystems::AUDIO, "clip missing")));
    // The engine was given the address of a local, so it is detached before finger goes out of
    // scope.
    Engine::Application::SetInputSimulator(nullptr);
}
