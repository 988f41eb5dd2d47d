#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Display names for computer players, drawn in turn from two built-in lists: the main one mixes Latin,
// Han, kana and Hangul names; the restricted one holds Latin-alphabet names only. Both share one
// cursor, so names repeat only once a list is used up.
class RandomAINameManager
{
public:
    // Reseeds the engine's random stream first when newSeed > 0, so equal seeds give equal orders.
    static void ShuffleList(int32_t newSeed);
    static const std::string& GetRandomName();
    static const std::string& GetRandomNameRestricted();

    static const std::vector<std::string>& NameList();
    static const std::vector<std::string>& NameListRestricted();
    static int32_t CurrentIndex() { return m_currentIndex; }

private:
    static const std::string& Draw(const std::vector<std::string>& list);

    static inline int32_t m_currentIndex = 0;
};
