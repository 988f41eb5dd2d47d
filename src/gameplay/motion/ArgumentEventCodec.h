#pragma once
// How ArgumentEvent fields are read from asset files, copied and written: exactly as the persistent
// event inside them. Heavy (the field codecs): for registration .cpp files only.
#include "engine/assets/FieldCodecs.h"
#include "gameplay/motion/ArgumentEvent.h"

namespace Engine
{
template <class Arg> struct FieldCodec<PXGameplay::ArgumentEvent<Arg>>
{
    static constexpr bool custom = true;
    static void Load(const nlohmann::json& value, PXGameplay::ArgumentEvent<Arg>& out, const FieldLoader& at,
                     const std::string& field)
    {
        Codec::Load(value, out.Persistent(), at, field);
    }
    static void Copy(const PXGameplay::ArgumentEvent<Arg>& from, PXGameplay::ArgumentEvent<Arg>& to,
                     FieldCopier& copier)
    {
        Codec::Copy(from.Persistent(), to.Persistent(), copier);
    }
    static nlohmann::json Write(const PXGameplay::ArgumentEvent<Arg>& value, FieldWriter& writer)
    {
        return Codec::Write(value.Persistent(), writer);
    }
};
} // namespace Engine
