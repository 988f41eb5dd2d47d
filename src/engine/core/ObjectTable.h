#pragma once
#include <cstdint>
#include <vector>

namespace Engine
{
class Object;

namespace Detail
{
// Every live object has a slot; a Ref names a slot and the generation it saw, so a Ref to a destroyed
// object reads as none even after the slot is reused.
struct ObjectSlot
{
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

class ObjectTable
{
public:
    static uint32_t Acquire(Object* object);
    static void Release(uint32_t index);
    static Object* Resolve(uint32_t index, uint32_t generation)
    {
        if (index >= s_slots.size())
            return nullptr;
        const ObjectSlot& slot = s_slots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }
    static uint32_t Generation(uint32_t index) { return s_slots[index].generation; }

private:
    static inline std::vector<ObjectSlot> s_slots = std::vector<ObjectSlot>(1); // slot 0 is never used
    static inline uint32_t s_freeHead = 0;
};
} // namespace Detail
} // namespace Engine
