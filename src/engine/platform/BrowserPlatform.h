#pragma once
#ifdef __EMSCRIPTEN__
#include "engine/platform/SdlPlatform.h"

#include <functional>

union SDL_Event;

namespace Engine
{
// The platform of the browser build: SDL's canvas window with a WebGL 2 context (the GLES 3 renderer
// as it is), the page's mouse and touch events (a finger is a finger), Web Audio through SDL's audio,
// and the page losing focus as pause. Frames come from the browser's animation frames, never from a
// loop that waits. The data folder lives in memory, loaded from the browser's IndexedDB before the game
// starts (the page's start-up script mounts it); after every save it is copied back there.
class BrowserPlatform final : public SdlPlatform
{
public:
    explicit BrowserPlatform(const SdlPlatformOptions& options);
    ~BrowserPlatform() override;

    // Swaps, then notes the frame for the page: Module.stumpcutFrames counts the frames drawn,
    // Module.stumpcutFirstFrame is the page's clock (performance.now(), ms) at the first, and
    // Module.stumpcutFrameTimes holds the milliseconds between the last frames (at most 4096).
    void Present() override;
    DeviceInfo Device() const override;

    // Called while the page is being closed or reloaded: no frame runs after it, so whatever must
    // happen at exit (saving, the last report line) happens inside the call.
    void SetPageClosingHandler(std::function<void()> handler) { m_pageClosing = std::move(handler); }

private:
    static int OnSdlEvent(void* self, ::SDL_Event* event);

    std::function<void()> m_pageClosing;
};
} // namespace Engine
#endif
