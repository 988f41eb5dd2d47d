/*
 * Loads UI from files written to an asset folder and checks that what was described there comes to
 * life. The fixture registers the types, then writes a rounded sprite, a small picture and a menu
 * prefab; the tests load these through Resources. One test copies the menu under a canvas and
 * clicks its button, which calls a method found by name. The others look at the pixel order of a
 * loaded picture and at the error for a sprite file that cannot be read.
 */
#include "UITestKit.h"

#include "engine/assets/AssetTestKit.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

namespace UITest
{
// Stands in for a game screen: a behaviour with a method a button calls by name.
class Screen : public Engine::Behaviour
{
    // Gives the type the name under which the prefab file asks for this component.
    ENGINE_TYPE(UITest::Screen, Engine::Behaviour)

public:
    void StartGame() { ++started; }
    // A count instead of a flag, so that a click handled twice would show.
    int started = 0;

    // Lists the method so that a button's file entry can find it by the string "StartGame".
    ENGINE_METHODS(StartGame)
};
} // namespace UITest

namespace
{
using Engine::Vec2;

class Templates : public ::testing::Test
{
protected:
    // The world already exists when this body runs, and the files are written into the folder it
    // was given. Types and files have to be in place before a test makes its first load.
    Templates()
    {
        Engine::RegisterEngineTypes();
        Engine::RegisterType<UITest::Screen>();
        assets.Resource("UI/Round.sprite.json",
                        R"({"shape": "roundedRect", "size": [32, 32], "radius": 12})");
        // A 2 x 2 picture: red, green on the top row; blue, white below.
        const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        // Four channels of one byte each; a row of two pixels is therefore 8 bytes, the last
        // argument.
        stbi_write_png((assets.Path() / "Resources/UI/Dots.png").string().c_str(), 2, 2, 4, pixels, 8);
        // The button's target names the menu root and the component on it. The label covers the
        // whole button but takes no raycasts, so a press reaches the button. Dots sits 400 above
        // the centre, clear of the button, which extends 100 up.
        assets.Resource("Prefabs/Menu.prefab.json", R"({
            "name": "Menu",
            "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "UITest::Screen"}],
            "children": [
                {"name": "Start", "rectTransform": {"sizeDelta": [400, 200]},
                 "components": [
                    {"type": "Engine::Image", "m_sprite": {"asset": "UI/Round"}, "m_type": "Sliced"},
                    {"type": "Engine::Button",
                     "m_onClick": [{"target": {"ref": "Menu:UITest::Screen"}, "method": "StartGame"}]}],
                 "children": [
                    {"name": "Label", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     "components": [{"type": "Engine::Text", "m_text": "PLAY", "m_fontSize": 80,
                                     "m_fontStyle": "Bold", "m_alignment": "MiddleCenter", "m_raycastTarget": false}]}]},
                {"name": "Dots", "rectTransform": {"sizeDelta": [20, 20], "anchoredPosition": [0, 400]},
                 "components": [{"type": "Engine::Image", "m_sprite": {"asset": "UI/Dots"}}]}
            ]
        })");
    }

    // Declared before the world because members are built in this order and the world takes the
    // folder's path.
    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {1242.0f, 2208.0f}, assets.Path()};
};

TEST_F(Templates, AButtonFromAFileCallsTheMethodItNames)
{
    Engine::GameObject& canvas =
        Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
    canvas.AddComponent<Engine::CanvasScaler>();
    canvas.AddComponent<Engine::Canvas>();
    auto menuTemplate = Engine::Resources::Load<Engine::GameObject>("Prefabs/Menu");
    ASSERT_TRUE(menuTemplate);
    Engine::GameObject& menu = Engine::Instantiate(*menuTemplate, &canvas.Transform(), false);
    // Taken from the copy, not from the template. The count below can rise only if the button's
    // target was pointed at the component inside the same copy.
    auto* screen = menu.GetComponent<UITest::Screen>();
    ASSERT_NE(screen, nullptr);
    world.Step(2);

    // The middle of the screen, where the 400 x 200 button is centred. Press and release come in
    // separate frames at the same point, which makes one click.
    Engine::Input::State().PressButton(0, {621.0f, 1104.0f});
    world.Step();
    Engine::Input::State().ReleaseButton(0, {621.0f, 1104.0f});
    world.Step();
    EXPECT_EQ(screen->started, 1);

    auto* image = menu.Transform().Find("Start")->GameObject().GetComponent<Engine::Image>();
    ASSERT_NE(image->GetSprite(), nullptr);
    // The sprite file gives a radius of 12 and no border; the border for slicing follows from the
    // radius on all four sides.
    EXPECT_EQ(image->GetSprite()->Border(), Engine::Vec4(12.0f));
    auto* label = menu.Transform().Find("Start/Label")->GameObject().GetComponent<Engine::Text>();
    EXPECT_EQ(label->GetText(), "PLAY");
    EXPECT_EQ(label->GetFontStyle(), Engine::FontStyle::Bold);
}

TEST_F(Templates, PngSpritesKeepTheirPixelsBottomRowFirst)
{
    auto sprite = Engine::Resources::Load<Engine::Sprite>("UI/Dots");
    ASSERT_TRUE(sprite);
    const Engine::Texture2D* texture = sprite->Texture();
    ASSERT_EQ(texture->Width(), 2);
    EXPECT_EQ(sprite->TextureRect(), (Engine::Rect{0, 0, 2, 2}));
    const auto& p = texture->Pixels();
    // Each pixel takes four bytes, so index 2 is the blue channel of the first pixel. The second
    // row begins at 2 * 4 = 8, and index 8 is its first red channel.
    EXPECT_EQ(p[2], 255) << "bottom-left is the file's lower-left pixel: blue";
    EXPECT_EQ(p[8], 255) << "top-left is red";
    // A file that does not exist gives an empty result, whereas one with bad content throws.
    EXPECT_FALSE(Engine::Resources::Load<Engine::Sprite>("UI/Missing"));
}

TEST_F(Templates, ABrokenSpriteFileNamesItself)
{
    assets.Resource("UI/Bad.sprite.json", R"({"shape": "star"})");
    try
    {
        Engine::Resources::Load<Engine::Sprite>("UI/Bad");
        // Reached only if the load returns, so a silent failure to load is reported too.
        FAIL() << "a broken sprite file should throw";
    }
    catch (const Engine::AssetError& e)
    {
        // The message has to carry both the file's path and the value that was refused, so that
        // the mistake can be found from the message alone.
        EXPECT_NE(std::string(e.what()).find("UI/Bad.sprite.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("star"), std::string::npos) << e.what();
    }
}
} // namespace
