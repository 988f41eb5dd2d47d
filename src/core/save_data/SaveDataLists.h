#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace PXCore::SaveData
{
class SaveDataManager;

// The list accessors of the save store. A list is stored as the text of its savedList record (for
// strings: {"savedList":["a","b"]}) under the full key; a text that does not read back gives an empty
// list, and a list that cannot be written (text that is not UTF-8) leaves the stored value alone. Both
// log a warning on SAVE_DATA.
//
// Lists of std::string, int32_t, int64_t, float and bool are ready to use. For a list of another type
// the record serialiser handles (an ENGINE_RECORD, say), include core/save_data/SaveDataListCodec.h
// where it is used.
template <class T>
std::vector<T> ReadSavedList(const SaveDataManager& store, std::string_view key, std::string_view subKey);
template <class T>
void WriteSavedList(SaveDataManager& store, std::string_view key, std::string_view subKey,
                    const std::vector<T>& list);

#define PXCORE_SAVED_LIST_EXTERN_(T)                                                                         \
    extern template std::vector<T> ReadSavedList<T>(const SaveDataManager&, std::string_view,                \
                                                    std::string_view);                                       \
    extern template void WriteSavedList<T>(SaveDataManager&, std::string_view, std::string_view,             \
                                           const std::vector<T>&);
PXCORE_SAVED_LIST_EXTERN_(std::string)
PXCORE_SAVED_LIST_EXTERN_(int32_t)
PXCORE_SAVED_LIST_EXTERN_(int64_t)
PXCORE_SAVED_LIST_EXTERN_(float)
PXCORE_SAVED_LIST_EXTERN_(bool)
#undef PXCORE_SAVED_LIST_EXTERN_
} // namespace PXCore::SaveData
