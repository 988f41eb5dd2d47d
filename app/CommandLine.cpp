/*
 * Turns the argument list into a checked StumpcutOptions, and that into the configuration the
 * engine starts with. ParseCommandLine lets CLI11 write simple values straight into the options,
 * then reads the structured ones (sizes, lists, insets) from text and checks options against each
 * other. MakeConfig and WantsScreenshot rely on what it leaves behind: a headless flag that agrees
 * with the platform, and a sorted list of screenshot frames. In a browser build UseBrowserDefaults
 * has to run before the parse, so that given options override the page's values.
 */
#include "app/CommandLine.h"

#include "engine/platform/BrowserPlatform.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/DataFolder.h"
#include "engine/time/Clock.h"

#include <CLI/CLI.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <system_error>

namespace
{
constexpr int MIN_SIDE = 16;         // pixels; smaller pictures show nothing of the game
constexpr int MAX_SIDE = 8192;       // the largest texture most GL drivers make
constexpr double MAX_FIXED_DT = 1.0; // seconds; a longer frame only skips the play

// A validator whose failure is its own short text, without the bound CLI11 would print in full.
CLI::Validator Whole(long long minimum, const char* wanted)
{
    // CLI11 takes an empty string as a pass and other text as the error. The number must fill the
    // whole text, so "12x" is refused because from_chars stops at the x. The upper bound is there
    // because the options are stored as int: 3000000000 fits the long long here but would not fit
    // the field.
    return CLI::Validator(
        [minimum, wanted](std::string& text) -> std::string
        {
            long long value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || value < minimum ||
                value > std::numeric_limits<int32_t>::max())
                return std::string("wants ") + wanted + " (got \"" + text + "\")";
            return {};
        },
        "");
}

// A folder for pictures, made at the first picture: a file of that name, or a file where one of its
// parent folders should be, is a bad option rather than one error per picture later.
bool UsableOutputFolder(const std::string& option, const std::string& folder)
{
    std::error_code error;
    std::filesystem::path existing = std::filesystem::absolute(folder, error);
    // Climbs to the nearest path that exists, since the folder itself may not have been made yet.
    // For /tmp/a/b with only /tmp present it stops at /tmp, a directory, and the option passes;
    // were /tmp/a a file, it would stop there and the option would be refused. The root is its own
    // parent, so the last condition ends the climb there.
    while (!existing.empty() && !std::filesystem::exists(existing, error) && existing.has_parent_path() &&
           existing.parent_path() != existing)
        existing = existing.parent_path();
    if (std::filesystem::exists(existing, error) && !std::filesystem::is_directory(existing, error))
    {
        std::fprintf(stderr, "stumpcut: %s \"%s\" cannot be a folder: \"%s\" is a file\n", option.c_str(),
                     folder.c_str(), existing.string().c_str());
        return false;
    }
    return true;
}
} // namespace

// Checks run from single values to combinations, and the first failure prints one line and returns
// 2. The options may be partly filled by then, so a caller must not use them unless the result is
// -1.
int ParseCommandLine(int argc, char** argv, StumpcutOptions& options)
{
    CLI::App app{"stumpcut: cut the stump ring by ring and reveal the tree"};
    // These are held as text and read after the parse, so each can answer a bad value with an
    // example of a good one. An empty string counts as not given and leaves the default in place.
    std::string size;
    std::string platform;
    std::string screenshotAt;
    std::string safeArea;
    std::string fixedDt;
    // Every parse error is one line; the help text is one flag away.
    app.failure_message([](const CLI::App*, const CLI::Error& e)
                        { return std::string("stumpcut: ") + e.what() + " (see --help)\n"; });
    // Options bound to a field are written during app.parse; a field whose option is absent keeps
    // the default from StumpcutOptions.
    app.add_flag("--headless", options.headless, "No window: render offscreen (same as --platform headless)");
    app.add_option("--platform", platform, "window, headless (offscreen GL) or null (no graphics at all)")
        ->check(CLI::IsMember({"window", "headless", "null"}));
    app.add_flag("--autoplay", options.autoplay, "A scripted finger plays the whole game");
    CLI::Option* levels = app.add_option("--levels", options.levels, "With --autoplay: play K levels in a row (default 1)")
        ->check(Whole(1, "a level count from 1"));
    app.add_option("--frames", options.frames, "Stop after N frames")
        ->check(Whole(0, "a frame count from 0"));
    app.add_option("--fixed-dt", fixedDt, "Every frame lasts S seconds (above 0, at most 1)");
    app.add_option("--screenshot-every", options.screenshotEvery, "Write a PNG every N frames (with --out)")
        ->check(Whole(1, "a frame count from 1"));
    app.add_option("--screenshot-at", screenshotAt, "Write PNGs of these frames, F1,F2,... (with --out)");
    app.add_option("--out", options.outDir, "Folder for screenshots (DIR/frame-000123.png)");
    app.add_option("--scene", options.scene, "Start this scene instead of the first one");
    app.add_option("--data-dir", options.dataDir, "Folder for saved data");
    app.add_option("--asset-dir", options.assetDir,
                   "Folder of the game's assets (default: the built-in one)");
    app.add_option("--size", size, "Window size WxH (default 720x1280)");
    app.add_option("--safe-area", safeArea, "Simulated safe-area insets TOP,BOTTOM in pixels");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option(
        "--record", options.recordDir,
        "Record every frame at 30 frames per second: FILE.mp4 as H.264 video with AAC sound, else a "
        "folder DIR of PNGs plus DIR/capture.json");
    app.add_option("--fps", options.fps,
                   "A window's frame cap (default: the display's refresh rate, else 60)")
        ->check(CLI::Range(1.0, 1000.0));
    app.add_flag("--report", options.report,
                 "At exit, print what was reached as one line of JSON (as the autoplay does)");
    app.add_flag("--debug-menu", options.debugMenu, "Build the developer menu at start");
    app.add_option("--debug-page", options.debugPage, "Open the developer menu on this page at start");
    app.add_flag("--level-select", options.levelSelect,
                 "Open the level list over the start screen once it is up (for pictures and tests)");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // CLI11 reports --help as a ParseError too. app.exit prints the text and gives 0 for help
        // and some nonzero code for a real error, which is folded into 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!size.empty())
    {
        std::smatch m;
        // The regex has to come first: on a mismatch m[1] is empty and std::stoi would throw. Five
        // digits at most also keep std::stoi inside the range of int, so 99999x720 reaches the
        // side check and is refused there.
        if (!std::regex_match(size, m, std::regex(R"((\d{1,5})x(\d{1,5}))")) || std::stoi(m[1]) < MIN_SIDE ||
            std::stoi(m[1]) > MAX_SIDE || std::stoi(m[2]) < MIN_SIDE || std::stoi(m[2]) > MAX_SIDE)
        {
            std::fprintf(stderr,
                         "stumpcut: --size wants WxH with sides from %d to %d pixels, for example 720x1280 "
                         "(got \"%s\")\n",
                         MIN_SIDE, MAX_SIDE, size.c_str());
            return 2;
        }
        options.width = std::stoi(m[1]);
        options.height = std::stoi(m[2]);
    }
    if (!screenshotAt.empty())
    {
        // Nine digits at most keep each number below the largest int, so the std::stoi calls below
        // cannot overflow. An empty item, as in "1,,60", does not match.
        if (!std::regex_match(screenshotAt, std::regex(R"(\d{1,9}(,\d{1,9})*)")))
        {
            std::fprintf(stderr,
                         "stumpcut: --screenshot-at wants frame numbers F1,F2,..., for example 1,60,120 "
                         "(got \"%s\")\n",
                         screenshotAt.c_str());
            return 2;
        }
        // The list is sorted afterwards because WantsScreenshot searches it by halves. "60,1,60"
        // becomes 1, 60, 60; the repeat does no harm, as the search only answers yes or no.
        std::stringstream list(screenshotAt);
        for (std::string item; std::getline(list, item, ',');)
            options.screenshotAt.push_back(std::stoi(item));
        std::sort(options.screenshotAt.begin(), options.screenshotAt.end());
    }
    if (!safeArea.empty())
    {
        std::smatch m;
        // The fractions sit in non-capturing groups, so m[1] and m[2] are the two whole insets. A
        // minus sign does not match, which keeps both at zero or more.
        if (!std::regex_match(safeArea, m, std::regex(R"((\d{1,5}(?:\.\d+)?),(\d{1,5}(?:\.\d+)?))")))
        {
            std::fprintf(stderr,
                         "stumpcut: --safe-area wants TOP,BOTTOM in pixels, for example 88,68 (got \"%s\")\n",
                         safeArea.c_str());
            return 2;
        }
        options.safeAreaTop = std::stof(m[1]);
        options.safeAreaBottom = std::stof(m[2]);
        // Needs the final height, so --size has to be handled before this. At the default 1280,
        // insets of 640,640 are refused and 640,639 still pass.
        if (options.safeAreaTop + options.safeAreaBottom >= static_cast<float>(options.height))
        {
            std::fprintf(stderr, "stumpcut: --safe-area %s leaves nothing of a screen %d pixels high\n",
                         safeArea.c_str(), options.height);
            return 2;
        }
    }
    if (!fixedDt.empty())
    {
        // strtod reads "nan", "inf" and hex floats too; each is refused by the range check below.
        char* end = nullptr;
        // strtod leaves end at the first character it could not use, so "0.5s" fails the
        // comparison with the end of the text.
        options.fixedDt = std::strtod(fixedDt.c_str(), &end);
        if (end != fixedDt.c_str() + fixedDt.size() || !std::isfinite(options.fixedDt) ||
            options.fixedDt <= 0.0 || options.fixedDt > MAX_FIXED_DT)
        {
            std::fprintf(stderr,
                         "stumpcut: --fixed-dt wants seconds per frame above 0 and at most %g, for example "
                         "0.0166667 (got \"%s\")\n",
                         MAX_FIXED_DT, fixedDt.c_str());
            return 2;
        }
    }
    // The level count defaults to 1, so its value cannot tell whether --levels was given; the
    // option's own count can.
    if (levels->count() > 0 && !options.autoplay)
    {
        std::fprintf(stderr, "stumpcut: --levels is the autoplay's level count; it needs --autoplay\n");
        return 2;
    }
    if ((options.screenshotEvery > 0 || !options.screenshotAt.empty()) && options.outDir.empty())
    {
        std::fprintf(stderr, "stumpcut: --screenshot-every and --screenshot-at need --out DIR\n");
        return 2;
    }
    if (!options.outDir.empty() && !UsableOutputFolder("--out", options.outDir))
        return 2;
    // A video file's own failures (no folder for it, a full disk) are the recorder's to report.
    const bool recordsVideo = std::filesystem::path(options.recordDir).extension() == ".mp4";
    if (!options.recordDir.empty() && !recordsVideo && !UsableOutputFolder("--record", options.recordDir))
        return 2;
    // The keys must match the names in the IsMember check on --platform. That check has already
    // refused other names, so kinds.at does not throw; a name added only there would make it
    // throw.
    static const std::map<std::string, PlatformKind> kinds = {
        {"window", PlatformKind::Window}, {"headless", PlatformKind::Headless}, {"null", PlatformKind::Null}};
    if (!platform.empty())
    {
        // --headless may be repeated as --platform headless, but beside window or null it is an
        // error rather than one quietly winning.
        if (options.headless && platform != "headless")
        {
            std::fprintf(stderr, "stumpcut: --headless and --platform %s contradict each other\n",
                         platform.c_str());
            return 2;
        }
        options.platform = kinds.at(platform);
    }
    else if (options.headless)
        options.platform = PlatformKind::Headless;
    if (!options.debugPage.empty())
        options.debugMenu = true;
    // Without a window there is no one to set the pace: frames are of a fixed length either way.
    options.headless = options.platform != PlatformKind::Window;
    // By now headless is true for the null platform as well as the offscreen one, and MakeConfig
    // gives both fixed frames because of it. The result is -1 because 0 is already the exit code
    // after --help.
    return -1;
}

#ifdef __EMSCRIPTEN__
void UseBrowserDefaults(StumpcutOptions& options)
{
    const int pageWidth = EM_ASM_INT({ return window.innerWidth | 0; });
    const int pageHeight = EM_ASM_INT({ return window.innerHeight | 0; });
    if (pageWidth >= MIN_SIDE && pageHeight >= MIN_SIDE)
    {
        // The picture is as tall as the page and at most 9:16 wide. A 1920x1080 page gives
        // 607x1080, and a 390x844 one stays 390x844 because the page is narrower than 474. A
        // 400x20 page would come to 11 wide, so the clamp raises it to 16. A page with a side
        // under MIN_SIDE leaves the default size alone.
        options.height = std::min(pageHeight, MAX_SIDE);
        options.width = std::clamp(std::min(pageWidth, options.height * 9 / 16), MIN_SIDE, MAX_SIDE);
    }
    options.dataDir = BROWSER_DATA_DIR;
}
#endif

bool WantsScreenshot(const StumpcutOptions& options, int frame)
{
    // The test for above 0 also guards the remainder, as screenshotEvery is 0 when not asked for.
    // With 60, frames 60, 120 and so on match, and the listed frames are added to those.
    if (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0)
        return true;
    return std::binary_search(options.screenshotAt.begin(), options.screenshotAt.end(), frame);
}

// Expects options that ParseCommandLine has accepted: the insets must leave some height, and
// headless must already follow from the platform.
ApplicationConfigFromOptions MakeConfig(const StumpcutOptions& options)
{
    ApplicationConfigFromOptions out;
    Engine::ApplicationConfig& config = out.config;
    const Engine::Vec2 size(static_cast<float>(options.width), static_cast<float>(options.height));
    if (options.platform == PlatformKind::Null)
    {
        auto platform = std::make_unique<Engine::NullPlatform>(size);
        // The second value is the bottom inset and the fourth is the height both insets leave. A
        // 720x1280 screen with --safe-area 88,68 gives {0, 68, 720, 1124}.
        platform->SetSafeArea(
            {0.0f, options.safeAreaBottom, size.x, size.y - options.safeAreaTop - options.safeAreaBottom});
        config.platform = std::move(platform);
    }
    else
    {
        Engine::SdlPlatformOptions sdl;
        sdl.headless = options.platform == PlatformKind::Headless;
        sdl.width = options.width;
        sdl.height = options.height;
        sdl.safeAreaTop = options.safeAreaTop;
        sdl.safeAreaBottom = options.safeAreaBottom;
        // Fixed-length frames are for runs that must go as fast as they can; a person gets a paced window.
        sdl.frameRate = options.fixedDt > 0.0 || !options.recordDir.empty() ? -1.0 : options.fps;
#ifdef __EMSCRIPTEN__
        // The if and else exist only in the browser build and their last branch is the statement
        // after #endif, so nothing may be put between the two.
        if (!sdl.headless)
            config.platform = std::make_unique<Engine::BrowserPlatform>(sdl);
        else
#endif
            config.platform = std::make_unique<Engine::SdlPlatform>(sdl);
    }
    // Runs without a window play at a fixed rate, so they are the same every time.
    double fixedDt = options.fixedDt > 0.0 ? options.fixedDt : (options.headless ? 1.0 / 60.0 : 0.0);
    // Overrides --fixed-dt as well: Recorder counts each kept frame as 1/30 s of pictures and
    // sound, so another frame length would play back at the wrong speed. When fixedDt stays 0,
    // config.clock is not set here.
    if (!options.recordDir.empty())
        fixedDt = 1.0 / RECORD_FPS; // a recording is assembled at this rate, whatever the options say
    // Frame lengths are fixed but the wall clock is today's, so saved times (install time, session
    // starts, log stamps) are real.
    if (fixedDt > 0.0)
        config.clock =
            std::make_unique<Engine::ManualClock>(fixedDt, Engine::SystemClock().EpochMilliseconds());
    config.dataFolder = Engine::DataFolder::ResolveDefault(options.dataDir);
    config.randomSeed = options.seed;
    config.assetFolder = options.assetDir;
    return out;
}
