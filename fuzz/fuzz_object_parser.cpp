// The object-file parser taken a random number of bytes a step: any bytes give the library's own
// document (kinds of numbers included) or fail with an AssetError as the library fails, and the same
// message as a parse in one step.
#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFileParser.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using nlohmann::json;

bool Same(const json& a, const json& b)
{
    if (a.type() != b.type())
        return false;
    if (a.is_object())
    {
        if (a.size() != b.size())
            return false;
        for (auto it = a.begin(); it != a.end(); ++it)
        {
            const auto other = b.find(it.key());
            if (other == b.end() || !Same(*it, *other))
                return false;
        }
        return true;
    }
    if (a.is_array())
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_number_float())
    {
        const double x = a.get<double>(), y = b.get<double>();
        return x == y && std::signbit(x) == std::signbit(y);
    }
    return a == b;
}

// The document, or the parse's message in `error`.
json Parse(const std::string& text, size_t budget, std::string& error)
{
    Engine::ObjectFileParser parser(text, "Fuzz.json");
    try
    {
        while (!parser.Step(budget))
        {
        }
        return parser.TakeDocument();
    }
    catch (const Engine::AssetError& e)
    {
        error = e.what();
        return {};
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes are the budget of a step, the rest the text.
    const size_t budget = 1 + (size_t{data[0]} | size_t{data[1]} << 8) % 512;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    std::string stepError, wholeError;
    const json stepped = Parse(text, budget, stepError);
    const json whole = Parse(text, text.size(), wholeError);
    if (stepError != wholeError || (stepError.empty() && !Same(stepped, whole)))
        std::abort();

    // The library takes a NUL byte for the text's end, or in a // comment for the line's; this parser
    // refuses one outside a comment as any stray byte, since what follows it would be dropped unseen. So
    // only texts without one are held to the library's reading.
    if (text.find('\0') != std::string::npos)
        return 0;

    json expected;
    bool libraryParses = true;
    try
    {
        expected = json::parse(text, nullptr, true, true);
    }
    catch (const json::exception&)
    {
        libraryParses = false;
    }
    if (stepError.empty())
    {
        if (!libraryParses || !Same(stepped, expected))
            std::abort();
    }
    else if (libraryParses && stepError.find("values are nested deeper than") == std::string::npos)
        std::abort(); // refused what the library reads, and not for its depth
    return 0;
}
