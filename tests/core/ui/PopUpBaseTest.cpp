/*
 * Follows pop-ups from being shown on the canvas to the destruction that takes them out of the
 * active count. The fixture records the number sent with each shown and closed notice, and tests
 * compare those lists with the count itself. Closing only begins the end of a pop-up, so tests
 * step the world before they expect the count to fall. Some pop-ups are built by hand and have no
 * outro; others come from real prefabs, whose animations need more steps.
 */
#include "PopUpKit.h"

#include "core/CoreEvents.h"
#include "core/UIEvents.h"
#include "core/ui/PopUpForceConnection.h"
#include "core/ui/PopUpInfo.h"
#include "core/ui/UIAnimator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeRegistration.h"
#include "engine/platform/NullPlatform.h"
#include "engine/ui/Text.h"
#include "user_interface/PopUpSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using PXCore::UI::PopUpBase;

// A bare pop-up whose answer to the back button a test can change while it is open.
class TestPopUp : public PopUpBase
{
    ENGINE_TYPE(TestPopUp, PXCore::UI::PopUpBase)
public:
    bool allowBack = true;
    bool AllowHardBackButtonPress() override { return allowBack; }
};

struct PopUps : ::testing::Test
{
    PopUpKit::PopUpWorld kit;
    // The numbers are the active count after the change: showing two gives 1 and 2, and closing
    // one of them gives 1.
    std::vector<int> shown, closed;
    Engine::Delegate<void(int32_t)> onShown{this, [this](int32_t n) { shown.push_back(n); }};
    Engine::Delegate<void(int32_t)> onClosed{this, [this](int32_t n) { closed.push_back(n); }};

    PopUps()
    {
        // The kit has registered the framework's types, but this type exists only here and is
        // registered before an instance is made.
        Engine::RegisterType<TestPopUp>();
        PXCore::Events::UIEvents::PopUpShown.Add(onShown);
        PXCore::Events::UIEvents::PopUpClosed.Add(onClosed);
    }
    // The events outlive the fixture and the handlers write to its vectors, so both are taken off
    // before those vectors are destroyed.
    ~PopUps() override
    {
        PXCore::Events::UIEvents::PopUpShown.Remove(onShown);
        PXCore::Events::UIEvents::PopUpClosed.Remove(onClosed);
    }

    // The object is made without a parent, so a place under the canvas can only come from
    // InitialisePopup.
    static Engine::GameObject& Instance(const char* name = "PopUp")
    {
        Engine::GameObject& object =
            Engine::GameObject::Create(name, nullptr, Engine::GameObject::TransformKind::Rect);
        object.AddComponent<TestPopUp>();
        return object;
    }
    TestPopUp& Show(std::function<void()> closedCallback = {})
    {
        Engine::Ref<TestPopUp> popUp =
            PopUpBase::InitialisePopup<TestPopUp>(&Instance(), std::move(closedCallback));
        EXPECT_TRUE(popUp);
        return *popUp;
    }
};

TEST_F(PopUps, AShownPopUpGoesOnTopOfTheCanvasAndCountsUntilItsObjectIsDestroyed)
{
    // The background takes child index 0, so the two pop-ups land at 1 and 2. The later one being
    // last in the list is what puts it on top.
    Engine::GameObject::Create("Background", &kit.canvas->Transform(),
                               Engine::GameObject::TransformKind::Rect);
    TestPopUp& first = Show();
    TestPopUp& second = Show();
    EXPECT_EQ(&second.Transform().Parent()->GameObject(), kit.canvas);
    EXPECT_EQ(&kit.canvas->Transform().GetChild(2), &second.Transform());
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));

    first.Close();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2) << "destruction waits for the end of the frame";
    kit.world.Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
    EXPECT_EQ(closed, (std::vector<int>{1}));
}

TEST_F(PopUps, ARejectedInstanceIsNeverCountedNorUncounted)
{
    // No pop-up of the requested type on the instance.
    Engine::GameObject& plain =
        Engine::GameObject::Create("Plain", nullptr, Engine::GameObject::TransformKind::Rect);
    // The object has no component of the requested type, so an empty reference comes back and
    // nothing is counted.
    EXPECT_FALSE(PopUpBase::InitialisePopup<PXCore::UI::PopUpInfo>(&plain));
    // No canvas: the instance stays where it is.
    kit.delegate.canvas = {};
    Engine::GameObject& orphan = Instance("Orphan");
    // The requested component is present this time, and only the missing canvas makes the call
    // fail.
    EXPECT_FALSE(PopUpBase::InitialisePopup<TestPopUp>(&orphan));
    EXPECT_EQ(orphan.Transform().Parent(), nullptr);
    EXPECT_FALSE(PopUpBase::InitialisePopup<TestPopUp>(nullptr));

    int popupClosedNotices = 0;
    Engine::Delegate<void(PopUpBase&)> count{this, [&](PopUpBase&) { ++popupClosedNotices; }};
    PXCore::Events::CoreEvents::PopupClosed.Add(count);
    // Destroying a pop-up that was never accepted must not lower the count, which would take it to
    // -1, nor send a closed notice.
    Engine::Object::Destroy(Engine::Ref<Engine::GameObject>(&orphan));
    kit.world.Step();
    PXCore::Events::CoreEvents::PopupClosed.Remove(count);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_EQ(popupClosedNotices, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(closed.empty());
}

TEST_F(PopUps, ClosingTwiceInAFrameWithoutAnOutroRunsTheCallbackOnce)
{
    int calls = 0;
    TestPopUp& popUp = Show([&] { ++calls; });
    popUp.Close();
    popUp.Close();
    // Checked before the world steps: without an outro the callback runs inside the first Close,
    // and the second one finds the pop-up already closing.
    EXPECT_EQ(calls, 1);
    kit.world.Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    // A single entry shows that the pop-up was uncounted once, although Close was called twice.
    EXPECT_EQ(closed, (std::vector<int>{0}));
}

TEST_F(PopUps, TheBackButtonClosesOnlyALonePopUpThatAllowsIt)
{
    TestPopUp& first = Show();
    Show();
    PXCore::Events::CoreEvents::SendSystemBackPressedEvent();
    kit.world.Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2) << "two open: a back press closes neither";

    // With one pop-up gone the other is alone, so the same back press that did nothing above now
    // closes it.
    first.Close();
    kit.world.Step();
    ASSERT_EQ(PopUpBase::NumPopupsActive(), 1);
    PXCore::Events::CoreEvents::SendSystemBackPressedEvent();
    kit.world.Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

    TestPopUp& stubborn = Show();
    // Being alone is not enough: the pop-up's own answer is asked for as well, and here it
    // refuses.
    stubborn.allowBack = false;
    PXCore::Events::CoreEvents::SendSystemBackPressedEvent();
    kit.world.Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
}

TEST_F(PopUps, ThePopUpWithAnOutroCallsBackAfterItAndUncountsOnlyAtDestruction)
{
    int calls = 0;
    // Starts at -1 so that a callback that never ran cannot be taken for one that saw a count of
    // 0.
    int countInCallback = -1;
    Engine::Ref<PXUserInterface::PopUpSettings> popUp =
        PopUpBase::ShowPopup<PXUserInterface::PopUpSettings>(PXUserInterface::PopUpSettings::PREFAB_NAME,
                                                             [&]
                                                             {
                                                                 ++calls;
                                                                 countInCallback =
                                                                     PopUpBase::NumPopupsActive();
                                                             });
    ASSERT_TRUE(popUp);
    // The world steps by 0.01 s, so this is 0.4 s. The animator goes on reporting the intro as its
    // current animation after it has ended.
    kit.world.Step(40); // the intro has played
    PXCore::UI::UIAnimator& animator = *popUp->GetUIAnimator();
    EXPECT_EQ(animator.GetCurrentAnim(), "Intro");

    popUp->Close();
    // Only 0.05 s into the outro the pop-up is still open, so neither the callback nor the
    // uncounting may have happened.
    kit.world.Step(5);
    EXPECT_EQ(calls, 0) << "the outro is still playing";
    EXPECT_EQ(animator.GetCurrentAnim(), "Outro");
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
    kit.world.Step(30);
    EXPECT_EQ(calls, 1);
    // The callback comes after the outro but before the object is destroyed, so it still counts
    // its own pop-up.
    EXPECT_EQ(countInCallback, 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    // The reference turns empty by itself once its object is destroyed.
    EXPECT_FALSE(popUp);
}

TEST_F(PopUps, APopUpShownInactiveIsUncountedAndDeafOnceDestroyed)
{
    // A switched-off copy of the real settings pop-up, kept in the scene by a designer and shown as a
    // live model: the instance is inactive as well, so it is counted and listening but never wakes.
    Engine::GameObject& hidden = Engine::Instantiate(
        Engine::Resources::Load<Engine::GameObject>(PXUserInterface::PopUpSettings::PREFAB_NAME));
    // Switched off before it is shown, because the copy takes over the model's inactive state.
    hidden.SetActive(false);
    // Taken before the pop-up is shown, so that the checks below do not depend on who else
    // listens.
    const int32_t listenersBefore = PXCore::Events::CoreEvents::SystemBackPressed.Count();
    Engine::Ref<PXUserInterface::PopUpSettings> popUp =
        PopUpBase::ShowPopup<PXUserInterface::PopUpSettings>(Engine::Ref<Engine::GameObject>(&hidden));
    ASSERT_TRUE(popUp);
    ASSERT_FALSE(popUp->GameObject().ActiveInHierarchy());
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
    EXPECT_EQ(PXCore::Events::CoreEvents::SystemBackPressed.Count(), listenersBefore + 1);

    // Destroyed directly and not through Close, so the uncounting and the removal of the listener
    // must come from destruction alone, on an object that never woke.
    Engine::Object::Destroy(Engine::Ref<Engine::GameObject>(&popUp->GameObject()));
    kit.world.Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_EQ(closed, (std::vector<int>{0}));
    EXPECT_EQ(PXCore::Events::CoreEvents::SystemBackPressed.Count(), listenersBefore)
        << "the next back press would reach the destroyed pop-up";
    PXCore::Events::CoreEvents::SendSystemBackPressedEvent();
    kit.world.Step();
    EXPECT_TRUE(hidden.IsAlive()) << "the model is no pop-up of its own and stays";
}

TEST_F(PopUps, TheInfoPopUpShowsItsTextOrTheOverride)
{
    Engine::Ref<Engine::GameObject> model =
        Engine::Resources::Load<Engine::GameObject>("Prefabs/Popups/PopUpInfo");
    ASSERT_TRUE(model);
    kit.delegate.infoPopUp = model->GetComponent<PXCore::UI::PopUpInfo>();
    // Looks the pop-up up again on each call, since each show makes a new instance. It takes
    // whichever one it finds, so the previous pop-up has to be gone before the next is shown.
    auto body = []
    {
        return Engine::Object::FindObjectOfType<PXCore::UI::PopUpInfo>()
            ->Transform()
            .Find("Panel/Body")
            ->GameObject()
            .GetComponent<Engine::Text>()
            ->GetText();
    };
    PXCore::Umbrella::Core()->ShowPopUpInfo();
    const std::string templateText = body();
    EXPECT_FALSE(templateText.empty());
    Engine::Object::FindObjectOfType<PXCore::UI::PopUpInfo>()->Close();
    // Gives the outro time to end and the object time to be destroyed; the assertion after it
    // guards the next lookup.
    kit.world.Step(40);
    ASSERT_EQ(PopUpBase::NumPopupsActive(), 0);

    kit.coreUI.ShowInfoPopUp({}, std::string());
    EXPECT_EQ(body(), templateText) << "an empty override keeps the template's text";
    Engine::Object::FindObjectOfType<PXCore::UI::PopUpInfo>()->Close();
    kit.world.Step(40);
    // A text that is not empty replaces the template's.
    kit.coreUI.ShowInfoPopUp({}, std::string("Offline"));
    EXPECT_EQ(body(), "Offline");
}

TEST(CoreUIWithoutDelegate, HasNoCanvasAndShowsNothing)
{
    // It is never initialised, so it has no delegate to ask for a canvas or a pop-up. Nothing
    // opens, and so the closed callback is not called either.
    PXCore::UI::CoreUI coreUI;
    EXPECT_FALSE(coreUI.GetCanvas());
    bool called = false;
    coreUI.ShowInfoPopUp([&] { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(PopUps, TheConnectionPopUpClosesOnceOnlineAndIgnoresTheBackButton)
{
    Engine::GameObject& object =
        Engine::GameObject::Create("Connection", nullptr, Engine::GameObject::TransformKind::Rect);
    object.AddComponent<PXCore::UI::PopUpForceConnection>();
    kit.world.Platform().SetReachability(Engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(PopUpBase::InitialisePopup<PXCore::UI::PopUpForceConnection>(&object));
    // This pop-up is the only one open, so the back press would close it if it allowed that.
    PXCore::Events::CoreEvents::SendSystemBackPressedEvent();
    kit.world.StepSeconds(2.5);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
    // The connection returns 2.5 s in, after the checks at 1 s and 2 s found none. At 2.8 s no new
    // check has come; by 3.2 s the one at 3 s has closed the pop-up.
    kit.world.Platform().SetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    kit.world.StepSeconds(0.3);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "checked once a second";
    kit.world.StepSeconds(0.4);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}
} // namespace
