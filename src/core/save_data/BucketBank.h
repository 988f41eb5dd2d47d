#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// Currency amounts. Not created by the store; a game adds it through its delegate.
class BucketBank : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_BANK";
    static constexpr const char* BANK_CURRENCY_AMMOUNT = "bank_currency_ammount";
    static constexpr const char* BANK_CURRENCY_GIFT_REGISTRATION = "bank_currency_gift_registration";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override
    {
        RegisterKeys(keyBucketDict, {BANK_CURRENCY_AMMOUNT, BANK_CURRENCY_GIFT_REGISTRATION});
    }
};
} // namespace PXCore::SaveData
