#include "gameplay/motion/TextWriter.h"

#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "audio/SoundListPlayback.h"
#include "core/AudioAccess.h"
#include "core/Umbrella.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace PXGameplay
{
namespace
{
// Bytes of the UTF-8 sequence a lead byte starts; a stray continuation byte counts as one.
size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}
} // namespace

void TextWriter::Awake()
{
    if (!m_textComp)
        m_textComp = GetComponent<Engine::Text>();
    if (Engine::Text* label = m_textComp.Get())
        label->SetText("");
}

void TextWriter::SetText(std::string text, Callback callback)
{
    StopAllCoroutines();
    Label().SetText("");
    m_message = std::move(text);
    StartCoroutine(TypeText(std::move(callback)));
}

void TextWriter::FinishMessage()
{
    StopAllCoroutines();
    Label().SetText(m_message);
}

void TextWriter::ClearMessage()
{
    Label().SetText("");
}

Engine::Text& TextWriter::Label() const
{
    Engine::Text* label = m_textComp.Get();
    if (!label)
        throw Engine::NullReferenceError("TextWriter on \"" + GameObject().Name() +
                                         "\" has no text to type into; nothing is shown");
    return *label;
}

void TextWriter::Append(std::string_view piece) const
{
    Engine::Text& label = Label();
    std::string text = label.GetText();
    text += piece;
    label.SetText(std::move(text));
}

void TextWriter::PlayTalkSound()
{
    PXAudio::PlaySoundListSFX(&PXAudio::AudioSoundList::Talk);
}

Engine::Routine TextWriter::TypeText(Callback callback)
{
    // The message is read afresh each step: SetText replaces it only after stopping this routine.
    size_t i = 0;
    while (i < m_message.size())
    {
        const std::string& message = m_message;
        const size_t length = message.size();
        size_t next = i + std::min(SequenceLength(static_cast<unsigned char>(message[i])), length - i);
        if (message[i] == '<' && Label().SupportRichText() && i + 2 < length && message[i + 2] == '>')
        {
            // A one-letter tag: look for its closing tag and show the whole run at once. The tag letter
            // is only read when it exists, so a message ending in "<" just types the "<".
            const char tag = message[i + 1];
            for (size_t k = i + 2; k + 3 < length; ++k)
                if (message[k] == '<' && message[k + 1] == '/' && message[k + 2] == tag)
                {
                    next = k + 4; // through the character after the closing tag letter
                    break;
                }
        }
        Append(std::string_view(message).substr(i, next - i));
        i = next;

        if (m_sound)
            PlayTalkSound();
        m_sound = !m_sound;
        co_await Engine::WaitForSeconds{m_letterPause};
    }
    if (callback)
        callback();
}
} // namespace PXGameplay
