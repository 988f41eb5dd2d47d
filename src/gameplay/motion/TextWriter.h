#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace Engine
{
class Text;
}

namespace PXGameplay
{
// Types a message into a UI text one character per pause, with a talking sound on every other step.
// With rich text on, a run in a one-letter tag ("<b>...</b>", "<i>...</i>") appears in one step with
// its tags; longer tags are typed character by character. Characters are UTF-8 code points.
class TextWriter : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::TextWriter, Engine::Behaviour)

public:
    using Callback = std::function<void()>;

    // Stops the typing under way (its callback is not called), empties the label and types text;
    // callback runs once the whole text is shown.
    void SetText(std::string text, Callback callback = {});
    // Stops the typing and shows the whole message at once, without the callback.
    void FinishMessage();
    // Empties the label; typing under way goes on appending.
    void ClearMessage();

    const std::string& Message() const { return m_message; }
    float LetterPause() const { return m_letterPause; }
    void SetLetterPause(float seconds) { m_letterPause = seconds; }
    bool Sound() const { return m_sound; }
    void SetSound(bool sound) { m_sound = sound; }

protected:
    void Awake() override;
    // The talking sound of a typed step: the sound list's Talk clip on the effects channel. A run
    // without the audio service (or its sound list) types silently.
    virtual void PlayTalkSound();

private:
    Engine::Routine TypeText(Callback callback);
    Engine::Text& Label() const;
    void Append(std::string_view piece) const;

    float m_letterPause = 0.015f; // designer-set: seconds of scaled time after each step
    std::string m_message;
    Engine::Ref<Engine::Text> m_textComp; // designer-set; the text on this object when not set
    bool m_sound = false;                 // designer-set: flips after every step, so it alternates
    ENGINE_FIELDS(m_letterPause, m_textComp, m_sound)
};
} // namespace PXGameplay
