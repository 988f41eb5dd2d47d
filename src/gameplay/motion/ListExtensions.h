#pragma once
#include "engine/core/Object.h"
#include "engine/math/Random.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// List operations of the framework.
class ListExtensions
{
public:
    // In place, from the last entry down: entry k swaps with a random entry 0..k, drawn from the
    // engine's random stream. Lists of fewer than two entries draw nothing.
    template <class T> static void Shuffle(std::vector<T>& list)
    {
        for (int32_t k = static_cast<int32_t>(list.size()) - 1; k >= 1; --k)
        {
            const int32_t j = Engine::Random::Range(0, k + 1);
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(j)]);
        }
    }

    template <class T> static bool IsValidIndex(const std::vector<T>& list, int32_t index)
    {
        return index >= 0 && static_cast<size_t>(index) < list.size();
    }

    // Removes and returns the last entry; the type's default for no list, std::out_of_range for an
    // empty one.
    template <class T> static T Pop(std::vector<T>* list)
    {
        if (list == nullptr)
            return T{};
        T last = LastItem(*list);
        list->pop_back();
        return last;
    }

    // std::out_of_range for an empty list.
    template <class T> static const T& LastItem(const std::vector<T>& list)
    {
        if (list.empty())
            throw std::out_of_range("ListExtensions.LastItem: the list is empty");
        return list.back();
    }

    // Ordinal (byte-wise) text equality with any entry.
    static bool Contains(const std::vector<std::string>& list, std::string_view element)
    {
        for (const std::string& entry : list)
            if (entry == element)
                return true;
        return false;
    }

    // Destroys every listed object (at the end of the frame) and empties the list. Entries are
    // object pointers or Engine::Ref handles; empty ones are skipped.
    template <class P> static void DestroyAllAndClear(std::vector<P>& list)
    {
        for (const P& entry : list)
            Engine::Object::Destroy(entry);
        list.clear();
    }
};
