/*
 * Names the keys under which the game's progress is stored and enters them in the map that leads
 * from a key to its bucket. Values, change tracking, loading and saving are inherited from
 * BucketBase. None of the migration hooks is overridden, so a key whose text changes is not
 * carried over: the old value stays under the old text and the new key reads as its default.
 */
#pragma once
#include "core/save_data/BucketBase.h"

// The game's progress: money, scores, experience, level progress, upgrades, cosmetics and rewards.
// Upgrade, cosmetic and score keys take a sub-key (the upgrade name, the cosmetic system, the score
// placement). The texts of UPGRADE_UNAFFORD_COUNT and UPGRADE_AFFORD_COUNT end in "_cost": the text is
// what is stored.
class BucketGameplaySubmodule : public PXCore::SaveData::BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAYSUBMODULE";
    // The text, not the constant's name, is the stored identity. Renaming a constant leaves saved
    // games as they are, while editing its text, say "current_xp" to "xp", makes lookups miss the
    // value saved before.
    static constexpr const char* SIMPLE_BANK_MONEY = "simple_bank_money";
    static constexpr const char* SCORE_MANAGER_BEST_SCORE = "best_score";
    static constexpr const char* EXP_MANAGER_CURRENT_XP = "current_xp";
    static constexpr const char* EXP_MANAGER_CURRENT_LEVEL = "current_level";
    static constexpr const char* PROGRESS_MANAGER_LEVEL = "progress_manager_level";
    static constexpr const char* PROGRESS_MANAGER_STAGE = "progress_manager_stage";
    static constexpr const char* UPGRADE_MANAGER_UPGRADE = "upgrade_manager_upgrade";
    static constexpr const char* WHILE_AWAY_TIME_STAMP = "while_away_time_stamp";
    static constexpr const char* UPGRADE_PURCHASED = "upgrade_purchased";
    static constexpr const char* UPGRADE_UNAFFORD_COUNT = "upgrade_unafford_cost";
    static constexpr const char* UNLOCKED_ITEMS = "unlocked_items";
    static constexpr const char* SKIPPED_ITEMS = "skipped_items";
    static constexpr const char* CURRENT_COSMETIC_ITEM = "current_cosmetic";
    static constexpr const char* PRIZE_BOX_KEYS = "prize_box_keys";
    static constexpr const char* PRIZE_BOX_CURRENT_INDEX = "prize_box_current_index";
    // The constant says PERCENT but the stored text ends in "progress"; search saved data for the
    // text.
    static constexpr const char* PROGRESS_REWARD_CURRENT_PERCENT = "progress_reward_current_progress";
    static constexpr const char* SEEN_COSMETICS = "seen_cosmetics";
    static constexpr const char* DOUBLE_BUTTON_IGNORE_COUNT = "double_button_ignore_count";
    static constexpr const char* VISITS_TO_PRIZE_BOX_SCREEN = "visits_to_prize_box_screen";
    static constexpr const char* COSMETIC_UNLOCK_INDEX = "cosmetic_unlock_index";
    // This text starts with the whole text of VISITS_TO_PRIZE_BOX_SCREEN, yet the two are separate
    // entries in the key map, which compares whole texts.
    static constexpr const char* VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC =
        "visits_to_prize_box_screen_no_cosmetic";
    static constexpr const char* UPGRADE_AFFORD_COUNT = "upgrade_afford_cost";
    static constexpr const char* UPGRADE_DECAY = "upgrade_decay";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(PXCore::SaveData::KeyBucketDict& keyBucketDict) override
    {
        // Each constant above except BUCKET_KEY is listed. A new one must be added here too, since
        // declaring it puts nothing in the map. Its text must also be unique across buckets: one
        // that another bucket has registered raises InvalidOperationError.
        RegisterKeys(keyBucketDict, {SIMPLE_BANK_MONEY,
                                     SCORE_MANAGER_BEST_SCORE,
                                     EXP_MANAGER_CURRENT_XP,
                                     EXP_MANAGER_CURRENT_LEVEL,
                                     PROGRESS_MANAGER_LEVEL,
                                     PROGRESS_MANAGER_STAGE,
                                     UPGRADE_MANAGER_UPGRADE,
                                     WHILE_AWAY_TIME_STAMP,
                                     UPGRADE_PURCHASED,
                                     UPGRADE_UNAFFORD_COUNT,
                                     UNLOCKED_ITEMS,
                                     SKIPPED_ITEMS,
                                     CURRENT_COSMETIC_ITEM,
                                     PRIZE_BOX_KEYS,
                                     PRIZE_BOX_CURRENT_INDEX,
                                     PROGRESS_REWARD_CURRENT_PERCENT,
                                     SEEN_COSMETICS,
                                     DOUBLE_BUTTON_IGNORE_COUNT,
                                     VISITS_TO_PRIZE_BOX_SCREEN,
                                     COSMETIC_UNLOCK_INDEX,
                                     VISITS_TO_PRIZE_BOX_SCREEN_NO_COSMETIC,
                                     UPGRADE_AFFORD_COUNT,
                                     UPGRADE_DECAY});
    }
};
