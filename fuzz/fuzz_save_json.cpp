// The save store's JSON reader on any bytes, and its writer on what it read: the written text reads
// back, and from the first write on, writing and reading keep the values; reading never crashes.
#include "core/save_data/SaveJson.h"

#include "engine/core/Errors.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace PXCore::SaveData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveValue value;
    try
    {
        value = SaveJson::Parse(text);
    }
    catch (const SaveJson::ParseError&)
    {
        return 0;
    }
    // The first write settles the kinds (a float 5.0 is stored as 5 and reads back as an int); from
    // then on writing and reading give the same values. Objects are compared as maps: their members
    // are written in the map's order, which is not the text's.
    std::string written;
    SaveJson::Write(value, written); // read values are finite, so they always have a stored form
    try
    {
        const SaveValue stored = SaveJson::Parse(written);
        std::string again;
        SaveJson::Write(stored, again);
        if (SaveJson::Parse(again) != stored)
            std::abort();
    }
    catch (const std::exception&)
    {
        std::abort(); // what the writer wrote, the reader must read
    }
    return 0;
}
