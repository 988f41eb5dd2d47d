/*
 * Runs a pop-up's life from template to destruction. A new instance is attached to the main
 * canvas, then announced, counted and subscribed to the back control. Close leads to
 * FinishClosing, directly or after the outro, which runs the callback and requests destruction.
 * OnTeardown undoes the counting and the subscription, so the shared count falls there and not in
 * Close.
 */
#include "core/ui/PopUpBase.h"

#include "core/AudioAccess.h"
#include "core/CoreEvents.h"
#include "core/UIEvents.h"
#include "core/Umbrella.h"
#include "core/ui/CoreUI.h"
#include "core/ui/UIAnimator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Delegate.h"
#include "engine/ui/Canvas.h"

namespace PXCore::UI
{
namespace
{
Engine::Canvas* MainCanvas()
{
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    if (core == nullptr || core->GetCoreUI() == nullptr)
        return nullptr;
    return core->GetCoreUI()->GetCanvas().Get();
}
} // namespace

void PopUpBase::PlayClick(bool positive)
{
    PXCore::AudioAccess* audio = PXCore::Umbrella::Audio();
    if (audio != nullptr && audio->GetAudioManager() != nullptr)
        audio->PlayButtonClick(positive);
}

Engine::GameObject* PopUpBase::InstantiateTemplate(const std::string& resourcePath)
{
    return InstantiateTemplate(Engine::Resources::Load<Engine::GameObject>(resourcePath));
}

Engine::GameObject* PopUpBase::InstantiateTemplate(const Engine::Ref<Engine::GameObject>& model)
{
    return &Engine::Instantiate(model);
}

bool PopUpBase::AttachToCanvas(Engine::GameObject* instance)
{
    Engine::Canvas* canvas = MainCanvas();
    if (canvas == nullptr || instance == nullptr)
        return false;
    instance->Transform().SetParent(&canvas->Transform(), false);
    instance->Transform().SetAsLastSibling();
    return true;
}

void PopUpBase::Announce(std::function<void()> closedCallback)
{
    // Sent before the count rises, so a listener reading NumPopupsActive does not yet see this
    // pop-up included.
    PXCore::Events::CoreEvents::SendPopupShownEvent(*this);
    InitialiseBase(std::move(closedCallback));
}

void PopUpBase::InitialiseBase(std::function<void()> closedCallback)
{
    m_closedcallback = std::move(closedCallback);
    ++s_popupsActive;
    // Marks that OnTeardown owes one decrement and one unsubscription.
    m_counted = true;
    m_uiAnimator = GameObject().GetComponent<UIAnimator>();
    PXCore::Events::UIEvents::SendPopUpShownEvent(s_popupsActive);
    PXCore::Events::CoreEvents::SystemBackPressed.Add({this, &PopUpBase::HandleBackPressed});
}

Engine::Ref<UIAnimator> PopUpBase::GetUIAnimator() const
{
    return m_uiAnimator;
}

void PopUpBase::Close()
{
    PlayClick(false);
    if (m_finished)
        return;
    if (UIAnimator* animator = m_uiAnimator.Get();
        animator != nullptr && animator->HasAnimationStateWithName(ANIM_OUTRO))
    {
        // The outro ends later, when the pop-up may already be gone; the callback therefore holds
        // a reference and checks it instead of capturing a raw pointer.
        Engine::Ref<PopUpBase> self(this);
        animator->PlayAnimation(ANIM_OUTRO,
                                [self]()
                                {
                                    if (PopUpBase* popUp = self.Get())
                                        popUp->FinishClosing();
                                });
        return;
    }
    FinishClosing();
}

void PopUpBase::FinishClosing()
{
    // A second close in the same frame (no outro) must not run the callback again.
    if (m_finished)
        return;
    // Set before the callback runs, so a Close made from inside it returns early.
    m_finished = true;
    if (m_closedcallback)
    {
        // Moved to a local so the member is already empty while the callback runs.
        std::function<void()> callback = std::move(m_closedcallback);
        m_closedcallback = nullptr;
        callback();
    }
    Engine::Object::Destroy(Engine::Ref<Engine::GameObject>(&GameObject()));
}

void PopUpBase::HandleBackPressed()
{
    // Every counted pop-up hears the back press. With two open the count is 2 and neither closes.
    if (s_popupsActive == 1 && AllowHardBackButtonPress())
        Close();
}

void PopUpBase::OnTeardown()
{
    BaseBehaviour::OnTeardown();
    // An instance that was never initialised was never counted.
    if (!m_counted)
        return;
    // Cleared first, so a repeated teardown cannot lower the count twice.
    m_counted = false;
    PXCore::Events::CoreEvents::SendPopupClosedEvent(*this);
    // The core event above goes out while this pop-up is still counted; the UI event below carries
    // the reduced number, 0 when the last one goes.
    --s_popupsActive;
    PXCore::Events::UIEvents::SendPopUpClosedEvent(s_popupsActive);
    // Must name the same object and method as the Add in InitialiseBase.
    PXCore::Events::CoreEvents::SystemBackPressed.Remove({this, &PopUpBase::HandleBackPressed});
}
} // namespace PXCore::UI
