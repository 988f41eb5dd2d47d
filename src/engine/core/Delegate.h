#pragma once
#include "engine/core/Errors.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine
{
class Object;
template <typename Signature> class Delegate;

// A listener that compares by what it is bound to, so the code that added it can remove it by value:
// a free function, an (object, member function) pair, or a callable filed under an owner key and tag.
// Free functions and member functions are called through a stored trampoline with no allocation;
// a callable is copied to the heap once, when the delegate is made, and shared by every copy of it
// (a mutable lambda keeps one state however often the event's list is copied).
template <typename... Args> class Delegate<void(Args...)>
{
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
                  "an event argument is handed to every listener, so it cannot be an rvalue reference");

    template <typename F>
    static constexpr bool IsCallable =
        !std::is_member_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, Delegate> &&
        std::is_invocable_v<std::decay_t<F>&, Args...>;

public:
    Delegate() = default;

    // Implicit, so that `event.Add(&Fn)` reads as it means. A null function gives an empty delegate,
    // which an event ignores when it is added.
    Delegate(void (*function)(Args...))
    {
        if (function == nullptr)
            return;
        m_kind = Kind::Function;
        m_invoke = &InvokeFunction;
        Store(function);
    }

    template <typename T, typename C>
    Delegate(T* object, void (C::*method)(Args...)) requires std::is_base_of_v<C, T>
    {
        BindMethod<C>(static_cast<C*>(object), method);
    }

    template <typename T, typename C>
    Delegate(const T* object, void (C::*method)(Args...) const) requires std::is_base_of_v<C, T>
    {
        BindMethod<const C>(static_cast<const C*>(object), method);
    }

    // A callable filed under `owner` (usually `this` of the code that adds it); `tag` tells apart
    // several callables of one owner. Delegates with the same owner and tag are equal whatever they call.
    template <typename F>
    Delegate(const void* owner, F&& callable) requires IsCallable<F>
        : Delegate(owner, 0, std::forward<F>(callable))
    {
    }

    template <typename F> Delegate(const void* owner, int32_t tag, F&& callable) requires IsCallable<F>
    {
        if (owner == nullptr)
            throw NullReferenceError("Delegate: a callable needs an owner key so it can be removed");
        using Stored = std::decay_t<F>;
        m_kind = Kind::Callable;
        m_target = owner;
        m_tag = tag;
        m_callable = std::make_shared<Stored>(std::forward<F>(callable));
        m_invoke = &InvokeCallable<Stored>;
    }

    // The same, filed under an object of a known type: an engine object's callables leave every
    // event when it is destroyed.
    template <typename O, typename F>
    Delegate(const O* owner, F&& callable) requires IsCallable<F> && std::is_class_v<O>
        : Delegate(owner, 0, std::forward<F>(callable))
    {
    }

    template <typename O, typename F>
    Delegate(const O* owner, int32_t tag, F&& callable) requires IsCallable<F> && std::is_class_v<O>
        : Delegate(static_cast<const void*>(owner), tag, std::forward<F>(callable))
    {
        m_owner = AsObject(owner);
    }

    // Compares equal to every callable delegate filed under `owner` and `tag`; removes one without
    // naming what it calls. Calling it throws.
    static Delegate Key(const void* owner, int32_t tag = 0)
    {
        if (owner == nullptr)
            throw NullReferenceError("Delegate: an owner key cannot be null");
        Delegate key;
        key.m_kind = Kind::Callable;
        key.m_target = owner;
        key.m_tag = tag;
        key.m_invoke = &InvokeKey;
        return key;
    }

    // The engine object the delegate is bound to or filed under, if it is one: an event drops the
    // object's listeners when the object is destroyed.
    const Object* Owner() const { return m_owner; }

    void operator()(Args... args) const { m_invoke(*this, std::forward<Args>(args)...); }

    // Whether calling it reaches something: false for an empty delegate and for a key.
    explicit operator bool() const { return m_kind != Kind::Empty && m_invoke != &InvokeKey; }

    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        if (a.m_kind != b.m_kind || a.m_target != b.m_target)
            return false;
        switch (a.m_kind)
        {
        case Kind::Empty:
            return true;
        case Kind::Callable:
            return a.m_tag == b.m_tag;
        default:
            // The trampoline tells the class apart, the buffer the function (zero-padded on binding).
            return a.m_invoke == b.m_invoke && std::memcmp(a.m_buffer, b.m_buffer, sizeof(a.m_buffer)) == 0;
        }
    }

private:
    enum class Kind : uint8_t
    {
        Empty,
        Function,
        Method,
        Callable,
    };

    using Trampoline = void (*)(const Delegate&, Args...);

    // Room for a member function pointer of any class (two words in the Itanium ABI).
    static constexpr std::size_t BUFFER_SIZE = 2 * sizeof(void*);

    template <typename P> void Store(P pointer)
    {
        static_assert(sizeof(P) <= BUFFER_SIZE && std::is_trivially_copyable_v<P>);
        std::memcpy(m_buffer, &pointer, sizeof(P));
    }

    template <typename P> P Load() const
    {
        P pointer;
        std::memcpy(&pointer, m_buffer, sizeof(P));
        return pointer;
    }

    template <typename C, typename M> void BindMethod(C* object, M method)
    {
        if (object == nullptr)
            throw NullReferenceError("Delegate: a member function was bound to a null object");
        if (method == nullptr)
            throw NullReferenceError("Delegate: a null member function was bound to an object");
        m_kind = Kind::Method;
        m_target = object;
        m_owner = AsObject(object);
        m_invoke = &InvokeMethod<C, M>;
        Store(method);
    }

    template <typename T> static const Object* AsObject(const T* pointer)
    {
        if constexpr (std::is_class_v<T> && std::is_base_of_v<Object, std::remove_cv_t<T>>)
            return pointer;
        else
            return nullptr;
    }

    static void InvokeEmpty(const Delegate&, Args...)
    {
        throw NullReferenceError("Delegate: called while bound to nothing");
    }

    static void InvokeFunction(const Delegate& self, Args... args)
    {
        self.Load<void (*)(Args...)>()(std::forward<Args>(args)...);
    }

    template <typename C, typename M> static void InvokeMethod(const Delegate& self, Args... args)
    {
        C* object = static_cast<C*>(const_cast<void*>(self.m_target));
        (object->*self.Load<M>())(std::forward<Args>(args)...);
    }

    static void InvokeKey(const Delegate&, Args...)
    {
        throw NullReferenceError("Delegate: an owner key was called; it only removes listeners");
    }

    template <typename F> static void InvokeCallable(const Delegate& self, Args... args)
    {
        (*static_cast<F*>(self.m_callable.get()))(std::forward<Args>(args)...);
    }

    const void* m_target = nullptr;  // the bound object, or a callable's owner key
    const Object* m_owner = nullptr; // m_target when that is an engine object
    Trampoline m_invoke = &InvokeEmpty;
    alignas(void*) unsigned char m_buffer[BUFFER_SIZE] = {};
    std::shared_ptr<void> m_callable;
    int32_t m_tag = 0;
    Kind m_kind = Kind::Empty;
};

using BasicDelegate = Delegate<void()>;
using IntDelegate = Delegate<void(int32_t)>;
} // namespace Engine
