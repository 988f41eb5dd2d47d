/*
 * Types messages into a label and checks the text after each step, the talking sounds and the
 * finish callback. SetText shows the first step at once, each later frame adds one, and the
 * callback comes a frame after the last step. So the list from TypeAll has one entry per typed
 * step, and its length can be checked as the number of steps.
 */
#include "gameplay/motion/TextWriter.h"

#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Notes the label's text at every talking sound instead of playing it.
class ListeningWriter : public PXGameplay::TextWriter
{
public:
    std::vector<std::string> soundsAt;

protected:
    // Runs when the step's text is already in the label: at step 2 of abcde it notes ab.
    void PlayTalkSound() override { soundsAt.push_back(GetComponent<Engine::Text>()->GetText()); }
};

// A label with a writer on it, in frames longer than the writer's pause: one typed step per frame.
struct WriterWorld
{
    // The order of the members matters: the object is created in the world, and label and writer
    // are added to the object.
    Engine::Testing::World world{0.02};
    Engine::GameObject& object =
        Engine::GameObject::Create("label", nullptr, Engine::GameObject::TransformKind::Rect);
    Engine::Text& label = object.AddComponent<Engine::Text>();
    ListeningWriter& writer = object.AddComponent<ListeningWriter>();
    int finished = 0;

    PXGameplay::TextWriter::Callback OnFinished()
    {
        return [this] { ++finished; };
    }
    // The label after each frame until the callback came (or a limit).
    std::vector<std::string> TypeAll(int limit = 40)
    {
        // The first entry is what SetText typed before any frame. Without a callback finished
        // stays 0, so the loop runs to the limit and repeats the last text.
        std::vector<std::string> shown = {label.GetText()};
        for (int i = 0; i < limit && finished == 0; ++i)
        {
            world.Step();
            if (finished == 0)
                shown.push_back(label.GetText());
        }
        return shown;
    }
};
} // namespace

TEST(TextWriter, OneLetterTagRunsAppearInOneStepWithRichText)
{
    {
        WriterWorld w;
        w.label.SetText("left over");
        // Three steps: the letter a, the whole tagged run, the letter d. The first entry being a
        // alone shows that the old text was replaced.
        w.writer.SetText("a<b>bc</b>d", w.OnFinished());
        EXPECT_EQ(w.TypeAll(), (std::vector<std::string>{"a", "a<b>bc</b>", "a<b>bc</b>d"}));
        EXPECT_EQ(w.finished, 1);
    }
    WriterWorld plain;
    plain.label.SetSupportRichText(false);
    plain.writer.SetText("a<b>bc</b>d", plain.OnFinished());
    const std::vector<std::string> shown = plain.TypeAll();
    // Without rich text the tags are ordinary characters, and the message has 11 of them.
    ASSERT_EQ(shown.size(), 11u);
    EXPECT_EQ(shown[1], "a<");
    EXPECT_EQ(shown.back(), "a<b>bc</b>d");
    EXPECT_EQ(plain.finished, 1);
}

TEST(TextWriter, UnclosedTagsAndATrailingOpenerAreTypedAsTheyAre)
{
    struct Case
    {
        const char* message;
        size_t steps;
    };
    // Without a matching closing tag each character is a step of its own, even when an i tag is
    // followed by a closing b tag. The last message has 6 bytes but 5 steps, since the two bytes
    // of its accented letter must appear together.
    for (const Case& c : {Case{"<b>abc", 6}, Case{"ab<", 3}, Case{"<", 1}, Case{"x<b", 3},
                          Case{"<i>a</b>", 8}, Case{"h\xC3\xA9llo", 5}})
    {
        WriterWorld w;
        w.writer.SetText(c.message, w.OnFinished());
        const std::vector<std::string> shown = w.TypeAll();
        EXPECT_EQ(w.finished, 1) << c.message;
        EXPECT_EQ(shown.size(), c.steps) << c.message;
        EXPECT_EQ(shown.back(), c.message);
    }
}

TEST(TextWriter, TheTalkingSoundPlaysOnEveryOtherStepAcrossMessages)
{
    WriterWorld w;
    w.writer.SetText("abcde");
    w.TypeAll(8);
    // m_sound starts off: steps 2 and 4.
    EXPECT_EQ(w.writer.soundsAt, (std::vector<std::string>{"ab", "abcd"}));
    w.writer.soundsAt.clear();
    w.writer.SetText("xy"); // five steps so far: the next step has the sound
    w.TypeAll(4);
    EXPECT_EQ(w.writer.soundsAt, (std::vector<std::string>{"x"}));
}

TEST(TextWriter, FinishShowsEverythingWithoutTheCallbackAndAnEmptyMessageFinishesAtOnce)
{
    WriterWorld w;
    w.writer.SetText("hello there", w.OnFinished());
    w.world.Step(2);
    w.writer.FinishMessage();
    EXPECT_EQ(w.label.GetText(), "hello there");
    // Three of the 11 letters were typed before the finish, so 20 frames would be enough for a
    // callback that was merely late.
    w.world.Step(20);
    EXPECT_EQ(w.finished, 0);
    EXPECT_EQ(w.label.GetText(), "hello there");

    w.writer.SetText("", w.OnFinished());
    // No frame has passed since SetText, so the callback ran inside that call.
    EXPECT_EQ(w.finished, 1);

    // A new message stops the old typing: its callback never comes.
    int first = 0;
    w.writer.SetText("abc", [&] { ++first; });
    w.writer.SetText("z", w.OnFinished());
    w.world.Step(10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(w.finished, 2);
    EXPECT_EQ(w.label.GetText(), "z");
}

TEST(TextWriter, ClearEmptiesTheLabelWhileTypingGoesOn)
{
    WriterWorld w;
    w.writer.SetText("abcd", w.OnFinished());
    w.world.Step();
    w.writer.ClearMessage();
    EXPECT_EQ(w.label.GetText(), "");
    w.world.Step(4);
    // The letters a and b were typed before the clearing. The writer adds to what the label holds
    // instead of rewriting the message so far, so only c and d are seen.
    EXPECT_EQ(w.label.GetText(), "cd");
    EXPECT_EQ(w.finished, 1);
}
