#pragma once
#include "engine/core/Application.h"

#include <string>
#include <vector>

// Where the game runs: a desktop window, the same renderer offscreen (no display needed), or no
// graphics at all (the null platform: nothing is drawn, nothing needs a GPU).
enum class PlatformKind
{
    Window,
    Headless,
    Null,
};

// Frames per second of a --record run.
inline constexpr double RECORD_FPS = 30.0;

// The executable's options, as the command line gives them.
struct StumpcutOptions
{
    bool headless = false;
    PlatformKind platform = PlatformKind::Window;
    bool autoplay = false;
    int levels = 1;              // levels the autoplay plays in a row
    int frames = 0;              // 0: until the game quits
    double fixedDt = 0.0;        // 0: real frame times (headless runs default to 1/60 s)
    int screenshotEvery = 0;
    std::vector<int> screenshotAt; // frame numbers (1 is the first frame)
    std::string outDir;
    std::string scene;           // empty: the first scene of scenes.json
    std::string dataDir;
    std::string assetDir;        // empty: the assets/ folder of the source tree
    int width = 720;
    int height = 1280;
    float safeAreaTop = 0.0f;    // simulated notch and home bar, in pixels
    float safeAreaBottom = 0.0f;
    uint32_t seed = 0;
    std::string recordDir;       // capture recording at 30 fps: FILE.mp4, else a folder of PNGs and capture.json
    double fps = 0.0;            // a window's frame cap; 0: the display's refresh rate (60 when unknown)
    bool report = false;         // print what was reached as one JSON line at exit
    bool debugMenu = false;      // the developer menu (always on in builds made with STUMPCUT_DEBUG_MENU)
    std::string debugPage;       // open the menu on this page at start (implies debugMenu)
    bool levelSelect = false;    // open the level list over the start screen once it is up
};

#ifdef __EMSCRIPTEN__
// The browser's defaults, before the page's query parameters are read as options: the size of the
// page (portrait, as tall as the page) and the data folder the page keeps in the browser's storage.
void UseBrowserDefaults(StumpcutOptions& options);
// Where the page's start-up script mounts the browser's storage.
inline constexpr const char* BROWSER_DATA_DIR = "/data";
#endif

// Fills options; returns -1 to go on, or the exit code to end with (0 after --help, 2 on bad input).
int ParseCommandLine(int argc, char** argv, StumpcutOptions& options);

// Whether frame `frame` (1-based) is one the options ask a picture of.
bool WantsScreenshot(const StumpcutOptions& options, int frame);

struct ApplicationConfigFromOptions
{
    Engine::ApplicationConfig config;
};
// Opens the platform the options name; throws Engine::GraphicsUnavailableError when a window or an
// offscreen GL context cannot be made.
ApplicationConfigFromOptions MakeConfig(const StumpcutOptions& options);
