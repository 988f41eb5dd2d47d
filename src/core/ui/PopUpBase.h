#pragma once
#include "core/BaseBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace PXCore::UI
{
class UIAnimator;

// Base of every pop-up: made from a template under the main canvas, drawn on top, counted while it
// lives, closed through its "Outro" state when it has one, and closed by the system back control
// when it is the only pop-up open.
class PopUpBase : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXCore::UI::PopUpBase, PXCore::Utils::BaseBehaviour)

public:
    static constexpr const char* ANIM_INTRO = "Intro"; // the template's state machine starts in it
    static constexpr const char* ANIM_OUTRO = "Outro";

    // None when the template has no T or there is no main canvas.
    template <class T>
    static Engine::Ref<T> ShowPopup(const std::string& resourcePath,
                                    std::function<void()> closedCallback = {})
    {
        Engine::GameObject* instance = InstantiateTemplate(resourcePath);
        return InitialisePopup<T>(instance, std::move(closedCallback));
    }
    template <class T>
    static Engine::Ref<T> ShowPopup(const Engine::Ref<Engine::GameObject>& model,
                                    std::function<void()> closedCallback = {})
    {
        Engine::GameObject* instance = InstantiateTemplate(model);
        return InitialisePopup<T>(instance, std::move(closedCallback));
    }
    template <class T>
    static Engine::Ref<T> ShowPopup(const Engine::Ref<PopUpBase>& model,
                                    std::function<void()> closedCallback = {})
    {
        if (!model)
            return {};
        return ShowPopup<T>(Engine::Ref<Engine::GameObject>(&model->GameObject()), std::move(closedCallback));
    }

    template <class T>
    static Engine::Ref<T> InitialisePopup(Engine::GameObject* instance,
                                          std::function<void()> closedCallback = {})
    {
        if (!AttachToCanvas(instance))
            return {};
        T* popUp = instance->GetComponent<T>();
        if (popUp == nullptr)
            return {};
        popUp->Announce(std::move(closedCallback));
        return Engine::Ref<T>(popUp);
    }

    // Plays the outro when the pop-up has one, then runs the closed callback and destroys the object.
    void Close();
    // Button hook.
    void OnClosedPopUpPressed() { Close(); }

    static bool IsTherePopupActive() { return s_popupsActive > 0; }
    static int32_t NumPopupsActive() { return s_popupsActive; }

    virtual bool AllowHardBackButtonPress() { return true; }
    void HandleBackPressed();

    bool Counted() const { return m_counted; }
    Engine::Ref<UIAnimator> GetUIAnimator() const;

protected:
    // A pop-up is counted and listening from InitialisePopup on, even when its object is inactive and
    // never wakes, so it is uncounted on every destruction path. Subclasses that override this call it too.
    void OnTeardown() override;
    // The sound list's positive or negative button click on the effects channel; nothing before audio
    // has started.
    static void PlayClick(bool positive);

private:
    static Engine::GameObject* InstantiateTemplate(const std::string& resourcePath);
    static Engine::GameObject* InstantiateTemplate(const Engine::Ref<Engine::GameObject>& model);
    // Under the main canvas as its last child; false without a canvas or an instance.
    static bool AttachToCanvas(Engine::GameObject* instance);
    void Announce(std::function<void()> closedCallback);
    void InitialiseBase(std::function<void()> closedCallback);
    void FinishClosing();

    static inline int32_t s_popupsActive = 0;

    std::function<void()> m_closedcallback;
    Engine::Ref<UIAnimator> m_uiAnimator;
    bool m_counted = false;  // only initialised pop-ups uncount at destruction
    bool m_finished = false; // closing finished: the callback has run and the object is going
    ENGINE_METHODS(OnClosedPopUpPressed)
};
} // namespace PXCore::UI
