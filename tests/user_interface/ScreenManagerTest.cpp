/*
 * Drives the screen stack through pushes, pops and replacements and checks two views of it: the
 * stack's own list, and the objects under the canvas in draw order. The stack's list changes at
 * once, while a removed screen's object stays under the canvas until the end of the frame, so many
 * tests step the world before they look at the canvas or at old references. The last test builds
 * its own world from a prefab on disk, to check that prewarming a screen prepares its glyphs
 * without waking it.
 */
#include "user_interface/ScreenManager.h"
#include "engine/assets/AssetTestKit.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTypes.h"
#include "user_interface/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using PXUserInterface::Screen;
using PXUserInterface::ScreenManager;
using ScreenRef = Engine::Ref<Screen>;

namespace
{
// A canvas under a running engine, the screen stack on it, and screen templates A to D built in code
// (prototypes outside every scene, as loaded templates are).
class ScreenStack : public ::testing::Test
{
protected:
    ScreenStack()
    {
        PXCore::RegisterFrameworkTypes();
        // The canvas is made first because the stack needs a root canvas before it can push;
        // without one, a push throws.
        Engine::GameObject& canvasObject =
            Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
        canvasObject.AddComponent<Engine::CanvasScaler>();
        m_canvas = &canvasObject.AddComponent<Engine::Canvas>();
        for (const char* name : {"A", "B", "C", "D"})
        {
            // The fixture owns these detached objects. The stack is handed only a reference to a
            // template and puts an instance of it on the canvas, so one template can be pushed
            // several times.
            m_templates.push_back(
                Engine::GameObject::CreateDetached(name, Engine::GameObject::TransformKind::Rect));
            m_templates.back()->AddComponent<Screen>();
        }
        m_stack = ScreenManager::Instance();
        m_stack->SetRootCanvas(m_canvas);
    }

    const Screen& Template(char name) const
    {
        // The letter is the index: 'C' - 'A' is 2, the third template. Only A to D are valid;
        // another letter would index outside the vector.
        return *m_templates[static_cast<size_t>(name - 'A')]->GetComponent<Screen>();
    }
    ScreenManager& Stack() { return *m_stack; }
    Engine::Transform& CanvasTransform() { return m_canvas->Transform(); }

    ScreenRef Push(char name, bool behind = false) { return Stack().PushScreen(Template(name), behind); }

    // Live screens' objects under the canvas in draw order, "+" on and "-" off: "A- B+".
    std::string Canvas()
    {
        // Objects already destroyed but still attached are skipped, so this can list fewer entries
        // than ChildCount. Only the first letter of a name is used, so an object called "Panel"
        // shows as "P".
        std::string out;
        for (int32_t i = 0; i < CanvasTransform().ChildCount(); ++i)
        {
            const Engine::GameObject& child = CanvasTransform().GetChild(i).GameObject();
            if (!child.IsAlive())
                continue;
            out += (out.empty() ? "" : " ") + child.Name().substr(0, 1) + (child.ActiveSelf() ? "+" : "-");
        }
        return out;
    }

    // The stack bottom first, by template name.
    std::string StackNames()
    {
        // A reference whose screen has died prints as "?", so a dead entry left on the stack shows
        // up in the comparison.
        std::string out;
        for (const ScreenRef& screen : Stack().GetScreenStack())
            out += screen ? screen->GameObject().Name().substr(0, 1) : "?";
        return out;
    }

    // Declared first, so it is built before the other members and destroyed after them: the
    // templates and references go while the engine is still running.
    Engine::Testing::World m_world;
    Engine::Ref<Engine::Canvas> m_canvas;
    std::vector<std::unique_ptr<Engine::GameObject>> m_templates;
    Engine::Ref<ScreenManager> m_stack;
};
} // namespace

TEST_F(ScreenStack, PushKeepsThePreviousScreenBelowSwitchedOff)
{
    EXPECT_FALSE(Stack().GetCurrentScreen());
    const ScreenRef a = Push('A');
    const ScreenRef b = Push('B');
    EXPECT_EQ(Stack().GetCurrentScreen(), b);
    EXPECT_EQ(Stack().GetScreenStackCount(), 2);
    EXPECT_EQ(&b->Transform().Parent()->GameObject(), &m_canvas->GameObject());
    // Destruction takes effect at the end of a frame, so only after a step does a live reference
    // to A prove that the push kept it.
    m_world.Step();
    EXPECT_TRUE(a);
    EXPECT_EQ(Canvas(), "A- B+");
    EXPECT_EQ(StackNames(), "AB");
}

TEST_F(ScreenStack, PopDestroysTheTopAndTheScreenBelowStaysOff)
{
    const ScreenRef a = Push('A');
    const ScreenRef b = Push('B');
    Stack().PopScreen();
    EXPECT_EQ(Stack().GetScreenStackCount(), 1);
    EXPECT_EQ(Stack().GetCurrentScreen(), a);
    // The count and the current screen have already changed; B's object is gone only after this
    // step. A becomes current again but is not switched on, hence "A-".
    m_world.Step();
    EXPECT_FALSE(b);
    EXPECT_EQ(Canvas(), "A-");

    // The back control and the backdrop of a screen both leave it.
    Push('C')->Invoke("OnBackPressed");
    Push('D')->Invoke("OnBlackClicked");
    m_world.Step();
    EXPECT_EQ(StackNames(), "A");
    EXPECT_EQ(Canvas(), "A-");
}

TEST_F(ScreenStack, PushBehindDrawsTheNewScreenInThePreviousScreensPlace)
{
    // The panel takes child index 0 and A index 1. B, pushed behind, is inserted at 1 and moves A
    // to 2.
    Engine::GameObject::Create("Panel", &CanvasTransform(), Engine::GameObject::TransformKind::Rect);
    Push('A');
    const ScreenRef b = Push('B', true);
    EXPECT_EQ(b->Transform().GetSiblingIndex(), 1);
    EXPECT_EQ(Canvas(), "P+ B+ A-"); // B is drawn behind the switched-off A, still above the panel
    EXPECT_EQ(Stack().GetCurrentScreen(), b);
}

TEST_F(ScreenStack, ReplaceDestroysTheTopAndCanTakeItsPlace)
{
    Push('A');
    const ScreenRef b = Push('B');
    Push('C');
    // Passing true gives D the place of the replaced screen. A, B and C stand at 0, 1 and 2, so D
    // lands at 2 and the dying C moves to 3.
    const ScreenRef d = Stack().ReplaceScreen(Template('D'), true);
    EXPECT_EQ(d->Transform().GetSiblingIndex(), 2);
    EXPECT_EQ(CanvasTransform().ChildCount(), 4); // C, off and marked, goes at the end of the frame
    m_world.Step();
    EXPECT_EQ(StackNames(), "ABD");
    EXPECT_EQ(Canvas(), "A- B- D+"); // D took C's place, C is gone

    Stack().ReplaceScreen(Template('C'));
    m_world.Step();
    // Only the top is replaced: D goes, while B below it stays alive and switched off.
    EXPECT_TRUE(b);
    EXPECT_EQ(StackNames(), "ABC");
    EXPECT_EQ(Canvas(), "A- B- C+");
}

TEST_F(ScreenStack, ReplaceAtStackLevelCutsTheStackDownThenPushes)
{
    const ScreenRef a = Push('A');
    const ScreenRef b = Push('B');
    const ScreenRef c = Push('C');
    // The level is the number of screens to keep: 1 keeps A, cuts B and C, and D then makes the
    // count 2.
    const ScreenRef d = Stack().ReplaceScreenAtStackLevel(Template('D'), 1);
    EXPECT_EQ(Stack().GetCurrentScreen(), d);
    EXPECT_EQ(Stack().GetScreenStackCount(), 2);
    m_world.Step();
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(Canvas(), "A- D+");

    // A level at or above the count cuts nothing: the old top stays, switched off.
    Stack().ReplaceScreenAtStackLevel(Template('B'), 5);
    // With two screens on the stack, level 5 removes none, so B becomes the third and D is merely
    // switched off.
    m_world.Step();
    EXPECT_EQ(Canvas(), "A- D- B+");

    // Here even the bottom screen goes, so A, which survived both calls above, is dead after the
    // step.
    Stack().ReplaceAllScreens(Template('C'));
    m_world.Step();
    EXPECT_FALSE(a);
    EXPECT_EQ(StackNames(), "C");
    EXPECT_EQ(Canvas(), "C+");
}

TEST_F(ScreenStack, OperationsOnAnEmptyStackFailAndTheReplaceFormsLeaveTheirInstanceOffTheStack)
{
    EXPECT_THROW(Stack().PopScreen(), Engine::InvalidOperationError);
    // The replace forms make their new instance before they fail on the empty stack. That is why
    // A, B and C are found switched on under the canvas below, although the stack count is still
    // 0.
    EXPECT_THROW(Stack().ReplaceScreen(Template('A')), Engine::InvalidOperationError);
    EXPECT_THROW(Stack().ReplaceScreenAtStackLevel(Template('B'), 0), Engine::InvalidOperationError);
    EXPECT_THROW(Stack().ReplaceAllScreens(Template('C')), Engine::InvalidOperationError);
    m_world.Step();
    EXPECT_EQ(Stack().GetScreenStackCount(), 0);
    EXPECT_EQ(Canvas(), "A+ B+ C+");
}

TEST_F(ScreenStack, APathWithoutATemplateFailsNamingThePath)
{
    for (const char* path : {"NONE", "Prefabs/Screens/NoSuchScreen"})
    {
        // A plain try block is used because the message has to be read: it must hold the path in
        // double quotes. An error of another type is not caught here and fails the test.
        try
        {
            Stack().PushScreen(std::string(path));
            ADD_FAILURE() << "pushing " << path << " did not fail";
        }
        catch (const Engine::NullReferenceError& error)
        {
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + path + "\""), std::string::npos)
                << error.what();
        }
    }
    // Unlike the failed replacements on an empty stack, a failed push by path leaves nothing under
    // the canvas.
    EXPECT_EQ(Stack().GetScreenStackCount(), 0);
    EXPECT_EQ(CanvasTransform().ChildCount(), 0);
}

TEST_F(ScreenStack, CanvasSizesComeFromTheRootCanvasAndItsScaler)
{
    // The default reference resolution has the test screen's aspect, so the canvas matches it.
    EXPECT_EQ(Stack().GetCanvas(), m_canvas);
    EXPECT_EQ(Stack().GetCanvasRefResolution(), Engine::Vec2(1242.0f, 2208.0f));
    const Engine::Vec2 size = Stack().GetCanvasResolution();
    // The size is computed by scaling, so it is allowed half a unit of rounding, while the
    // reference resolution above is a plain setting and is compared exactly.
    EXPECT_NEAR(size.x, 1242.0f, 0.5f);
    EXPECT_NEAR(size.y, 2208.0f, 0.5f);

    // Clearing the root canvas is accepted; the errors come only from the later calls that need
    // it.
    Stack().SetRootCanvas(nullptr);
    EXPECT_THROW(Stack().GetCanvasRefResolution(), Engine::NullReferenceError);
    EXPECT_THROW(Push('A'), Engine::NullReferenceError);
}

namespace
{
// A screen whose Awake would count: a prewarm must not wake it.
class CountingScreen : public Screen
{
    ENGINE_TYPE(CountingScreen, PXUserInterface::Screen)

public:
    // Shared by all instances, since the test never holds the prewarmed copy itself. It keeps its
    // value between tests, so a test sets it to 0 before counting.
    static inline int awakes = 0;

protected:
    void Awake() override { ++awakes; }
};
} // namespace

TEST(ScreenPrewarm, TheFirstPushFindsItsGlyphsRasterisedAndThePrewarmLeavesNothingBehind)
{
    PXCore::RegisterFrameworkTypes();
    // The prefab below names this type as text, so it has to be registered before the prefab is
    // loaded.
    Engine::RegisterType<CountingScreen>();
    CountingScreen::awakes = 0;
    // Declared before the world, so the folder and its prefab exist when the world is given the
    // path and are removed only after the world is gone.
    AssetTestKit::AssetFolder assets;
    // With best fit on, the text's size is chosen between 20 and 97 to suit its box, so the
    // prewarm has to arrive at the same size as the later push, or the push would need new glyphs.
    assets.Resource("Screens/Result.prefab.json", R"({
        "name": "Result", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "CountingScreen"}],
        "children": [{"name": "Title", "rectTransform": {"sizeDelta": [700, 300]},
                      "components": [{"type": "Engine::Text", "m_text": "WELL DONE", "m_fontSize": 97,
                                      "m_bestFit": true, "m_minSize": 20, "m_maxSize": 97}]}]})");
    // 720 by 1280 has the same aspect as the default reference of 1242 by 2208, 0.5625 in both
    // cases.
    Engine::Testing::World world(1.0 / 60.0, {720.0f, 1280.0f}, assets.Path());
    Engine::GameObject& canvasObject =
        Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
    canvasObject.AddComponent<Engine::CanvasScaler>();
    Engine::Canvas& canvas = canvasObject.AddComponent<Engine::Canvas>();
    Engine::Ref<ScreenManager> stack = ScreenManager::Instance();
    stack->SetRootCanvas(&canvas);
    world.Step();

    stack->PrewarmScreen("Screens/Result");
    // Prewarming is spread over frames as load work. The limit of 200 stops a stuck prewarm from
    // hanging the test, and the HasLoadWork check below then fails.
    for (int frame = 0; frame < 200 && Engine::SceneManager::HasLoadWork(); ++frame)
        world.Step();
    world.Step(); // the prewarmed copy's destruction
    EXPECT_FALSE(Engine::SceneManager::HasLoadWork());
    EXPECT_EQ(canvas.Transform().ChildCount(), 0) << "the prewarmed copy is gone";
    EXPECT_EQ(CountingScreen::awakes, 0) << "the copy never woke";
    // Asking again for a path already done queues no work, so callers may repeat the request.
    stack->PrewarmScreen("Screens/Result");
    EXPECT_FALSE(Engine::SceneManager::HasLoadWork()) << "a path is prewarmed once";

    // Taken after the prewarm and before the push: any glyph added to the atlas by the pushed
    // screen would change the version and fail the comparison.
    const uint32_t atlas = Engine::Font::Default().Atlas().Version();
    stack->PushScreen("Screens/Result");
    world.Step();
    EXPECT_EQ(CountingScreen::awakes, 1);
    EXPECT_EQ(Engine::Font::Default().Atlas().Version(), atlas) << "the pushed screen rasterised nothing";
    // A missing template fails in the call itself, not in a later frame when the load work runs.
    EXPECT_THROW(stack->PrewarmScreen("Screens/Missing"), Engine::NullReferenceError);
}
