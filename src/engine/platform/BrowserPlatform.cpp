#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserPlatform.h"

#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Engine
{
namespace
{
// Hands the data folder to the page's start-up script (app/web/pre.js), which keeps it in the
// browser's storage; a page without that script keeps nothing.
EM_JS(void, StoreSavedData, (), {
    if (Module['stumpcutStoreData'])
        Module['stumpcutStoreData']();
});

EM_JS(void, NoteFrameDrawn, (), {
    var now = performance.now();
    if (!Module['stumpcutFrames'])
    {
        Module['stumpcutFrames'] = 0;
        Module['stumpcutFirstFrame'] = now;
        Module['stumpcutFrameTimes'] = [];
    }
    else
    {
        var times = Module['stumpcutFrameTimes'];
        if (times.length >= 4096)
            times.shift();
        times.push(now - Module['stumpcutLastFrame']);
    }
    Module['stumpcutLastFrame'] = now;
    Module['stumpcutFrames']++;
});

// The browser's own words for what it runs on; returned strings are the caller's to free.
EM_JS(char*, BrowserUserAgent, (), { return allocateUTF8(navigator.userAgent || 'unknown'); });
EM_JS(int, BrowserCores, (), { return navigator.hardwareConcurrency || 1; });
EM_JS(int, BrowserMemoryMB, (), { return Math.round((navigator.deviceMemory || 0) * 1024); });
EM_JS(int, PageHasFocus, (), { return document.hasFocus() ? 1 : 0; });
EM_JS(int, BrowserHasTouch, (), { return navigator.maxTouchPoints > 0 ? 1 : 0; });

std::string TakeString(char* text)
{
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return owned ? std::string(owned.get()) : std::string();
}

// The page's animation frames set the pace: the platform never waits for a frame of its own.
SdlPlatformOptions PacedByThePage(SdlPlatformOptions options)
{
    options.frameRate = -1.0;
    return options;
}
} // namespace

BrowserPlatform::BrowserPlatform(const SdlPlatformOptions& options) : SdlPlatform(PacedByThePage(options))
{
    Prefs::Saved().Add(Event<>::Listener(static_cast<const void*>(this), [] { StoreSavedData(); }));
    SDL_AddEventWatch(&BrowserPlatform::OnSdlEvent, this);
}

BrowserPlatform::~BrowserPlatform()
{
    SDL_DelEventWatch(&BrowserPlatform::OnSdlEvent, this);
    Prefs::Saved().Remove(Event<>::Listener::Key(this));
}

// SDL reports the page's unload as the app terminating, from inside the browser's event: this watch is
// the only code that still runs.
int BrowserPlatform::OnSdlEvent(void* self, SDL_Event* event)
{
    auto* platform = static_cast<BrowserPlatform*>(self);
    // A hidden page may be thrown away without another frame: the pause (and the game's save on it)
    // happens now, not at the next frame, which a hidden page does not get.
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN &&
        Application::IsInitialised())
        Application::NotifyPause(true);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN &&
        Application::IsInitialised() && PageHasFocus())
        Application::NotifyPause(false);
    if (event->type == SDL_APP_TERMINATING && platform->m_pageClosing)
    {
        const std::function<void()> handler = std::move(platform->m_pageClosing);
        platform->m_pageClosing = nullptr;
        handler();
    }
    return 1;
}

void BrowserPlatform::Present()
{
    SdlPlatform::Present();
    NoteFrameDrawn();
}

DeviceInfo BrowserPlatform::Device() const
{
    DeviceInfo info;
    info.name = "Browser";
    info.model = TakeString(BrowserUserAgent());
    info.operatingSystem = "Web";
    info.processorType = "WebAssembly";
    info.processorCount = BrowserCores();
    info.systemMemoryMB = BrowserMemoryMB();
    info.deviceType = BrowserHasTouch() ? "Handheld" : "Desktop";
    return info;
}
} // namespace Engine
#endif
