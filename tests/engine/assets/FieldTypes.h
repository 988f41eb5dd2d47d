/*
 * Gives the tests small types whose state shows what loading, copying and event calls did to them.
 * The ENGINE_ macros list the fields, bound methods and ranges the engine works with, while
 * members left out of the lists, such as the call counters, stay plain C++ state. Records such as
 * Spring and Dial sit inside components as values, so nested data takes the same path as top-level
 * fields. A member added to a type is not part of its reflected data until it is also added to the
 * type's list.
 */
#pragma once
// Reflected types the asset and scene tests load from files.
#include "engine/assets/DataAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace FieldTest
{
enum class Mood
{
    Calm,
    Angry,
    Sleepy,
};
// Has no ENGINE_ENUM_NAMES entry, unlike Mood, and is stored in a single byte, so it covers an
// enum without listed names.
enum class Raw : uint8_t
{
    Zero,
    One,
    Two,
};

struct Spring
{
    ENGINE_RECORD(FieldTest::Spring)

public:
    float m_stiffness = 1.0f;
    int32_t m_count = 0;
    // A reference inside a record, so that Everything's m_spring and m_springs also cover
    // references below the top level.
    Engine::Ref<Engine::GameObject> m_anchor;
    ENGINE_FIELDS(m_stiffness, m_count, m_anchor)
};

class Tuning : public Engine::DataAsset
{
    ENGINE_TYPE(FieldTest::Tuning, Engine::DataAsset)

public:
    float m_speed = 1.0f;
    std::vector<std::string> m_names;
    // Left out of ENGINE_FIELDS, so it is not file data; OnLoaded raises it.
    int loadedCalls = 0;

protected:
    void OnLoaded() override { ++loadedCalls; }
    ENGINE_FIELDS(m_speed, m_names)
};

// Counts its hooks and records the bound calls it receives.
class Marker : public Engine::Behaviour
{
    ENGINE_TYPE(FieldTest::Marker, Engine::Behaviour)

public:
    int32_t m_value = 0;
    Engine::Ref<Engine::GameObject> m_target;
    Engine::Ref<Marker> m_partner;
    Engine::PersistentEvent m_onPoke;

    // The counters and the call log are not listed as fields, so a copy does not inherit them: its
    // counts start at zero and tell what happened to that copy.
    int awakeCalls = 0;
    int enableCalls = 0;
    std::vector<std::string> calls;
    // One list shared by all Markers in the process. A test that compares it exactly has to clear
    // it first.
    static inline std::vector<std::string> awakeOrder;

    void Poke() { calls.push_back("Poke"); }
    void Add(int32_t amount)
    {
        m_value += amount;
        calls.push_back("Add " + std::to_string(amount));
    }
    // std::to_string writes a float with six decimals, so 0.5 is recorded as "Scale 0.500000".
    void Scale(float factor) { calls.push_back("Scale " + std::to_string(factor)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    void Toggle(bool on) { calls.push_back(on ? "Toggle on" : "Toggle off"); }

protected:
    // Records the object's name as it is at wake time; a copied root already has its new name
    // then, as in "Menu(Clone)".
    void Awake() override
    {
        ++awakeCalls;
        awakeOrder.push_back(GameObject().Name());
    }
    void OnEnable() override { ++enableCalls; }

    ENGINE_FIELDS(m_value, m_target, m_partner, m_onPoke)
    ENGINE_METHODS(Poke, Add, Scale, Say, Toggle)
};

// A second type with one of Marker's method names, to see a call reach every component of an object.
class Echo : public Engine::Behaviour
{
    ENGINE_TYPE(FieldTest::Echo, Engine::Behaviour)

public:
    int pokes = 0;
    void Poke() { ++pokes; }
    ENGINE_METHODS(Poke)
};

// One field of every kind the files support.
class Everything : public Engine::Behaviour
{
    ENGINE_TYPE(FieldTest::Everything, Engine::Behaviour)

public:
    bool m_bool = false;
    int8_t m_i8 = 0;
    uint8_t m_u8 = 0;
    int16_t m_i16 = 0;
    uint16_t m_u16 = 0;
    int32_t m_i32 = 0;
    uint32_t m_u32 = 0;
    int64_t m_i64 = 0;
    uint64_t m_u64 = 0;
    float m_float = 0.0f;
    double m_double = 0.0;
    std::string m_string;
    Mood m_mood = Mood::Calm;
    Mood m_moodByNumber = Mood::Calm;
    Raw m_raw = Raw::Zero;
    Engine::Vec2 m_vec2{0.0f};
    Engine::Vec3 m_vec3{0.0f};
    Engine::Vec4 m_vec4{0.0f};
    Engine::Quat m_quat{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Color m_color;
    Engine::Color m_hex;
    Engine::Color m_rgb;
    Engine::Ref<Engine::GameObject> m_root;
    Engine::Ref<Engine::GameObject> m_grandchild;
    Engine::Ref<Everything> m_sibling;
    Engine::Ref<Engine::Transform> m_childTransform;
    Engine::Ref<Marker> m_markerByShortName;
    Engine::Ref<Engine::Behaviour> m_behaviourByBase;
    Engine::Ref<Tuning> m_tuning;
    Engine::Ref<Engine::GameObject> m_template;
    Engine::Ref<Marker> m_templateMarker;
    std::vector<int32_t> m_numbers;
    // std::vector<bool> hands out proxy objects instead of bool&, so code that works for the other
    // vectors may not work for this one.
    std::vector<bool> m_flags;
    std::vector<Engine::Ref<Engine::GameObject>> m_objects;
    std::vector<Spring> m_springs;
    Spring m_spring;
    std::optional<float> m_maybe;
    // Starts with a value where m_maybe starts empty, so a load that clears the optional can be
    // told from one that leaves it alone.
    std::optional<int32_t> m_nothing = 5;
    Engine::PersistentEvent m_onPoke;
    ENGINE_FIELDS(m_bool, m_i8, m_u8, m_i16, m_u16, m_i32, m_u32, m_i64, m_u64, m_float, m_double, m_string,
                  m_mood, m_moodByNumber, m_raw, m_vec2, m_vec3, m_vec4, m_quat, m_color, m_hex, m_rgb,
                  m_root, m_grandchild, m_sibling, m_childTransform, m_markerByShortName, m_behaviourByBase,
                  m_tuning, m_template, m_templateMarker, m_numbers, m_flags, m_objects, m_springs, m_spring,
                  m_maybe, m_nothing, m_onPoke)
};

// A record whose number carries a range, for ranges inside nested values.
struct Dial
{
    ENGINE_RECORD(FieldTest::Dial)

public:
    float m_turn = 0.25f;
    ENGINE_FIELDS(m_turn)
    ENGINE_FIELD_RANGES((m_turn, 0, 1))
};

// Number fields with ranges, one without, and a ranged record.
class Ranged : public Engine::Behaviour
{
    ENGINE_TYPE(FieldTest::Ranged, Engine::Behaviour)

public:
    float m_fraction = 0.5f;
    int32_t m_level = 3;
    double m_free = 2.0;
    Dial m_dial;
    ENGINE_FIELDS(m_fraction, m_level, m_free, m_dial)
    ENGINE_FIELD_RANGES((m_fraction, 0, 1), (m_level, 1, 10))
};

// A subclass's own fields: the base's ranges stay with the base's fields.
class RangedChild : public Ranged
{
    ENGINE_TYPE(FieldTest::RangedChild, FieldTest::Ranged)

public:
    float m_extra = 0.0f;
    ENGINE_FIELDS(m_extra)
};

// Registers the types above (and the engine's); call it before loading.
void RegisterTestTypes();
} // namespace FieldTest

// The names follow the order of the enumerators, from Calm = 0 to Sleepy = 2. A new mood has to go
// into both lists at the same place.
ENGINE_ENUM_NAMES(FieldTest::Mood, "Calm", "Angry", "Sleepy")
