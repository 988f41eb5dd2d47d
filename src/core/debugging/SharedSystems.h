#pragma once
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The framework's log channels. A game that needs more continues the values at MAX_SYSTEMS with an
// enumeration of its own, whose last value is again a count marker that gets no channel.
struct SharedSystems
{
    enum Systems : int32_t
    {
        SERVER,
        OS_MESSAGES,
        HTTP_REQUEST,
        HTTP_RESPONSE,
        SERVER_OBJECT,
        SERVER_CACHE,
        ANALYTICS,
        UA_ANALYTICS,
        AUDIO,
        SCREEN_MANAGER,
        POPUP_MANAGER,
        DRAG_AND_DROP,
        QUEST,
        UIIMAGE_PICKER,
        CAMERA_FEED,
        CORE,
        WEB_IMAGE,
        FACEBOOK_HELPER,
        MARKET,
        ADS,
        GDPR,
        TEXT_MANAGER,
        UPGRADES_SERVER,
        APPS_FLYER,
        DEBUG_UTILS,
        MENU_MEDIATOR,
        NOTIFICATIONS,
        SAVE_DATA,
        EVERYPLAY,
        CROSS_PROMOTION,
        GAME_SETTINGS,
        MUTATION_HISTORY,
        SPECIAL_OFFER,
        XPSYSTEM,
        ECONOMY,
        THEME_MANAGER,
        NETWORK_MANAGER,
        SUBSCRIPTIONS,
        PLAYER,
        HAPTICS,
        FORCE_AB_TEST,
        CLIENT_AB,
        VENDOR_TUNING,
        ATTRIBUTION,
        RATING,
        ANALYTICS_V2,
        MAX_SYSTEMS,
    };

    // Every value's name in value order, the count marker included (47 names): the form in which an
    // enumeration of channels is handed to Debugger::Init.
    static std::span<const std::string_view> Names();
    // The value's name; the decimal number for a value outside the enumeration.
    static std::string Name(int32_t value);
};

ENGINE_ENUM_NAMES(SharedSystems::Systems, "SERVER", "OS_MESSAGES", "HTTP_REQUEST", "HTTP_RESPONSE",
                  "SERVER_OBJECT", "SERVER_CACHE", "ANALYTICS", "UA_ANALYTICS", "AUDIO", "SCREEN_MANAGER",
                  "POPUP_MANAGER", "DRAG_AND_DROP", "QUEST", "UIIMAGE_PICKER", "CAMERA_FEED", "CORE",
                  "WEB_IMAGE", "FACEBOOK_HELPER", "MARKET", "ADS", "GDPR", "TEXT_MANAGER", "UPGRADES_SERVER",
                  "APPS_FLYER", "DEBUG_UTILS", "MENU_MEDIATOR", "NOTIFICATIONS", "SAVE_DATA", "EVERYPLAY",
                  "CROSS_PROMOTION", "GAME_SETTINGS", "MUTATION_HISTORY", "SPECIAL_OFFER", "XPSYSTEM",
                  "ECONOMY", "THEME_MANAGER", "NETWORK_MANAGER", "SUBSCRIPTIONS", "PLAYER", "HAPTICS",
                  "FORCE_AB_TEST", "CLIENT_AB", "VENDOR_TUNING", "ATTRIBUTION", "RATING", "ANALYTICS_V2",
                  "MAX_SYSTEMS")
