/*
 * Hands out names one after another from two lists, a main one and a restricted one, each joined
 * from the constant tables below on first use. A draw reads the entry at a cursor, moves the
 * cursor on and wraps it at the end of the list, so the draw itself involves no chance. Variety
 * comes from ShuffleList, which reorders both lists; until it is called, names come out in table
 * order. Callers get references into the lists, not copies.
 */
#include "gameplay/kit/RandomAINameManager.h"

#include "engine/math/Random.h"
#include "gameplay/motion/ListExtensions.h"

#include <iterator>
#include <stdexcept>

namespace
{
// Gamer tags and given names that open both lists.
constexpr const char* SHARED_OPENING[] = {
    "IronWaffle",    "Arlo",     "CrimsonAcorn29", "Bram",    "IronBeetle20",  "Caspian",
    "ZippyAnvil",    "Dorian",   "RustyLynx",      "Emmet",   "JollyMantis",   "Fenwick",
    "BoldPebble",    "Gideon",   "CrimsonDingo",   "Hollis",  "QuietBison",    "Ivor",
    "DizzyPigeon",   "Jasper",   "FrostyBison",    "Kellan",  "QuietYeti",     "Lorcan",
    "SilentGecko19", "Merrick",  "SlyFalcon",      "Nolan",   "WildBiscuit47", "Orrin",
    "TurboSprout96", "Percival", "LuckyLantern",   "Quentin", "SunnyPigeon23", "Roscoe",
    "LuckyGecko87",  "Silas",    "StormyWombat",   "Tobias",  "PixelSprout",   "Ulric",
    "MossyFalcon",   "Vaughn",   "MossyWombat",    "Wendell", "DizzyPebble",   "Xavier",
    "IronComet",     "Yorick",   "GentleComet87",  "Zeke",    "LunarLantern",  "Barnaby",
    "WobblyPebble",  "Cyrus",    "JollyWaffle8",   "Desmond", "DizzyPuffin",   "Ellis",
    "RapidMuffin",   "Fitz",
};

// Male given names in Han, hiragana and Hangul (the main list only).
constexpr const char* MAIN_MALE_NAMES[] = {
    // Chinese, male
    "李明轩",
    "王浩然",
    "张子豪",
    "刘宇航",
    "陈俊杰",
    "杨博文",
    "赵思远",
    "黄志强",
    "周天佑",
    "吴嘉乐",
    "徐振宇",
    "孙立伟",
    "马晨阳",
    "朱一鸣",
    "胡建国",
    "郭文涛",
    "何子墨",
    "高远航",
    "林泽宇",
    "罗鹏飞",
    // Japanese, male
    "はると",
    "そうた",
    "ゆうき",
    "けんじ",
    "たくみ",
    "りょう",
    "だいち",
    "しょうへい",
    "こうき",
    "ひろと",
    "れん",
    // Korean, male
    "민준",
    "서준",
    "도윤",
    "예준",
    "시우",
    "하준",
    "주원",
    "지호",
    "준서",
    "현우",
};

// Gamer tags, then female given names, in both lists.
constexpr const char* SHARED_MIDDLE[] = {
    "CopperQuokka",  "DizzyGecko46",   "NimbleMoose33",   "QuietCobra",     "CosmicMuffin94",
    "CosmicLynx",    "MightyLantern",  "NimbleFalcon",    "ZippyFerret64",  "QuietToad",
    "CopperFerret",  "CosmicFerret60", "SaltyGecko57",    "BoldFerret",     "NeonSquid28",
    "NeonHeron",     "ShadowPigeon",   "MossyQuokka24",   "LunarHeron36",   "BoldQuokka95",
    "CrimsonMantis", "NimbleSprout92", "GentleThistle30", "NeonTapir19",    "WildLynx",
    "CleverSprout9", "PixelCobra",     "SleepyWalrus",    "GentleOtter",    "WobblyBeetle",
    "LuckySprout",   "NeonOtter10",    "SleepyThistle76", "LunarThistle95", "SaltyBison",
    "ZippyCobra",    "CopperPanda",    "ZippyPanda93",    "TurboFalcon",    "SunnyTuba47",
    "BraveRocket",   "CleverBison3",   "SaltyAnvil97",    "SlyLynx",        "SwiftHeron67",
    "Adela",         "Beatrix",        "Clementine",      "Delphine",       "Edwina",
    "Flora",         "Greta",          "Hazel",           "Imogen",         "Juniper",
    "Kestrel",       "Lavinia",        "Marigold",        "Nell",           "Opal",
    "Primrose",      "Rosalind",       "Sybil",           "Tamsin",         "Ursula",
    "Verity",        "Winifred",       "Yvette",          "Zinnia",         "Agatha",
    "Bryony",        "Cordelia",       "Dulcie",          "Eloise",         "Fern",
    "Georgina",      "Harriet",        "Isolde",          "Jessamy",        "Lettice",
    "Mabel",         "Nerys",          "Odette",          "Philippa",       "Rowena",
};

// Female given names in Han, hiragana and Hangul (the main list only).
constexpr const char* MAIN_FEMALE_NAMES[] = {
    // Chinese, female
    "王雨桐",
    "李欣怡",
    "张梓涵",
    "刘诗琪",
    "陈佳怡",
    "杨思雨",
    "赵紫萱",
    "黄梦瑶",
    "周晓彤",
    "吴雅婷",
    "徐若曦",
    "孙语嫣",
    "马可馨",
    "朱静怡",
    "胡婉清",
    "郭梓萌",
    "何芷若",
    "高欣妍",
    "林慧敏",
    "罗月婵",
    // Japanese, female
    "さくら",
    "ゆい",
    "はるか",
    "あおい",
    "みさき",
    "ひなた",
    "ことね",
    "まゆ",
    "なつみ",
    "かえで",
    "すずね",
    // Korean, female
    "서연",
    "지우",
    "하은",
    "수아",
    "지민",
    "윤서",
    "채원",
    "다은",
    "예린",
    "소율",
};

// More gamer tags, in both lists.
constexpr const char* SHARED_TAGS[] = {
    "CrimsonRocket", "LunarRaven61",    "TinyWaffle",    "NeonAcorn",     "CrimsonCobra",   "SwiftYeti",
    "TinyMuffin74",  "SolarSquid43",    "AmberToad46",   "MossyMantis",   "QuietLantern30", "SpicyPebble26",
    "AmberKettle11", "ShadowThistle72", "WobblyDingo40", "CosmicSquid",   "CosmicAnvil",    "GentleGecko",
    "TinyWalrus",    "FuzzyRaven",      "SilentFalcon",  "CosmicAcorn86", "NeonPigeon",
};

// The main list's last gamer tags.
constexpr const char* MAIN_TAGS[] = {
    "VelvetBiscuit46",
    "ShadowMuffin",
    "SunnyQuokka",
};

// The restricted list's own entries.
constexpr const char* RESTRICTED_ONLY[] = {
    "QuietPanda",     "MightyToad57",   "AmberMoose",      "SaltyBeetle77",   "QuietMoose",
    "ShadowYeti19",   "WildSprout",     "CopperLantern",   "NeonFerret31",    "SunnyYeti",
    "TurboYeti",      "NeonPanda",      "StormyWalrus15",  "SleepyHeron4",    "TinyAnvil79",
    "CrimsonMoose18", "MightyNoodle",   "LunarMarmot19",   "SleepyBison77",   "TurboLynx91",
    "BoldMuffin",     "ZippyPuffin81",  "WobblySprout",    "ShadowKettle",    "VelvetBadger43",
    "CleverPebble60", "WildThistle94",  "MightyBiscuit34", "GentleMuffin",    "SaltyHeron",
    "CrimsonFalcon",  "CrimsonToad",    "FuzzyBeetle",     "PixelPanda52",    "FrostyBiscuit47",
    "WildLantern29",  "RustyWalrus11",  "FrostyBadger",    "SaltyYeti28",     "TurboNoodle",
    "LunarMuffin",    "WildNoodle2",    "SunnyLantern",    "RustySquid",      "CleverBeetle",
    "WobblyAnvil",    "MossyPigeon53",  "NimbleLynx11",    "MossyMuffin78",   "MightyRocket94",
    "RapidSquid",     "QuietNoodle46",  "SleepySquid",     "SlyMantis",       "RapidKettle",
    "BraveWaffle",    "CopperPebble",   "TinyThistle",     "JollyPebble87",   "MossyRocket69",
    "RapidMantis",    "MossyPanda28",   "RustyRaven",      "CrimsonFerret",   "ZippyGecko82",
    "CosmicToad25",   "ZippyBison",     "CrimsonPickle79", "FrostyOtter63",   "TinyMantis",
    "DizzyLantern",   "MightyFerret",   "CopperPickle",    "SunnyOtter",      "QuietPigeon",
    "AmberWalrus",    "FuzzyMoose64",   "NimbleWalrus",    "RustySprout47",   "MightyBeetle",
    "BraveAcorn",     "BravePebble",    "CosmicRocket",    "ShadowLantern42", "RustyYeti",
    "SwiftPanda51",   "SunnyWombat",    "StormyBiscuit74", "MossyThistle",    "SilentToad",
    "DizzySprout",    "GentlePigeon12", "TinyDingo35",     "LuckyLynx",       "PixelWaffle9",
    "NimbleRaven",    "SpicyRocket14",  "JollyBison",      "SleepyMoose",     "CrimsonYeti97",
    "SwiftCobra",
};

// Copies the given tables into one list, in argument order: each table's length N is deduced from
// its array type, and the comma fold inserts the tables from left to right. It needs at least one
// table, as a sum over no lengths does not compile.
template <size_t... N> std::vector<std::string> Joined(const char* const (&... parts)[N])
{
    std::vector<std::string> names;
    // Room for the total is set aside first, so the inserts do not reallocate. For the main list
    // that is 62 + 41 + 85 + 41 + 23 + 3 = 255 names.
    names.reserve((N + ...));
    (names.insert(names.end(), std::begin(parts), std::end(parts)), ...);
    return names;
}

std::vector<std::string>& MainList()
{
    // Built on the first call and kept until the program ends, so references to the list stay
    // valid and no other static has to be set up before it. It is not const because ShuffleList
    // reorders it in place.
    static std::vector<std::string> names =
        Joined(SHARED_OPENING, MAIN_MALE_NAMES, SHARED_MIDDLE, MAIN_FEMALE_NAMES, SHARED_TAGS, MAIN_TAGS);
    return names;
}

// Latin letters only, for places where the font or the audience calls for them.
std::vector<std::string>& RestrictedList()
{
    // Holds 62 + 85 + 23 + 101 = 271 names, 16 more than the main list. The shared names are
    // copied into each list, so a name drawn from one can also come up from the other.
    static std::vector<std::string> names =
        Joined(SHARED_OPENING, SHARED_MIDDLE, SHARED_TAGS, RESTRICTED_ONLY);
    return names;
}
} // namespace

void RandomAINameManager::ShuffleList(int32_t newSeed)
{
    // Only a positive seed restarts the engine's generator, and that affects whatever else draws
    // from it. Zero or a negative seed leaves its state alone.
    if (newSeed > 0)
        Engine::Random::InitState(newSeed);
    // The cursor is not reset, so the next draw carries on from the same position in the new
    // order. A reference from an earlier draw points at a slot in the list, not at a name, and may
    // read differently after this; copy a name that has to last.
    ListExtensions::Shuffle(MainList());
    ListExtensions::Shuffle(RestrictedList());
}

const std::string& RandomAINameManager::GetRandomName()
{
    return Draw(MainList());
}

const std::string& RandomAINameManager::GetRandomNameRestricted()
{
    // Moves the same cursor as GetRandomName: after a main draw at position 4, a restricted draw
    // takes position 5 of its own list.
    return Draw(RestrictedList());
}

const std::vector<std::string>& RandomAINameManager::NameList()
{
    // The live list in its current order, so a later shuffle shows through the reference. Reading
    // it does not move the cursor.
    return MainList();
}

const std::vector<std::string>& RandomAINameManager::NameListRestricted()
{
    return RestrictedList();
}

const std::string& RandomAINameManager::Draw(const std::vector<std::string>& list)
{
    // The cursor is shared by both lists, and the restricted one is longer: a cursor that restricted
    // draws moved past this list's end starts this list again from its first entry.
    if (m_currentIndex < 0 || static_cast<size_t>(m_currentIndex) >= list.size())
        m_currentIndex = 0;
    // The cursor is in range by now, so at() could throw only for an empty list, and both lists
    // are built from tables that have entries.
    const std::string& name = list.at(static_cast<size_t>(m_currentIndex));
    ++m_currentIndex;
    // Wraps straight after the draw, so the cursor left behind fits the list just used. A main
    // draw at position 254 leaves 0, while a restricted draw there leaves 255, which the check at
    // the top turns into 0 if the main list is next.
    if (static_cast<size_t>(m_currentIndex) >= list.size())
        m_currentIndex = 0;
    return name;
}
