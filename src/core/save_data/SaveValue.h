#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace PXCore::SaveData
{
class SaveValue;

// Lets the maps be searched with a std::string_view, so a lookup by key builds no string. Deliberately
// not noexcept: the standard library then keeps each key's hash in its node, as it does for
// std::hash<std::string>, and a growing bucket map does not hash every key again at each rehash.
struct SaveKeyHash
{
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using SaveList = std::vector<SaveValue>;
// Full key -> value: the contents of one bucket, and every nested object read back from disk.
using SaveMap = std::unordered_map<std::string, SaveValue, SaveKeyHash, std::equal_to<>>;

// One value of a bucket: null, a 32-bit integer, a 32-bit float, a 64-bit integer, a bool, a string,
// or a list or object. The typed writes of the store only ever make ints, floats and strings; the
// other kinds come back from stored text. Lists and objects are immutable once made and shared by
// copies, so copying any value is cheap.
class SaveValue
{
public:
    enum class Kind
    {
        Null,
        Int,
        Float,
        Long,
        Bool,
        String,
        List,
        Map,
    };

    SaveValue() = default;
    SaveValue(std::nullptr_t) {}
    SaveValue(int32_t value) : m_value(value) {}
    SaveValue(float value) : m_value(value) {}
    SaveValue(int64_t value) : m_value(value) {}
    SaveValue(bool value) : m_value(value) {}
    SaveValue(std::string value) : m_value(std::move(value)) {}
    SaveValue(std::string_view value) : m_value(std::string(value)) {}
    SaveValue(const char* value) : m_value(std::string(value)) {}
    SaveValue(SaveList list);
    SaveValue(SaveMap map);
    // The store keeps single-precision floats only; say which one is meant.
    SaveValue(double) = delete;

    Kind GetKind() const { return static_cast<Kind>(m_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    // A 32-bit integer, a 64-bit integer or a float.
    bool IsNumber() const;

    // Pointers to the held value; null when the value is of another kind.
    const int32_t* IfInt() const { return std::get_if<int32_t>(&m_value); }
    const float* IfFloat() const { return std::get_if<float>(&m_value); }
    const int64_t* IfLong() const { return std::get_if<int64_t>(&m_value); }
    const bool* IfBool() const { return std::get_if<bool>(&m_value); }
    const std::string* IfString() const { return std::get_if<std::string>(&m_value); }
    const SaveList* IfList() const;
    const SaveMap* IfMap() const;

    // False for a float (also inside a list or object) that is NaN or infinite: such a value has no
    // stored form.
    bool IsFinite() const;

    // "int", "float", ... for messages.
    static const char* KindName(Kind kind);
    const char* KindName() const { return KindName(GetKind()); }

    // Same kind and equal contents (lists and objects compared deeply).
    friend bool operator==(const SaveValue& a, const SaveValue& b);

private:
    std::variant<std::monostate, int32_t, float, int64_t, bool, std::string, std::shared_ptr<const SaveList>,
                 std::shared_ptr<const SaveMap>>
        m_value;
};
} // namespace PXCore::SaveData
