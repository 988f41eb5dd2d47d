#pragma once
#include "engine/core/Errors.h"
#include "engine/core/ObjectTable.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine
{
class Object;
namespace Detail
{
[[noreturn]] void ThrowEmptyRef(const char* typeName);
uint32_t SlotOf(const Object* object);
uint32_t GenerationOf(const Object* object);
} // namespace Detail

// A weak handle to an engine object. Reads as none once the target is destroyed; never dangles.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
    {
        if (object)
        {
            m_index = Detail::SlotOf(object);
            m_generation = Detail::GenerationOf(object);
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get()))
    {
    }

    T* Get() const
    {
        if (m_index == 0)
            return nullptr;
        return static_cast<T*>(Detail::ObjectTable::Resolve(m_index, m_generation));
    }
    // The target, or Engine::NullReferenceError when there is none.
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The same target seen as another type; none when it is not of that type.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

    void Reset() { m_index = 0, m_generation = 0; }

    // Two refs are equal when both read as none or both name the same live object.
    template <class U> bool operator==(const Ref<U>& other) const
    {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* object) const { return Get() == object; }

private:
    T& Checked() const
    {
        T* object = Get();
        if (!object)
            Detail::ThrowEmptyRef(typeid(T).name());
        return *object;
    }

    uint32_t m_index = 0;
    uint32_t m_generation = 0;
};
} // namespace Engine
