/*
 * Checks money and named resource counters by calling the two singletons and then reading what
 * they stored. Each test builds its own world before it asks for an instance, so that amounts do
 * not leak between tests. The bank keeps decimal text in the save bucket under one key, while each
 * resource is a preference string named after its id. Purchases compare the price with the amount
 * first; plain additions do not, and may be negative.
 */
#include "gameplay/economy/EconomyKit.h"
#include "gameplay/economy/ResourcesManager.h"
#include "gameplay/economy/SimpleBank.h"

#include "core/Pellix.h"
#include "engine/core/Errors.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

using PXGameplay::ResourcesManager;
using PXGameplay::SimpleBank;

namespace
{
// Uses a member function so that an equal object-and-method pair can be built again to
// unsubscribe.
struct Recorder
{
    std::vector<int64_t> amounts;
    void Money(int64_t amount) { amounts.push_back(amount); }
};
} // namespace

TEST(SimpleBank, InitAnnouncesTheStoredAmountAndAddMoneyStoresDecimalText)
{
    EconomyKit::EconomyWorld w;
    // Both the stored amount and the subscription must be in place before the first Instance()
    // call, because creating the bank loads the amount and announces it.
    Pellix::SetLong("simple_bank_money", 250);
    Recorder recorder;
    SimpleBank::MoneyValueChanged.Add({&recorder, &Recorder::Money});
    const Engine::Ref<SimpleBank> bank = SimpleBank::Instance();
    EXPECT_EQ(recorder.amounts, std::vector<int64_t>{250}); // the loaded amount, once

    // Clears the loaded 250, which would otherwise make the sum 10250.
    bank->OverrideMoney(0);
    bank->AddMoney(10000, "debug");
    EXPECT_EQ(bank->Money(), 10000);
    EXPECT_EQ(recorder.amounts.back(), 10000);
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(w.Stored("simple_bank_money"), nullptr);
    EXPECT_EQ(*w.Stored("simple_bank_money"), PXCore::SaveData::SaveValue("10000"));
    // The recorder is a local while the event is static, so it must be removed before the test
    // returns.
    SimpleBank::MoneyValueChanged.Remove({&recorder, &Recorder::Money});
}

TEST(SimpleBank, PurchaseTakesTheWholeAmountButNeverMore)
{
    EconomyKit::EconomyWorld w;
    const Engine::Ref<SimpleBank> bank = SimpleBank::Instance();
    EXPECT_TRUE(bank->CanAfford(0)); // with nothing in the bank
    bank->OverrideMoney(300);
    // One more than the bank holds: the purchase is refused and the amount stays at 300. Exactly
    // 300 is accepted and leaves 0.
    EXPECT_FALSE(bank->Purchase(301));
    EXPECT_EQ(bank->Money(), 300);
    EXPECT_TRUE(bank->Purchase(300));
    EXPECT_EQ(bank->Money(), 0);
    // Additions are not checked, but they stop at the end of the range rather than wrap.
    bank->OverrideMoney(std::numeric_limits<int64_t>::max() - 1);
    bank->AddMoney(5, "debug");
    EXPECT_EQ(bank->Money(), std::numeric_limits<int64_t>::max());
    // Counts down from the limit itself. The 4 coins cut off by the previous addition are not
    // remembered.
    bank->AddMoney(-10, "debug");
    EXPECT_EQ(bank->Money(), std::numeric_limits<int64_t>::max() - 10);
}

TEST(SimpleBank, TheAmountComesBackInTheNextRun)
{
    EconomyKit::EconomyWorld w;
    SimpleBank::Instance()->AddMoney(12345678901234, "debug");
    // Saves, then rebuilds the world and the store. The bank is asked for again afterwards, so its
    // amount, too large for 32 bits, has to come from the saved text.
    w.Restart();
    EXPECT_EQ(SimpleBank::Instance()->Money(), 12345678901234);
}

TEST(ResourcesManager, PurchasesLowerTheAmountAndTheEntryUntilTheyCannotBePaid)
{
    EconomyKit::EconomyWorld w;
    // Written before registration, which is when the entry is read. From there 10 - 6 leaves 4, a
    // second 6 is refused, and adding -5 gives -1.
    Engine::Prefs::SetString("Resource_wood", "10");
    const Engine::Ref<ResourcesManager> resources = ResourcesManager::Instance();
    resources->RegisterResource("wood");
    EXPECT_TRUE(resources->Purchase("wood", 6));
    EXPECT_EQ(resources->GetResource("wood"), 4);
    EXPECT_EQ(Engine::Prefs::GetString("Resource_wood", ""), "4");
    EXPECT_FALSE(resources->Purchase("wood", 6)); // the first purchase made it unaffordable
    EXPECT_EQ(resources->GetResource("wood"), 4);
    resources->Add("wood", -5); // not checked: it may go below zero
    EXPECT_EQ(Engine::Prefs::GetString("Resource_wood", ""), "-1");
}

TEST(ResourcesManager, EntriesThatAreNotNumbersRegisterWithZero)
{
    EconomyKit::EconomyWorld w;
    const Engine::Ref<ResourcesManager> resources = ResourcesManager::Instance();
    // The whole text has to be a number in range: "12abc" does not count as 12, and the
    // twenty-digit value gives 0 instead of the largest amount.
    for (const char* text : {"", "many", "12abc", "99999999999999999999"})
    {
        // Each text makes its own id, since registering the same one twice throws.
        const std::string id = std::string("r") + text;
        Engine::Prefs::SetString("Resource_" + id, text);
        resources->RegisterResource(id);
        EXPECT_EQ(resources->GetResource(id), 0) << '"' << text << '"';
    }
}

TEST(ResourcesManager, UnregisteredAndTwiceRegisteredIdsAreProgrammingErrors)
{
    EconomyKit::EconomyWorld w;
    const Engine::Ref<ResourcesManager> resources = ResourcesManager::Instance();
    // An unknown id is not created on first use, not even by Add.
    EXPECT_THROW(resources->GetResource("gems"), std::out_of_range);
    EXPECT_THROW(resources->Add("gems", 1), std::out_of_range);
    EXPECT_THROW(resources->CanAfford("gems", 1), std::out_of_range);
    EXPECT_THROW(resources->Purchase("gems", 1), std::out_of_range);
    resources->RegisterResource("gems");
    EXPECT_THROW(resources->RegisterResource("gems"), Engine::InvalidOperationError);
}
