#pragma once
#include "core/MonoSingleton.h"
#include "core/Pellix.h"
#include "engine/core/Errors.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace PXGameplay
{
// A list with a persisted index, as a singleton: TSelf is the concrete accessor, which names where
// the index lives (SetIndexSaveKey, SetIndexSaveSubKey, UseBuckets) and declares the fields asset
// files may set (m_list, m_clamp, m_loop, m_loopLastX).
template <class T, class TSelf> class Accessor : public PXCore::Utils::MonoSingleton<TSelf>
{
public:
    // Wrapping over the whole list; otherwise over its last N items.
    static constexpr int32_t LOOP_WHOLE_LIST = -1;

    void Init() override
    {
        CheckLoopLastX(m_loopLastX);
        m_saveKey = SetIndexSaveKey();
        m_saveSubKey = SetIndexSaveSubKey();
        m_useBuckets = UseBuckets();
    }
    virtual std::string SetIndexSaveKey() { return {}; }
    virtual std::string SetIndexSaveSubKey() { return {}; }
    virtual bool UseBuckets() { return false; }

    // How an index past the end comes back: Engine::ArgumentError for a loopLastX other than -1 or
    // at least 1 (0 would never bring it back into the list).
    void Configure(bool loop, bool clamp, int32_t loopLastX)
    {
        CheckLoopLastX(loopLastX);
        m_loop = loop;
        m_clamp = clamp;
        m_loopLastX = loopLastX;
    }

    void SetList(std::vector<T> list) { m_list = std::move(list); }
    void Add(const std::vector<T>& items) { m_list.insert(m_list.end(), items.begin(), items.end()); }
    void Add(const T& item) { m_list.push_back(item); }
    void Remove(const std::vector<T>& items)
    {
        for (const T& item : items)
            Remove(item);
    }
    void Remove(const T& item)
    {
        auto found = std::find(m_list.begin(), m_list.end(), item);
        if (found != m_list.end())
            m_list.erase(found);
    }

    // Engine::InvalidOperationError on an empty list, as for Get.
    const T& GetRandom() const
    {
        CheckNotEmpty();
        return m_list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int32_t>(m_list.size())))];
    }

    int32_t GetIndex(int32_t defaultValue) const
    {
        if (m_useBuckets)
            return Pellix::GetInt(m_saveKey, defaultValue, m_saveSubKey);
        return Engine::Prefs::GetInt(m_saveKey + m_saveSubKey, defaultValue);
    }
    void SetIndex(int32_t value)
    {
        if (m_useBuckets)
            Pellix::SetInt(m_saveKey, value, m_saveSubKey);
        else
            Engine::Prefs::SetInt(m_saveKey + m_saveSubKey, value);
    }
    void IncrementIndex(int32_t increment) { SetIndex(GetIndex(0) + increment); }

    const T& GetCurrent() const { return Get(GetIndex(0)); }
    const std::vector<T>& GetList() const { return m_list; }

    // Looping wraps (over the whole list, or over its last m_loopLastX items) and then clamps into the
    // list; otherwise clamping holds an index past the end at the last item. Engine::InvalidOperationError
    // on an empty list; std::out_of_range for an index that neither brings back into the list.
    const T& Get(int32_t index) const
    {
        CheckNotEmpty();
        CheckLoopLastX(m_loopLastX);
        const int32_t count = static_cast<int32_t>(m_list.size());
        if (m_loop)
        {
            if (m_loopLastX == LOOP_WHOLE_LIST)
                index %= count; // keeps the sign of the index; the clamp below takes a negative to 0
            while (index > count - 1)
                index -= m_loopLastX;
            index = std::clamp(index, 0, count - 1);
        }
        else if (m_clamp)
            index = std::min(index, count - 1);
        if (index < 0 || index >= count)
            throw std::out_of_range(TSelf::StaticType().Name() + ": index " + std::to_string(index) +
                                    " is outside the list of " + std::to_string(count));
        return m_list[static_cast<size_t>(index)];
    }

protected:
    std::vector<T> m_list;                 // designer-set
    bool m_clamp = false;                  // designer-set
    bool m_loop = true;                    // designer-set
    int32_t m_loopLastX = LOOP_WHOLE_LIST; // designer-set
    std::string m_saveKey;
    std::string m_saveSubKey;
    bool m_useBuckets = false;

private:
    static void CheckLoopLastX(int32_t loopLastX)
    {
        if (loopLastX != LOOP_WHOLE_LIST && loopLastX < 1)
            throw Engine::ArgumentError(TSelf::StaticType().Name() + ": m_loopLastX is " +
                                        std::to_string(loopLastX) +
                                        "; it must be -1 (the whole list) or at least 1");
    }
    void CheckNotEmpty() const
    {
        if (m_list.empty())
            throw Engine::InvalidOperationError(TSelf::StaticType().Name() + ": the list is empty");
    }
};
} // namespace PXGameplay
