/*
 * Creates ranked players, lets the world sort them and checks the order, the change notices and
 * what the cells and the real-time widget display; a second group of tests draws and shuffles
 * names. Point changes reach the order at the next world.Step, so the ranking tests change, step
 * and then look. The ranking and the name lists with their cursor are static and outlive a test:
 * the Rankings fixture clears the ranking, while the name tests work on whatever state they find.
 */
#include "gameplay/kit/Ranking.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/kit/RandomAINameManager.h"
#include "gameplay/kit/RankedPlayer.h"
#include "gameplay/kit/RankingCell.h"
#include "gameplay/kit/RealTimeRankingWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using PXGameplay::RankedPlayer;
using PXGameplay::Ranking;
using PXGameplay::RankingCell;

class Rankings : public ::testing::Test
{
protected:
    // Clearing comes before listening, so a notice raised by the clearing could not be counted.
    Rankings()
    {
        PXCore::RegisterFrameworkTypes();
        Ranking::Clear();
        Ranking::RankingChanged.Add({this, &Rankings::Heard});
    }
    // The callback points at this fixture and RankingChanged outlives it, so it must be taken off
    // with an equal callback. This body runs before the world member is destroyed, so notices
    // raised during that teardown no longer arrive here.
    ~Rankings() override { Ranking::RankingChanged.Remove({this, &Rankings::Heard}); }

    // The player joins the ranking without a call to RegisterElement, but its place is settled by
    // the next world.Step, so Order is read after that.
    RankedPlayer& Player(const std::string& name, int32_t points, bool local = false)
    {
        RankedPlayer& player = Engine::GameObject::Create(name).AddComponent<RankedPlayer>();
        player.Init(name, local);
        player.SetPoints(points);
        return player;
    }
    // Reads the list as the last sort left it, which can lag behind the players' present points.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (const RankedPlayer* player : Ranking::RankedPlayers())
            names.push_back(player->Name());
        return names;
    }
    void Heard() { ++notices; }

    Engine::Testing::World world;
    int notices = 0;
};

TEST_F(Rankings, SortsByPointsThenTheLocalPlayerThenNamesDescending)
{
    using Names = std::vector<std::string>;
    struct Case
    {
        const char* what;
        std::vector<std::tuple<std::string, int32_t, bool>> players; // name, points, local
        Names order;
    };
    // The tied computer players are created as Bea, cal, Abe, which is neither the expected order
    // nor its reverse, so the result has to come from the sort. Their descending order is the same
    // whether or not upper and lower case are told apart.
    const Case cases[] = {
        {"more points first", {{"ada", 3, false}, {"bo", 9, false}, {"cy", 5, false}}, {"bo", "cy", "ada"}},
        {"a tie goes to the local player", {{"zed", 10, false}, {"me", 10, true}}, {"me", "zed"}},
        {"the local player still needs the points", {{"me", 9, true}, {"zed", 10, false}}, {"zed", "me"}},
        {"computer players tied: names descending",
         {{"Bea", 4, false}, {"cal", 4, false}, {"Abe", 4, false}},
         {"cal", "Bea", "Abe"}},
    };
    for (const Case& c : cases)
    {
        std::vector<RankedPlayer*> made;
        for (const auto& [name, points, local] : c.players)
            made.push_back(&Player(name, points, local));
        world.Step();
        EXPECT_EQ(Order(), c.order) << c.what;
        // The ranking is static, so players left alive would be sorted into the next case. The
        // check below follows without a step: leaving the list does not wait for the frame's sort.
        for (RankedPlayer* player : made)
            Engine::Object::DestroyImmediate(&player->GameObject());
        EXPECT_TRUE(Ranking::RankedPlayers().empty()) << c.what << ": destroyed players leave the ranking";
    }
    const RankedPlayer& same = Player("same", 1);
    // A comparison used for sorting has to call an element equal to itself, even after points,
    // local flag and name have all been tried.
    EXPECT_EQ(Ranking::Instance()->Compare(same, same), 0);
}

TEST_F(Rankings, ManyChangesInAFrameMakeOneSortAndOneNotice)
{
    RankedPlayer& a = Player("a", 0);
    RankedPlayer& b = Player("b", 5);
    world.Step();
    ASSERT_EQ(Order(), (std::vector<std::string>{"b", "a"}));
    // Drops the notice of the first sort, so that the counts below start from the changes made
    // here.
    notices = 0;

    // Three additions take a from 0 to 6 points, past b's 5, so the one sort has a visible effect.
    a.AddPoints(2);
    a.AddPoints(2);
    a.AddPoints(2);
    EXPECT_EQ(notices, 0) << "changes wait for the frame's sort";
    EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a"}));
    world.Step();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b"}));
    world.Step(3);
    EXPECT_EQ(notices, 1) << "no change, no notice";

    // Stepping after the reset matters: a sort it had requested would raise its notice in that
    // frame, not at once.
    b.Reset();
    world.Step();
    EXPECT_EQ(notices, 1) << "a reset is silent";
    Ranking::RegisterElement(b);
    EXPECT_EQ(Ranking::RankedPlayers().size(), 2u) << "registering twice lists once";
}

TEST_F(Rankings, ACellShowsPlacePointsAndTheWinningColours)
{
    const Engine::Ref<Engine::GameObject> model =
        Engine::Resources::Load<Engine::GameObject>("Kit/RankingCell");
    ASSERT_TRUE(model);
    RankingCell& cell = *Engine::Instantiate(*model).GetComponent<RankingCell>();
    // The ranking is not sorted here, because the cell is told its place by Init and does not look
    // it up.
    const RankedPlayer& player = Player("Marigold", 120);
    const Engine::Image& icon = *cell.Transform().Find("Icon")->GameObject().GetComponent<Engine::Image>();
    // The path is looked up from the cell's own transform. The place label hangs below the icon,
    // so it is reached with two Find calls instead of this helper.
    const auto text = [&](const char* path)
    { return cell.Transform().Find(path)->GameObject().GetComponent<Engine::Text>()->GetText(); };

    // Positions are 0-based and the label is 1-based, so position 0 reads "1".
    cell.Init(player, 0);
    EXPECT_EQ(text("Name"), "Marigold");
    EXPECT_EQ(text("Points"), "120pts");
    EXPECT_EQ(
        cell.Transform().Find("Icon")->Find("Position")->GameObject().GetComponent<Engine::Text>()->GetText(),
        "1");
    const Engine::Color expected[] = {Engine::Color::Yellow(), Engine::Color::Gray(),
                                      Engine::Color::Magenta()};
    for (int32_t position = 0; position < 3; ++position)
    {
        cell.Init(player, position);
        EXPECT_EQ(icon.Color(), expected[position]) << position;
    }
    // The same cell was last initialised at position 2 and is still magenta, so a different colour
    // now shows that Init sets the normal one again and does not leave the old one.
    cell.Init(player, 7);
    EXPECT_NE(icon.Color(), Engine::Color::Magenta()) << "from 4th on, the normal colour";
}

TEST_F(Rankings, TheRealTimeWidgetShowsTheTopAndALocalPlayerBelowItInTheExtraCell)
{
    struct Case
    {
        const char* what;
        int32_t players;
        int32_t localPlace; // 1-based; 0 for no local player
        int32_t cellsShown;
        const char* extraPosition; // the extra cell's label, or none when it is hidden
    };
    // The panel has three cells plus the extra one. A local player in 5th place gets the extra
    // cell with its real place "5", not "4" for the next line; one in 2nd place already has a
    // normal cell, so the extra one stays hidden.
    const Case cases[] = {
        {"local player 5th of 6", 6, 5, 3, "5"},          {"local player last of 8", 8, 8, 3, "8"},
        {"local player among the top", 6, 2, 3, nullptr}, {"no local player at all", 6, 0, 3, nullptr},
        {"fewer players than cells", 2, 0, 2, nullptr},   {"nobody", 0, 0, 0, nullptr},
    };
    const Engine::Ref<Engine::GameObject> model =
        Engine::Resources::Load<Engine::GameObject>("Kit/RankingCell");
    ASSERT_TRUE(model);
    for (const Case& c : cases)
    {
        Engine::GameObject& panel = Engine::GameObject::Create("Ranking");
        std::vector<Engine::Ref<RankingCell>> cells;
        for (int k = 0; k < 3; ++k)
            cells.emplace_back(Engine::Instantiate(*model, &panel.Transform()).GetComponent<RankingCell>());
        RankingCell& extra = *Engine::Instantiate(*model, &panel.Transform()).GetComponent<RankingCell>();
        PXGameplay::RealTimeRankingWidget& widget = panel.AddComponent<PXGameplay::RealTimeRankingWidget>();
        widget.SetCells(cells, &extra);
        // Refreshed by hand because no player exists yet, so no sort has given notice. This also
        // hides the extra cell before the first real ranking arrives.
        widget.Refresh();
        EXPECT_FALSE(extra.GameObject().ActiveSelf()) << c.what << ": an empty ranking has no extra line";

        std::vector<RankedPlayer*> made;
        // Points fall as the place rises, p1 with 99 and p5 with 95, so the number in a name is
        // also the player's expected place.
        for (int32_t place = 1; place <= c.players; ++place)
            made.push_back(&Player("p" + std::to_string(place), 100 - place, place == c.localPlace));
        world.Step(); // the sort's notice refreshes the widget

        int32_t shown = 0;
        for (const Engine::Ref<RankingCell>& cell : cells)
            shown += cell->GameObject().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.cellsShown) << c.what;
        if (c.cellsShown > 0)
        {
            EXPECT_EQ(
                cells[0]->Transform().Find("Name")->GameObject().GetComponent<Engine::Text>()->GetText(),
                "p1")
                << c.what;
        }
        EXPECT_EQ(extra.GameObject().ActiveSelf(), c.extraPosition != nullptr) << c.what;
        if (c.extraPosition)
        {
            // Label and name must agree: for the 5th player both carry the 5, which ties the
            // displayed place to the right player.
            const Engine::Transform& label = *extra.Transform().Find("Icon")->Find("Position");
            EXPECT_EQ(label.GameObject().GetComponent<Engine::Text>()->GetText(), c.extraPosition) << c.what;
            EXPECT_EQ(extra.Transform().Find("Name")->GameObject().GetComponent<Engine::Text>()->GetText(),
                      "p" + std::string(c.extraPosition))
                << c.what;
        }
        // Players and panel both go, so the next case starts with an empty ranking and its own
        // widget as the one that listens.
        for (RankedPlayer* player : made)
            Engine::Object::DestroyImmediate(&player->GameObject());
        Engine::Object::DestroyImmediate(&panel);
    }
}

// Needs the lists in their initial order, because it checks runs of neighbouring names; it has to
// run before a test in the same process shuffles them.
TEST(RandomAINameManager, TheListsHaveTheirSizesGroupsAndScripts)
{
    const std::vector<std::string>& main = RandomAINameManager::NameList();
    const std::vector<std::string>& restricted = RandomAINameManager::NameListRestricted();
    ASSERT_EQ(main.size(), 255u);
    ASSERT_EQ(restricted.size(), 271u);
    EXPECT_EQ(std::set<std::string>(main.begin(), main.end()).size(), main.size()) << "no name twice";
    EXPECT_EQ(std::set<std::string>(restricted.begin(), restricted.end()).size(), restricted.size());

    // Latin here means plain ASCII: in UTF-8 every byte of a longer character is 0x80 or above, so
    // one such byte is enough to say no. An empty name is not Latin either.
    const auto latin = [](const std::string& name)
    {
        for (const char ch : name)
            if (static_cast<unsigned char>(ch) >= 0x80)
                return false;
        return !name.empty();
    };
    // The script of a name's first character: 'L'atin, 'H'an, 'K'ana (hiragana), hangu'G'.
    const auto script = [&](const std::string& name)
    {
        if (latin(name))
            return 'L';
        // Puts together the code point of a three-byte UTF-8 character: 4 bits of the first byte
        // and 6 of each of the next two. The bytes E3 81 82 give 0x3042, which lies in the
        // hiragana range. A name that is not ASCII must therefore start with a three-byte
        // character.
        const auto* b = reinterpret_cast<const unsigned char*>(name.data());
        const unsigned code = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
        if (code >= 0x3040 && code <= 0x309F)
            return 'K';
        if (code >= 0xAC00 && code <= 0xD7AF)
            return 'G';
        if (code >= 0x4E00 && code <= 0x9FFF)
            return 'H';
        return '?';
    };
    std::string groups;
    // A letter is added when the script changes, so a run of 62 Latin names leaves a single L and
    // the string lists the runs in order.
    for (const std::string& name : main)
        if (groups.empty() || groups.back() != script(name))
            groups += script(name);
    EXPECT_EQ(groups, "LHKGLHKGL");
    // Lengths of the nine runs, matching groups letter by letter. They add up to 255, so the walk
    // below covers the whole main list.
    const int sizes[] = {62, 20, 11, 10, 85, 20, 11, 10, 26};
    size_t at = 0;
    for (int k = 0; k < 9; ++k)
    {
        for (int i = 0; i < sizes[k]; ++i)
            EXPECT_EQ(script(main[at + i]), groups[k]) << "entry " << at + i;
        at += sizes[k];
    }
    for (const std::string& name : restricted)
        EXPECT_TRUE(latin(name)) << name;

    EXPECT_TRUE(std::equal(main.begin(), main.begin() + 62, restricted.begin())) << "the same first 62";
    const std::set<std::string> inMain(main.begin(), main.end());
    int shared = 0;
    for (const std::string& name : restricted)
        shared += inMain.count(name) ? 1 : 0;
    // The restricted list is all Latin, so it can share no more than the main list's 173 Latin
    // names (62 + 85 + 26); 170 of them are in both.
    EXPECT_EQ(shared, 170);
}

TEST(RandomAINameManager, NamesRepeatOnlyOnceAListIsUsedUp)
{
    RandomAINameManager::ShuffleList(18);
    for (const bool restricted : {false, true})
    {
        const size_t size = restricted ? 271 : 255;
        std::set<std::string> drawn;
        std::string first;
        // Drawing as many names as the list holds, without a repeat, means each was drawn once.
        // This works from any starting place in the list, which the second round needs because it
        // goes on from the cursor the first one left.
        for (size_t k = 0; k < size; ++k)
        {
            const std::string name = restricted ? RandomAINameManager::GetRandomNameRestricted()
                                                : RandomAINameManager::GetRandomName();
            if (k == 0)
                first = name;
            EXPECT_TRUE(drawn.insert(name).second) << name << " came back after " << k << " draws";
        }
        const std::string next = restricted ? RandomAINameManager::GetRandomNameRestricted()
                                            : RandomAINameManager::GetRandomName();
        EXPECT_EQ(next, first) << "draw " << size + 1 << " starts the list again";
    }
}

TEST(RandomAINameManager, RestrictedDrawsPastTheMainListsEndLeaveAReadableMainName)
{
    // Put the shared cursor at 0, then move it past the main list's 255 entries.
    while (RandomAINameManager::CurrentIndex() != 0)
        RandomAINameManager::GetRandomNameRestricted();
    // Index 259 is the last one drawn, still inside the restricted list's 271 names but past the
    // main list's 255.
    for (int k = 0; k < 260; ++k)
        RandomAINameManager::GetRandomNameRestricted();
    ASSERT_EQ(RandomAINameManager::CurrentIndex(), 260);
    // Index 260 does not exist in the main list, so the draw starts again at entry 0 and leaves
    // the cursor at 1.
    EXPECT_EQ(RandomAINameManager::GetRandomName(), RandomAINameManager::NameList().front());
    EXPECT_EQ(RandomAINameManager::CurrentIndex(), 1);
}

TEST(RandomAINameManager, EqualSeedsShuffleAlikeAndSeedZeroShufflesWithoutReseeding)
{
    using Names = std::vector<std::string>;
    // The lists are shuffled in place, so equal seeds show as equal permutations of what they found.
    const auto permutation = [](const Names& before, const Names& after)
    {
        // Gives, for each name in its new place, the index it had before: {a, b, c} shuffled to
        // {c, a, b} gives {2, 0, 1}. This relies on names being unique within the list.
        std::vector<size_t> moved;
        for (const std::string& name : after)
            moved.push_back(
                static_cast<size_t>(std::find(before.begin(), before.end(), name) - before.begin()));
        return moved;
    };
    // A streamState of 0 leaves the random stream as it is; a positive one sets it first, which
    // matters for seed 0 because that shuffle draws from the current stream.
    const auto shuffled = [&](int32_t seed, int32_t streamState)
    {
        if (streamState > 0)
            Engine::Random::InitState(streamState);
        // This has to be a copy: NameList returns a reference to the list that ShuffleList is
        // about to reorder.
        const Names before = RandomAINameManager::NameList();
        RandomAINameManager::ShuffleList(seed);
        return permutation(before, RandomAINameManager::NameList());
    };
    const std::vector<size_t> seven = shuffled(7, 0);
    EXPECT_EQ(shuffled(7, 0), seven);
    EXPECT_NE(shuffled(3, 0), seven);
    // Seed 0 leaves the stream alone: from equal stream states it shuffles alike, and it does shuffle.
    const std::vector<size_t> fromEleven = shuffled(0, 11);
    EXPECT_EQ(shuffled(0, 11), fromEleven);
    // Had seed 0 moved nothing, both results would be the identity permutation and equal, so the
    // difference proves that it shuffles and follows the stream.
    EXPECT_NE(shuffled(0, 12), fromEleven);
}
} // namespace
