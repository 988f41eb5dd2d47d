/*
 * Edits a text value from typed characters and taps, and draws its caret and selection. m_text
 * holds UTF-8, while m_caret and m_anchor count code points, so edits decode the text, change it
 * and encode it again. Edits end in Apply, which filters the result, clamps both positions,
 * refreshes the label and tells listeners. The selection is the span between anchor and caret, and
 * is empty when they are equal. Focus starts in ActivateInputField and ends in
 * DeactivateInputField, which sends the end-edit events. The caret is a child graphic whose mesh
 * Internal_PopulateCaret fills from the text's generated lines.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// Walks the text by lead byte, which gives the length of the sequence. A sequence cut off by the
// end of the text, or a stray continuation byte, becomes U+FFFD and advances by one byte, so the
// loop always moves on.
std::u32string Decode(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (i + static_cast<size_t>(length) > text.size())
            length = 1;
        // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(static_cast<char32_t>(length == 1 && c >= 0x80 ? 0xFFFD : cp));
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string Encode(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text)
        AppendUtf8(static_cast<uint32_t>(c), out);
    return out;
}

bool IsDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}
// Besides ASCII letters, everything from U+00C0 up passes, so accented and non-Latin names can be
// typed without a table.
bool IsLetter(uint32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
}
} // namespace

void InputField::Awake()
{
    // With rich text on, typed tags would be read as markup instead of shown.
    if (Text* text = m_textComponent.Get())
        text->SetSupportRichText(false);
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    EnsureCaret();
    UpdateLabel();
}

// Makes sure the caret graphic sits under the current text component. It does nothing while the
// field is inactive, as OnEnable calls it again.
void InputField::EnsureCaret()
{
    Text* text = m_textComponent.Get();
    if (!IsActiveAndEnabled())
        return;
    // A caret left under a previous text component would be placed by the wrong rectangle, so it
    // is removed and a new one is found or made.
    if (Graphic* old = m_caretGraphic.Get();
        old && (!text || old->Transform().Parent() != &text->Transform()))
    {
        Object::Destroy(&old->GameObject());
        m_caretGraphic = {};
    }
    if (text && !m_caretGraphic)
    {
        // The caret lives on a child of the text, covering the same rectangle.
        for (int32_t i = 0; i < text->Transform().ChildCount() && !m_caretGraphic; ++i)
            if (auto* caret = text->Transform().GetChild(i).GameObject().GetComponent<InputFieldCaret>())
                m_caretGraphic = Ref<Graphic>(caret);
        if (!m_caretGraphic)
        {
            Engine::GameObject& object =
                Engine::GameObject::Create(GameObject().Name() + " Input Caret", &text->Transform(),
                                           Engine::GameObject::TransformKind::Rect);
            auto& rect = static_cast<RectTransform&>(object.Transform());
            rect.Stretch();
            // With the same rectangle and pivot, the text's local coordinates are also the
            // caret's, so character positions go into the caret mesh unconverted.
            rect.SetPivot(text->GetRectTransform().Pivot());
            auto& caret = object.AddComponent<InputFieldCaret>();
            // The caret covers the whole text and would otherwise be hit by touches itself.
            caret.SetRaycastTarget(false);
            m_caretGraphic = Ref<Graphic>(&caret);
        }
    }
    // Done on each call, so a caret found among the children also draws for this field.
    if (auto* caret = dynamic_cast<InputFieldCaret*>(m_caretGraphic.Get()))
        caret->SetField(this);
}

void InputField::OnDisable()
{
    // Ends the edit first, so the end-edit events go out before the base class handles the
    // disable.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::SetTextComponent(Text* text)
{
    m_textComponent = Ref<Text>(text);
    if (text)
        text->SetSupportRichText(false);
    EnsureCaret();
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    m_placeholder = Ref<Graphic>(placeholder);
    UpdateLabel();
}

void InputField::SetCharacterLimit(int32_t limit)
{
    // 0 means no limit, and negative values are stored as 0. Apply then shortens text that is
    // already too long: a limit of 3 turns "hello" into "hel" and notifies.
    m_characterLimit = std::max(0, limit);
    Apply(m_text, true);
}

void InputField::SetContentType(ContentType type)
{
    m_contentType = type;
    // Runs the existing text through the new filter: switching to Pin turns "a1b2" into "12".
    Apply(m_text, true);
}

void InputField::SetSelectionColor(const Color& color)
{
    m_selectionColor = color;
    MarkCaretDirty();
}

void InputField::SetCaretColor(const Color& color)
{
    m_caretColor = color;
    MarkCaretDirty();
}

void InputField::SetCaretWidth(int32_t width)
{
    m_caretWidth = std::max(1, width);
    MarkCaretDirty();
}

void InputField::SetText(std::string text)
{
    Apply(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text)
{
    Apply(std::move(text), false);
}

int32_t InputField::CharacterCount() const
{
    return static_cast<int32_t>(Decode(m_text).size());
}

void InputField::Apply(std::string text, bool notify)
{
    // The same filter as typing, character by character, then the limit.
    std::u32string in = Decode(text);
    std::string accepted;
    std::u32string out;
    for (char32_t c : in)
    {
        // Counts accepted characters only, so refused ones use up none of the limit: "a1b2c3" as
        // Pin with a limit of 3 gives "123".
        if (m_characterLimit > 0 && static_cast<int32_t>(out.size()) >= m_characterLimit)
            break;
        if (c == '\n' && !Multiline())
            continue;
        // Each character is judged against what was accepted before it. As a DecimalNumber "1.2.3"
        // becomes "1.23", since the second point finds one already there.
        const uint32_t valid = Validate(accepted, static_cast<int32_t>(out.size()), static_cast<uint32_t>(c));
        if (valid == 0)
            continue;
        out.push_back(static_cast<char32_t>(valid));
        accepted = Encode(out);
    }
    const std::string result = Encode(out);
    const int32_t count = static_cast<int32_t>(out.size());
    // Shorter text must not leave the caret or anchor past its end, because later edits use them
    // as indexes.
    m_caret = std::min(m_caret, count);
    m_anchor = std::min(m_anchor, count);
    // The label is refreshed even when the text is the same, since a change of content type can
    // alter how it is shown. Listeners hear nothing.
    if (result == m_text)
    {
        UpdateLabel();
        return;
    }
    // The text and label are stored before the events, so listeners that read the field see the
    // new value.
    m_text = result;
    UpdateLabel();
    if (notify)
    {
        m_valueChanged.Send(m_text);
        m_onValueChanged.Invoke();
    }
}

// Returns the character to insert, or 0 to refuse it. `text` is the content without that
// character, and `position` is its index in code points.
uint32_t InputField::Validate(const std::string& text, int32_t position, uint32_t c) const
{
    switch (m_contentType)
    {
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber:
    {
        const bool startsWithMinus = !text.empty() && text.front() == '-';
        // Nothing goes in front of a leading minus.
        if (position == 0 && startsWithMinus)
            return 0;
        if (IsDigit(c))
            return c;
        if (c == '-' && position == 0)
            return c;
        if (c == '.' && m_contentType == ContentType::DecimalNumber && text.find('.') == std::string::npos)
            return c;
        return 0;
    }
    case ContentType::Pin:
        return IsDigit(c) ? c : 0;
    case ContentType::Alphanumeric:
        return IsDigit(c) || IsLetter(c) ? c : 0;
    case ContentType::Name:
        return IsLetter(c) || c == ' ' || c == '\'' || c == '-' ? c : 0;
    case ContentType::EmailAddress:
        // An address takes one '@'; a second is refused.
        if (IsDigit(c) || IsLetter(c) || c == '@' || c == '.' || c == '-' || c == '_' || c == '+')
            return c == '@' && text.find('@') != std::string::npos ? 0 : c;
        return 0;
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
    case ContentType::Custom:
        break;
    }
    return c;
}

void InputField::UpdateLabel()
{
    if (Text* text = m_textComponent.Get())
    {
        // A password shows one '*' per code point, not per byte, so character indexes in the label
        // match those in m_text and taps and the caret need no conversion.
        if (m_contentType == ContentType::Password || m_contentType == ContentType::Pin)
            text->SetText(m_contentType == ContentType::Password
                              ? std::string(static_cast<size_t>(CharacterCount()), '*')
                              : m_text);
        else
            text->SetText(m_text);
    }
    if (Graphic* placeholder = m_placeholder.Get())
        placeholder->SetEnabled(m_text.empty());
    MarkCaretDirty();
}

void InputField::MarkCaretDirty()
{
    if (Graphic* caret = m_caretGraphic.Get())
        caret->SetVerticesDirty();
}

void InputField::SetCaretPosition(int32_t position)
{
    m_caret = m_anchor = std::clamp(position, 0, CharacterCount());
    MarkCaretDirty();
}

void InputField::SelectAll()
{
    m_anchor = 0;
    m_caret = CharacterCount();
    MarkCaretDirty();
}

void InputField::ActivateInputField()
{
    if (m_focused || !IsActiveAndEnabled() || !IsInteractable())
        return;
    m_focused = true;
    // Kept so that Escape can bring back the text as it was when focus began.
    m_originalText = m_text;
    SelectAll();
    m_blinkStart = static_cast<float>(Time::UnscaledTime());
    m_caretVisible = true;
    MarkCaretDirty();
}

void InputField::DeactivateInputField()
{
    // Several paths lead here, such as Enter followed by a deselect. The guard makes the end-edit
    // events go out once per focus.
    if (!m_focused)
        return;
    m_focused = false;
    // Collapses the selection onto the caret.
    m_anchor = m_caret;
    m_caretVisible = false;
    MarkCaretDirty();
    m_endEdit.Send(m_text);
    m_onEndEdit.Invoke();
}

void InputField::OnSelect(BaseEventData& data)
{
    Selectable::OnSelect(data);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data)
{
    DeactivateInputField();
    Selectable::OnDeselect(data);
}

void InputField::OnPointerDown(PointerEventData& data)
{
    // Noted before the base handler runs, so focus gained during this press isn't taken for focus
    // the field already had.
    m_focusedAtPress = m_focused;
    Selectable::OnPointerDown(data);
}

void InputField::OnPointerClick(PointerEventData& data)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    if (!m_focused)
    {
        // Selecting can already focus the field through OnSelect, and the next call then returns
        // at once. It matters for a field that stayed selected after Enter ended its edit.
        Select();
        ActivateInputField();
        return;
    }
    // The tap that focuses keeps everything selected; a tap in a field already focused moves the
    // caret to the nearest character boundary.
    if (!m_focusedAtPress)
        return;
    Text* text = m_textComponent.Get();
    if (!text)
        return;
    const Vec2 local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(text->GetRectTransform(), data.position);
    const TextGenerator& generator = text->CachedTextGenerator();
    const auto& lines = generator.Lines();
    int32_t best = CharacterCount();
    for (size_t l = 0; l < lines.size(); ++l)
    {
        const TextGenerator::Line& line = lines[l];
        // y points up, so this skips lines that lie wholly above the tap. A tap above the first
        // line picks the first, and one below the last picks the last.
        if (local.y < line.top - generator.LineHeight() && l + 1 < lines.size())
            continue;
        best = line.firstCharacter + line.characterCount;
        for (int32_t k = 0; k < line.characterCount; ++k)
        {
            const int32_t index = line.firstCharacter + k;
            const float x = generator.CharacterX(index);
            const float width = generator.Characters()[static_cast<size_t>(index)].advance *
                                static_cast<float>(generator.FontSizeUsed());
            // The middle of a character decides the side. For one at x 10 and 8 wide, a tap at 13
            // puts the caret before it, and a tap at 15 goes on to the next.
            if (local.x < x + width * 0.5f)
            {
                best = index;
                break;
            }
        }
        break;
    }
    SetCaretPosition(best);
}

void InputField::OnUpdateSelected(BaseEventData&)
{
    if (!m_focused)
        return;
    const std::string& typed = Input::InputString();
    if (!typed.empty())
        ProcessTyping(typed);
}

void InputField::ProcessTyping(const std::string& typed)
{
    // Activation selects everything, so the first character typed into an unfocused field replaces
    // its content.
    if (!m_focused)
        ActivateInputField();
    if (!m_focused)
        return;
    for (char32_t c : Decode(typed))
    {
        // Enter, Escape or a listener may end the edit partway, and the rest of the typed string
        // is then dropped.
        if (!m_focused)
            break;
        switch (c)
        {
        case U'\b':
            Backspace();
            break;
        case U'\x7f':
            ForwardDelete();
            break;
        case U'\x1b':
            // Restored before focus ends, so the end-edit events carry the original text.
            Apply(m_originalText, true);
            DeactivateInputField();
            break;
        case U'\r':
        case U'\n':
            if (m_lineType == LineType::MultiLineNewline)
                Insert('\n');
            else
                DeactivateInputField();
            break;
        default:
            // Other control characters are ignored.
            if (c >= 0x20)
                Insert(static_cast<uint32_t>(c));
            break;
        }
    }
    // Restarting the blink keeps the caret visible during typing.
    m_blinkStart = static_cast<float>(Time::UnscaledTime());
    m_caretVisible = true;
    MarkCaretDirty();
}

// Doesn't look at m_readOnly; Backspace and ForwardDelete test it before calling.
void InputField::DeleteSelection()
{
    if (m_caret == m_anchor)
        return;
    std::u32string chars = Decode(m_text);
    const int32_t from = std::min(m_caret, m_anchor), to = std::max(m_caret, m_anchor);
    chars.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    // Moved before Apply, which sends the change events. For "hello" with anchor 1 and caret 4,
    // this leaves "ho" and both positions at 1.
    m_caret = m_anchor = from;
    Apply(Encode(chars), true);
}

void InputField::Insert(uint32_t character)
{
    if (m_readOnly)
        return;
    // Filter against the text as it would be once the selection is gone.
    std::u32string chars = Decode(m_text);
    const int32_t from = std::min(m_caret, m_anchor), to = std::max(m_caret, m_anchor);
    chars.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    const uint32_t valid = Validate(Encode(chars), from, character);
    // A refused character leaves the selected text in place, as only the local copy was cut.
    if (valid == 0)
        return;
    // Tested with the selection already gone, so a full field can still have characters replaced.
    // Without this test Apply would keep the new character and cut the last one off instead.
    if (m_characterLimit > 0 && static_cast<int32_t>(chars.size()) >= m_characterLimit)
        return;
    chars.insert(chars.begin() + from, static_cast<char32_t>(valid));
    // In "abcd" with "bc" selected, typing X gives "aXd" with the caret at 2.
    m_caret = m_anchor = from + 1;
    Apply(Encode(chars), true);
}

void InputField::Backspace()
{
    if (m_readOnly)
        return;
    if (m_caret != m_anchor)
    {
        DeleteSelection();
        return;
    }
    if (m_caret == 0)
        return;
    std::u32string chars = Decode(m_text);
    chars.erase(static_cast<size_t>(m_caret - 1), 1);
    m_caret = m_anchor = m_caret - 1;
    Apply(Encode(chars), true);
}

void InputField::ForwardDelete()
{
    if (m_readOnly)
        return;
    if (m_caret != m_anchor)
    {
        DeleteSelection();
        return;
    }
    std::u32string chars = Decode(m_text);
    if (m_caret >= static_cast<int32_t>(chars.size()))
        return;
    chars.erase(static_cast<size_t>(m_caret), 1);
    // The caret stays where it is, as the characters after it move up.
    Apply(Encode(chars), true);
}

void InputField::Update()
{
    if (!m_focused)
        return;
    // The caret shows for the first half of each period: at a rate of 2 the period is 0.5 s, 0.25
    // s on and 0.25 s off. A rate of 0 or less keeps it steady.
    const float period = m_caretBlinkRate > 0.0f ? 1.0f / m_caretBlinkRate : 0.0f;
    const float elapsed = static_cast<float>(Time::UnscaledTime()) - m_blinkStart;
    const bool visible = period <= 0.0f || std::fmod(elapsed, period) < period * 0.5f;
    // Marked only when the state flips, so the caret mesh isn't rebuilt every frame.
    if (visible != m_caretVisible)
    {
        m_caretVisible = visible;
        MarkCaretDirty();
    }
}

// Fills the caret mesh in the text's local space: a rectangle per selected line, or a single bar
// when nothing is selected. An unfocused field draws nothing.
void InputField::Internal_PopulateCaret(VertexHelper& vh)
{
    Text* text = m_textComponent.Get();
    if (!m_focused || !text)
        return;
    const TextGenerator& generator = text->CachedTextGenerator();
    const float size = static_cast<float>(generator.FontSizeUsed());
    // The generator may have no line height yet, so the font's own height, or the plain size,
    // stands in.
    const float lineHeight = generator.LineHeight() > 0.0f
                                 ? generator.LineHeight()
                                 : (text->Font() ? text->Font()->LineHeight() * size : size);
    const auto& lines = generator.Lines();
    const auto& chars = generator.Characters();
    const Engine::Rect rect = text->GetRectTransform().GetRect();
    auto charWidth = [&](int32_t i) { return chars[static_cast<size_t>(i)].advance * size; };

    if (m_caret != m_anchor)
    {
        const int32_t from = std::min(m_caret, m_anchor), to = std::max(m_caret, m_anchor);
        for (const TextGenerator::Line& line : lines)
        {
            // The part of the selection on this line, end excluded: a line holding 10 to 14 and a
            // selection from 12 to 20 give 12 to 15.
            const int32_t a = std::max(from, line.firstCharacter);
            const int32_t b = std::min(to, line.firstCharacter + line.characterCount);
            if (a >= b)
                continue;
            const float x0 = generator.CharacterX(a);
            // Measured from the last selected character, because character b may already belong to
            // the next line.
            const float x1 = generator.CharacterX(b - 1) + charWidth(b - 1);
            vh.AddRect({x0, line.top - lineHeight}, {x1, line.top}, m_selectionColor, Vec2(0.0f), Vec2(1.0f));
        }
        return;
    }
    if (!m_caretVisible)
        return;
    // Where the caret stands: before character `m_caret`, or after the last one on its line.
    float x = 0.0f, top = 0.0f;
    const int32_t count = static_cast<int32_t>(chars.size());
    if (m_caret < count && generator.LineOf(m_caret) >= 0)
    {
        x = generator.CharacterX(m_caret);
        top = lines[static_cast<size_t>(generator.LineOf(m_caret))].top;
    }
    else if (m_caret > 0 && m_caret <= count && generator.LineOf(m_caret - 1) >= 0 &&
             chars[static_cast<size_t>(m_caret - 1)].codepoint != '\n')
    {
        // A caret past the last character stands at that character's right edge. After a newline
        // it belongs on the next line, which the last branch handles.
        x = generator.CharacterX(m_caret - 1) + charWidth(m_caret - 1);
        top = lines[static_cast<size_t>(generator.LineOf(m_caret - 1))].top;
    }
    else
    {
        // An empty field, or a new line just begun: where its first character would go.
        const int column = static_cast<int>(text->Alignment()) % 3;
        // The alignment value is read as row * 3 + column, so 5 is the middle row and right
        // column. In the middle row, a rectangle from y -20 with height 40 and a line height of 20
        // puts the top at 10, which centres the bar on 0.
        const int row = static_cast<int>(text->Alignment()) / 3;
        x = column == 0 ? rect.x : column == 1 ? rect.x + rect.width * 0.5f : rect.x + rect.width;
        // After a final newline the caret goes one spaced line below the last generated line.
        if (!lines.empty() && m_caret > 0)
            top = lines.back().top - lineHeight * text->LineSpacing();
        else
            top = row == 0   ? rect.y + rect.height
                  : row == 1 ? rect.y + (rect.height + lineHeight) * 0.5f
                             : rect.y + lineHeight;
    }
    const float width = static_cast<float>(m_caretWidth);
    vh.AddRect({x, top - lineHeight}, {x + width, top}, m_caretColor, Vec2(0.0f), Vec2(1.0f));
}

void InputFieldCaret::OnPopulateMesh(VertexHelper& vh)
{
    // Replaces the default quad, so a caret without a field draws nothing.
    if (InputField* field = m_field.Get())
        field->Internal_PopulateCaret(vh);
}
} // namespace Engine
