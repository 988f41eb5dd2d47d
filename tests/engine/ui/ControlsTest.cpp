/*
 * Drives a scroll view, a scrollbar and an input field with simulated pointer, wheel and text
 * input, and checks the state they end up in. Each of the two fixtures builds its control around
 * the screen centre, so a press at CENTRE lands on it, and runs a frame before the test body
 * starts. Input is handled as the world steps, so the order matters: press, moves past the drag
 * threshold, release, then frames in which the control settles.
 */
#include "UITestKit.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Engine::InputField;
using Engine::RectTransform;
using Engine::Vec2;

constexpr Vec2 CENTRE{621.0f, 1104.0f};

// A 400 x 600 view onto content 1800 tall, which leaves 1800 - 600 = 1200 units of travel. The
// content hangs by its top edge, so its anchored y is the distance scrolled: 0 at the top, 1200 at
// the end.
class ScrollView : public UITestKit::UIWorld
{
protected:
    ScrollView()
    {
        RectTransform& view = Rect("Scroll", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400.0f, 600.0f});
        // Fully transparent, yet it is the graphic that presses and the wheel hit, because the
        // content draws nothing itself.
        view.GameObject().AddComponent<Engine::Image>().SetColor({1, 1, 1, 0});
        view.GameObject().AddComponent<Engine::RectMask2D>();
        // Content as tall as three views, hanging from the top.
        content =
            &Rect("Content", &view, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1800.0f}, {0.0f, 0.0f}, {0.5f, 1.0f});
        scroll = &view.GameObject().AddComponent<Engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        Step();
    }

    // Splits the way into equal moves that end exactly at from + by: (0, -200) in 10 steps is 20
    // units a move. steps must be positive, or no move is sent before the release.
    void Drag(Vec2 from, Vec2 by, int steps)
    {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(from + by);
    }

    RectTransform* content = nullptr;
    Engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollView, ADragScrollsTheContent)
{
    // With inertia the content would coast on after the release and no longer match the finger's
    // path.
    scroll->SetInertia(false);
    Press(CENTRE);
    Move(CENTRE + Vec2(0.0f, 20.0f)); // past the drag threshold: the drag begins here
    // Measured after the threshold move, so that move's own effect stays out of the sum; the ten
    // that follow add 10 * 30 = 300.
    const float start = content->AnchoredPosition().y;
    for (int i = 1; i <= 10; ++i)
        Move(CENTRE + Vec2(0.0f, 20.0f + 30.0f * static_cast<float>(i)));
    Release(CENTRE + Vec2(0.0f, 320.0f));
    EXPECT_NEAR(content->AnchoredPosition().y, start + 300.0f, 0.01f) << "the content follows the finger";
    // The normalised position runs from 1 at the top to 0 at the end: with start at 0, 300 of 1200
    // scrolled reads 0.75.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - (start + 300.0f) / 1200.0f, 1e-3f);
    Step(30);
    EXPECT_NEAR(content->AnchoredPosition().y, start + 300.0f, 0.01f) << "inside its range it stays";
}

TEST_F(ScrollView, PastTheEndItStretchesLessAndSpringsBack)
{
    scroll->SetInertia(false);
    Drag(CENTRE, {0.0f, -200.0f}, 10);
    const float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f) << "pulled down past the top";
    EXPECT_GT(pulled, -200.0f) << "less than the finger moved";
    Step(1);
    EXPECT_GT(content->AnchoredPosition().y, pulled) << "on its way back";
    Step(60);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f) << "back at the top";
    // Compared with exactly zero: the spring has to stop, not just creep closer.
    EXPECT_EQ(scroll->Velocity(), Vec2(0.0f));

    scroll->SetMovementType(Engine::ScrollRect::MovementType::Clamped);
    Drag(CENTRE, {0.0f, -200.0f}, 10);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f) << "clamped never leaves its range";
}

TEST_F(ScrollView, InertiaCarriesOnAfterAFling)
{
    // Four moves of 50 units leave the content with speed at release. Inertia is on by default, so
    // it is not set here.
    Drag(CENTRE, {0.0f, 200.0f}, 4);
    const float released = content->AnchoredPosition().y;
    Step(5);
    EXPECT_GT(content->AnchoredPosition().y, released + 10.0f) << "it coasts on";
    Step(300);
    EXPECT_EQ(scroll->Velocity(), Vec2(0.0f)) << "and comes to rest";
}

TEST_F(ScrollView, TheWheelMovesBySensitivityAndScrollbarsFollow)
{
    scroll->SetMovementType(Engine::ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(20.0f);
    // The wheel goes to what lies under the pointer, so the pointer is placed over the view first.
    Engine::Input::State().MovePointer(CENTRE, 0);
    Engine::Input::State().Scroll({0.0f, -3.0f});
    Step(2);
    // A wheel turn down is negative while the content's y grows towards the end, so -3 at 20 units
    // gives +60.
    EXPECT_NEAR(content->AnchoredPosition().y, 60.0f, 1e-3f) << "three steps down, 20 units each";

    // Half the view's width plus half the bar's, 200 + 10 = 210, puts the bar flush beside the
    // view.
    RectTransform& bar = Rect("Bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {20.0f, 600.0f}, {210.0f, 0.0f});
    RectTransform& handle = Rect("Handle", &bar);
    handle.Stretch();
    auto& scrollbar = bar.GameObject().AddComponent<Engine::Scrollbar>();
    // Bottom to top makes value 1 the top, in line with the normalised position: 60 of 1200
    // scrolled reads 0.95.
    scrollbar.SetDirection(Engine::Scrollbar::Direction::BottomToTop);
    scrollbar.SetHandleRect(&handle);
    scroll->SetVerticalScrollbar(&scrollbar);
    Step(2);
    EXPECT_NEAR(scrollbar.Size(), 1.0f / 3.0f, 1e-3f) << "the view is a third of the content";
    EXPECT_NEAR(scrollbar.Value(), 1.0f - 60.0f / 1200.0f, 1e-3f);
    scrollbar.SetValue(0.0f);
    Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 1200.0f, 0.01f) << "the bar at the bottom shows the end";
}

// An input field with separate text and placeholder labels, which records the values its two
// events deliver in order of arrival.
class TextBox : public UITestKit::UIWorld
{
protected:
    TextBox()
    {
        RectTransform& rect = Rect("Field", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400.0f, 80.0f});
        rect.GameObject().AddComponent<Engine::Image>();
        RectTransform& label = Rect("Text", &rect);
        label.Stretch();
        text = &label.GameObject().AddComponent<Engine::Text>();
        RectTransform& hint = Rect("Placeholder", &rect);
        hint.Stretch();
        placeholder = &hint.GameObject().AddComponent<Engine::Text>();
        placeholder->SetText("Enter a number");
        field = &rect.GameObject().AddComponent<InputField>();
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        // The fixture's address is the key the listener is stored under, and the destructor
        // removes it by that key.
        field->OnEndEdit().Add({this, [this](const std::string& value) { endEdits.push_back(value); }});
        field->OnValueChanged().Add({this, [this](const std::string& value) { changes.push_back(value); }});
        Step();
    }

    // The listeners write into members of this fixture, which are gone by the time the world's
    // teardown deselects the field and sends its last end edit.
    ~TextBox() override
    {
        using Listener = Engine::Delegate<void(const std::string&)>;
        field->OnEndEdit().Remove(Listener::Key(this));
        field->OnValueChanged().Remove(Listener::Key(this));
    }

    // Hands over the whole string within one frame. Control characters act as keys: a newline ends
    // the edit, \b deletes backwards and \x1b cancels.
    void Type(const std::string& typed)
    {
        Engine::Input::State().AddText(typed);
        Step();
    }

    InputField* field = nullptr;
    Engine::Text* text = nullptr;
    Engine::Text* placeholder = nullptr;
    std::vector<std::string> endEdits, changes;
};

TEST_F(TextBox, AnIntegerFieldRefusesLettersAndEndsTheEditOnce)
{
    field->SetContentType(InputField::ContentType::IntegerNumber);
    Tap(CENTRE);
    ASSERT_TRUE(field->IsFocused());
    Type("12a3-4b");
    // Characters are judged one by one: the letters and the minus after 123 are dropped, the
    // digits around them kept.
    EXPECT_EQ(field->GetText(), "1234");
    EXPECT_EQ(text->GetText(), "1234");
    EXPECT_FALSE(placeholder->Enabled()) << "the placeholder shows only while empty";
    field->SetCaretPosition(0);
    Type("-");
    EXPECT_EQ(field->GetText(), "-1234") << "a minus only at the start";
    field->SetCaretPosition(0);
    Type("5");
    EXPECT_EQ(field->GetText(), "-1234") << "nothing before the minus";
    Type("\n");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(endEdits, std::vector<std::string>{"-1234"});
    Tap(CENTRE + Vec2(0.0f, 400.0f)); // a press elsewhere deselects: no second end-edit
    EXPECT_EQ(endEdits.size(), 1u);
    EXPECT_EQ(Engine::EventSystem::Current()->CurrentSelectedGameObject(), nullptr);
}

TEST_F(TextBox, FocusLeavingEndsTheEdit)
{
    Tap(CENTRE);
    Type("hello");
    // The field reaches 40 units above the centre, so a tap 400 away misses it.
    Tap(CENTRE + Vec2(0.0f, 400.0f));
    EXPECT_EQ(endEdits, std::vector<std::string>{"hello"});
    EXPECT_EQ(changes.back(), "hello");
}

TEST_F(TextBox, TypingReplacesTheSelectionAndKeepsTheLimit)
{
    field->SetText("old");
    field->SetCharacterLimit(5);
    Tap(CENTRE);
    EXPECT_EQ(field->SelectionAnchorPosition(), 0) << "focus selects all";
    EXPECT_EQ(field->CaretPosition(), 3);
    // The selected "old" is removed first, which frees its room under the limit; "new text" is
    // then cut to five characters. The two backspaces below take away the t and the space.
    Type("new text");
    EXPECT_EQ(field->GetText(), "new t");
    Type("\b\b");
    EXPECT_EQ(field->GetText(), "new");
    Type("\x1b");
    EXPECT_EQ(field->GetText(), "old") << "escape restores the text the edit began with";
    EXPECT_EQ(endEdits, std::vector<std::string>{"old"});
}

TEST_F(TextBox, DecimalFieldsTakeOnePoint)
{
    field->SetContentType(InputField::ContentType::DecimalNumber);
    Tap(CENTRE);
    // The second point is refused, but the digit after it still goes in.
    Type("3.1.4x");
    EXPECT_EQ(field->GetText(), "3.14");
    field->SetText("9z.5.");
    EXPECT_EQ(field->GetText(), "9.5") << "set text goes through the same filter";
}

TEST_F(TextBox, TheCaretDrawsWhileFocused)
{
    Tap(CENTRE);
    Type("42");
    // The text stays "42" when the edit ends, so the drop in vertices comes from the caret.
    const size_t focusedVertices = UI().CanvasMeshes()[0]->vertices.size();
    Type("\n");
    Step();
    EXPECT_LT(UI().CanvasMeshes()[0]->vertices.size(), focusedVertices) << "no caret once the edit ends";
}
} // namespace
