// The stored bucket's layers, each from the bytes: raw inner JSON, Base64, and Base64 of GZip (the
// "data" member of a compressed bucket). The first byte picks the layer. Whatever decodes must encode
// and decode back to the same bytes; nothing may crash, hang or take more than the bucket cap.
#include "core/save_data/Base64.h"
#include "core/save_data/BucketBase.h"
#include "core/save_data/GZip.h"
#include "core/save_data/SaveJson.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace PXCore::SaveData;

namespace
{
void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void ParseInner(std::string_view text)
{
    try
    {
        SaveMap inner;
        SaveJson::ParseObject(text, inner);
    }
    catch (const SaveJson::ParseError&)
    {
    }
}

bool DecodeBase64(std::string_view text, std::string& bytes)
{
    if (!Base64::Decode(text, bytes))
        return false;
    std::string again;
    Base64::Encode(bytes, again);
    std::string back;
    Check(Base64::Decode(again, back) && back == bytes);
    return true;
}

void Gunzip(std::string_view stream)
{
    std::string inner;
    try
    {
        GZip::Decompress(stream, inner, BucketBase::MAX_DATA_BYTES);
    }
    catch (const GZip::Error&)
    {
        return;
    }
    Check(inner.size() <= BucketBase::MAX_DATA_BYTES);
    std::string zipped;
    GZip::Compress(inner, zipped);
    std::string back;
    GZip::Decompress(zipped, back, BucketBase::MAX_DATA_BYTES);
    Check(back == inner);
    ParseInner(inner);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string bytes;
    switch (data[0] % 3)
    {
    case 0:
        ParseInner(text);
        break;
    case 1:
        if (DecodeBase64(text, bytes))
            ParseInner(bytes);
        break;
    default:
        if (DecodeBase64(text, bytes))
            Gunzip(bytes);
        // The raw stream too, so the fuzzer need not learn Base64 to reach the inflater.
        Gunzip(text);
        break;
    }
    return 0;
}
