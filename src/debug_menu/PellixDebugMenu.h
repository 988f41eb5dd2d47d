#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

#include <functional>
#include <string>
#include <vector>

namespace PXDebug
{
class PellixDebugPage;

// The developer menu on its root object: the pages in the order added with one shown at a time,
// paging with wrap-around, the panel shown and hidden from the small toggle button, and a smoothed
// frame-time readout updated every frame (also while the panel is hidden).
class PellixDebugMenu : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::PellixDebugMenu, Engine::Behaviour)

public:
    // Descriptions of page elements; a page fills lists of them and its Config turns them into UI.
    struct DebugButtonConfig
    {
        DebugButtonConfig(std::string name, std::function<void()> callBack, Engine::Color buttonColour,
                          Engine::Color textColour,
                          Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter)
            : m_buttonDesc(std::move(name)), m_callBack(std::move(callBack)), m_buttonColour(buttonColour),
              m_textColour(textColour), m_alignment(alignment)
        {
        }
        std::string m_buttonDesc;
        std::function<void()> m_callBack;
        Engine::Color m_buttonColour;
        Engine::Color m_textColour;
        Engine::TextAnchor m_alignment;
    };
    struct DebugTextConfig
    {
        DebugTextConfig(std::string text, Engine::Color colour, int32_t fontSize,
                        Engine::TextAnchor alignment)
            : m_textString(std::move(text)), m_colour(colour), m_fontSize(fontSize), m_alignment(alignment)
        {
        }
        std::string m_textString;
        Engine::Color m_colour;
        int32_t m_fontSize;
        Engine::TextAnchor m_alignment;
    };
    struct DebugTextGameObjectConfig : DebugTextConfig
    {
        using DebugTextConfig::DebugTextConfig;
    };
    struct DebugInputFieldConfig
    {
        DebugInputFieldConfig(std::string defaultText, Engine::InputField::ContentType contentType,
                              std::function<void(const std::string&)> onEndEdit)
            : m_defaultText(std::move(defaultText)), m_contentType(contentType),
              m_onEndEdit(std::move(onEndEdit))
        {
        }
        std::string m_defaultText;
        Engine::InputField::ContentType m_contentType;
        std::function<void(const std::string&)> m_onEndEdit;
    };
    struct DebugToggleConfig
    {
        using Callback = std::function<void(const std::string& label, bool isOn, bool saveToDisk)>;
        DebugToggleConfig(std::string name, Callback callBack, Engine::Color toggleOnColor,
                          Engine::Color toggleOffColor, Engine::Color textColour, bool isOn)
            : m_toggleDesc(std::move(name)), m_callBack(std::move(callBack)), m_toggleOnColor(toggleOnColor),
              m_toggleOffColor(toggleOffColor), m_textColour(textColour), m_isOn(isOn)
        {
        }
        std::string m_toggleDesc;
        Callback m_callBack;
        Engine::Color m_toggleOnColor;
        Engine::Color m_toggleOffColor;
        Engine::Color m_textColour;
        bool m_isOn;
    };

    // Smoothing factor of the frame-time readout: each frame moves it a tenth of the way.
    static constexpr float FRAME_TIME_SMOOTHING = 0.1f;
    // Where the panel waits, active but off-screen, while the pages lay themselves out.
    static constexpr float OFF_SCREEN_POSITION = 20000.0f;

    void Initialize(Engine::GameObject* menuContainer, Engine::RectTransform* pageContainerTransform,
                    Engine::Image* menuButtonImage, Engine::Text* menuButtonText, Engine::Text* fpsText);

    // Creates a page shell under the pages container, adds a T to it, configures it with the title
    // and appends it to the pages.
    template <class T> T& AddPage(const std::string& pageName)
    {
        Engine::GameObject& shell = CreatePageShell();
        T& page = shell.AddComponent<T>();
        ConfigureAndAppend(page, pageName);
        return page;
    }

    void OnPrevPagePressed();
    void OnNextPagePressed();
    void OnTogglePressed();
    void SetActivePage();
    // A programming error without the toggle button the builder makes.
    void SetMenuButtonVisible(bool visible);
    Engine::Routine SetActivePageDelayed(int32_t frames);
    void AllPagesAdded();

    // Opens the panel on the page with this title; false when no page has it.
    bool OpenPage(const std::string& title);
    // Opens that page when the menu has settled after its first frames (the start-up's chosen page).
    void OpenPageOnceBuilt(const std::string& title);
    bool IsOpen() const;

    const std::vector<Engine::Ref<PellixDebugPage>>& Pages() const { return m_pages; }
    int32_t CurrentPage() const { return m_currentPage; }
    float SmoothedDeltaTime() const { return m_deltaTime; }
    Engine::GameObject* MenuContainer() const { return m_menuContainer.Get(); }
    Engine::RectTransform* PageContainer() const { return m_pageContainerTransform.Get(); }
    Engine::Image* MenuButtonImage() const { return m_menuButtonImage.Get(); }
    Engine::Text* FpsText() const { return m_fpsText.Get(); }
    Engine::Vec3 InitialPosition() const { return m_initialPos; }
    Engine::Canvas* GetCanvas() const { return m_canvas.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::GameObject& CreatePageShell();
    void ConfigureAndAppend(PellixDebugPage& page, const std::string& pageName);

    Engine::Ref<Engine::GameObject> m_menuContainer;
    Engine::Ref<Engine::RectTransform> m_pageContainerTransform;
    Engine::Ref<Engine::Image> m_menuButtonImage;
    Engine::Ref<Engine::Text> m_menuButtonText;
    Engine::Ref<Engine::Text> m_fpsText;
    Engine::Vec3 m_initialPos{0.0f};
    std::vector<Engine::Ref<PellixDebugPage>> m_pages;
    int32_t m_currentPage = 0;
    Engine::Ref<Engine::Canvas> m_canvas;
    float m_deltaTime = 0.0f;
    bool m_building = false;
    std::string m_pendingPage;
};
} // namespace PXDebug
