#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace Engine
{
class Text;

// A text box the player types into. Selecting it (a tap) focuses it and selects all; typed text from
// the platform's text input (Engine::Input::InputString) replaces the selection or goes in at the
// caret, filtered by the content type as it is typed (integer: digits and a leading minus; decimal:
// also one point) and cut at the character limit. Backspace ('\b') and delete (0x7f) remove; return
// confirms (or adds a line in multi-line mode) and escape (0x1b) restores the text the edit began
// with. The end-edit event fires once per edit: on confirm, on escape, or when focus leaves.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler
{
    ENGINE_TYPE(Engine::InputField, Engine::Selectable)

public:
    enum class ContentType
    {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom,
    };
    enum class LineType
    {
        SingleLine,
        MultiLineSubmit,
        MultiLineNewline
    };

    const std::string& GetText() const { return m_text; }
    // Cut to the character limit; tells the value-changed listeners when it changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    Text* TextComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);
    // 0: no limit. Counted in characters, not bytes.
    int32_t CharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int32_t limit);
    ContentType GetContentType() const { return m_contentType; }
    void SetContentType(ContentType type);
    LineType GetLineType() const { return m_lineType; }
    void SetLineType(LineType type) { m_lineType = type; }
    const Color& SelectionColor() const { return m_selectionColor; }
    void SetSelectionColor(const Color& color);
    const Color& CaretColor() const { return m_caretColor; }
    void SetCaretColor(const Color& color);
    float CaretBlinkRate() const { return m_caretBlinkRate; }
    void SetCaretBlinkRate(float rate) { m_caretBlinkRate = rate; }
    int32_t CaretWidth() const { return m_caretWidth; }
    void SetCaretWidth(int32_t width);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    bool IsFocused() const { return m_focused; }
    void ActivateInputField();
    // Ends the edit: fires end-edit when it was focused.
    void DeactivateInputField();
    // Caret and selection as character indices (the selection runs between anchor and caret).
    int32_t CaretPosition() const { return m_caret; }
    void SetCaretPosition(int32_t position);
    int32_t SelectionAnchorPosition() const { return m_anchor; }
    void SelectAll();

    // Feeds typed text as the platform's text input would (UTF-8 with the control characters above).
    void ProcessTyping(const std::string& typed);
    // The character accepted for insertion at `position`, or 0 when the content type refuses it.
    uint32_t Validate(const std::string& text, int32_t position, uint32_t character) const;

    Event<const std::string&>& OnValueChanged() { return m_valueChanged; }
    Event<const std::string&>& OnEndEdit() { return m_endEdit; }
    PersistentEvent& OnValueChangedCalls() { return m_onValueChanged; }
    PersistentEvent& OnEndEditCalls() { return m_onEndEdit; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnUpdateSelected(BaseEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    // What the caret child draws: the caret (while it blinks on) and the selection behind the text.
    void Internal_PopulateCaret(VertexHelper& vh);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply(std::string text, bool notify);
    void UpdateLabel();
    void EnsureCaret();
    void MarkCaretDirty();
    void Insert(uint32_t character);
    void DeleteSelection();
    void Backspace();
    void ForwardDelete();
    int32_t CharacterCount() const;
    bool Multiline() const { return m_lineType != LineType::SingleLine; }

    Ref<Text> m_textComponent;                                          // designer-set
    Ref<Graphic> m_placeholder;                                         // designer-set
    std::string m_text;                                                 // designer-set
    int32_t m_characterLimit = 0;                                       // designer-set
    ContentType m_contentType = ContentType::Standard;                  // designer-set
    LineType m_lineType = LineType::SingleLine;                         // designer-set
    Color m_caretColor{0.19607843f, 0.19607843f, 0.19607843f, 1.0f};    // designer-set
    Color m_selectionColor{0.65882355f, 0.80784315f, 1.0f, 0.7529412f}; // designer-set
    float m_caretBlinkRate = 0.85f;                                     // designer-set
    int32_t m_caretWidth = 1;                                           // designer-set
    bool m_readOnly = false;                                            // designer-set
    PersistentEvent m_onValueChanged;                                   // designer-set
    PersistentEvent m_onEndEdit;                                        // designer-set

    Event<const std::string&> m_valueChanged;
    Event<const std::string&> m_endEdit;
    Ref<Graphic> m_caretGraphic;
    std::string m_originalText;
    int32_t m_caret = 0;
    int32_t m_anchor = 0;
    bool m_focused = false;
    bool m_focusedAtPress = false;
    bool m_caretVisible = false;
    float m_blinkStart = 0.0f;

public:
    ENGINE_FIELDS(m_textComponent, m_placeholder, m_text, m_characterLimit, m_contentType, m_lineType,
                  m_caretColor, m_selectionColor, m_caretBlinkRate, m_caretWidth, m_readOnly,
                  m_onValueChanged, m_onEndEdit)
};

// The caret and selection of an input field, drawn on a child placed just behind its text.
class InputFieldCaret : public Graphic
{
    ENGINE_TYPE(Engine::InputFieldCaret, Engine::Graphic)

public:
    void SetField(InputField* field) { m_field = Ref<InputField>(field); }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<InputField> m_field;
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::InputField::ContentType, "Standard", "Autocorrected", "IntegerNumber",
                  "DecimalNumber", "Alphanumeric", "Name", "EmailAddress", "Password", "Pin", "Custom")
ENGINE_ENUM_NAMES(Engine::InputField::LineType, "SingleLine", "MultiLineSubmit", "MultiLineNewline")
