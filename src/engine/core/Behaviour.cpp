/*
 * Keeps a behaviour's lifecycle hooks in step with its flags and the state of its object.
 * Enabling, disabling and destruction all go through Internal_Refresh, which works out whether the
 * behaviour should be live, compares that with m_live and runs the hooks for the difference. It
 * joins the application's lists before OnEnable and leaves them before OnDisable. Exceptions from
 * hooks are logged here, except those from Start, which reach the caller.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Subscriptions.h"

namespace Engine
{
Behaviour::~Behaviour()
{
    // Reached without the hooks at shutdown or when a prototype is dropped: leave no trace behind.
    if (m_registered)
        Application::Internal_Unregister(*this);
    if (!m_routines.empty())
        Detail::RoutineScheduler::StopAllOf(*this);
}

void Behaviour::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Internal_Refresh();
}

void Behaviour::Internal_Refresh()
{
    // A hook that calls SetEnabled comes back here while it is still running; returning at once
    // keeps hooks from nesting. The flags are read again below after Awake and after OnEnable.
    if (m_destroyed || m_inTransition)
        return;
    Engine::GameObject& object = GameObject();
    if (object.ActiveInHierarchy() && !m_awoken && !m_destroyRequested)
    {
        // Set before the call, so Awake runs at most once even when it throws.
        m_awoken = true;
        m_inTransition = true;
        try
        {
            Awake();
        }
        catch (const std::exception& e)
        {
            Log::Error(GetType().Name() + ".Awake on \"" + object.Name() + "\" failed: " + e.what());
        }
        m_inTransition = false;
    }
    const bool shouldBeLive = m_enabled && m_awoken && object.ActiveInHierarchy() && !m_destroyRequested;
    if (shouldBeLive && !m_live)
    {
        m_live = true;
        Application::Internal_Register(*this);
        // Queued on each enable until Start has run; Internal_Start ignores a repeat.
        if (!m_started)
            Application::Internal_QueueStart(*this);
        m_inTransition = true;
        try
        {
            OnEnable();
        }
        catch (const std::exception& e)
        {
            Log::Error(GetType().Name() + ".OnEnable on \"" + object.Name() + "\" failed: " + e.what());
        }
        m_inTransition = false;
        // OnEnable may have switched the object or this behaviour off again.
        if (!(m_enabled && object.ActiveInHierarchy() && !m_destroyRequested))
            Internal_Refresh();
    }
    else if (!shouldBeLive && m_live)
    {
        m_live = false;
        Application::Internal_Unregister(*this);
        StopAllCoroutines();
        m_inTransition = true;
        try
        {
            OnDisable();
        }
        catch (const std::exception& e)
        {
            Log::Error(GetType().Name() + ".OnDisable on \"" + object.Name() + "\" failed: " + e.what());
        }
        m_inTransition = false;
    }
}

void Behaviour::Internal_Start()
{
    if (m_started)
        return;
    // Set first, so a Start that throws is not tried again.
    m_started = true;
    Start();
}

void Behaviour::Internal_Destroying()
{
    if (m_destroyed)
        return;
    // The request makes Internal_Refresh disable a live behaviour and keeps it from waking one
    // that never woke. m_destroyed must come after that call, since it would make Internal_Refresh
    // return before OnDisable.
    m_destroyRequested = true;
    Internal_Refresh();
    m_destroyed = true;
    // Internal_Refresh stops routines only when a live behaviour goes down. One that started a
    // routine in Awake and then disabled itself there may never have been live, so its routine
    // ends here.
    StopAllCoroutines();
    if (m_awoken)
    {
        try
        {
            OnDestroy();
        }
        catch (const std::exception& e)
        {
            Log::Error(GetType().Name() + ".OnDestroy on \"" + GameObject().Name() +
                       "\" failed: " + e.what());
        }
    }
    try
    {
        OnTeardown();
    }
    catch (const std::exception& e)
    {
        Log::Error(GetType().Name() + ".OnTeardown on \"" + GameObject().Name() + "\" failed: " + e.what());
    }
    // Listeners added from outside the lifecycle (or never removed) must not outlive the behaviour.
    Detail::Subscriptions::DropAllOf(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine)
{
    if (!routine.Valid())
        return {};
    // Tests the flags rather than m_live, so an enabled behaviour can already start routines in
    // Awake.
    if (!m_enabled || !m_awoken || m_destroyRequested || !GameObject().ActiveInHierarchy())
    {
        Log::Error("StartCoroutine on " + GetType().Name() + " of \"" + GameObject().Name() +
                   "\": the behaviour is not active, so the routine is not started");
        return {};
    }
    return Detail::RoutineScheduler::Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle)
{
    Detail::RoutineScheduler::Stop(handle);
}

void Behaviour::StopAllCoroutines()
{
    if (!m_routines.empty())
        Detail::RoutineScheduler::StopAllOf(*this);
}

bool Behaviour::Invoke(std::string_view method, const MethodArgument& argument)
{
    // False means only that the name is unknown; an exception from the method itself passes to the
    // caller.
    const TypeInfo::Invoker* invoker = GetType().FindMethod(method);
    if (!invoker)
        return false;
    (*invoker)(*this, argument);
    return true;
}
} // namespace Engine
