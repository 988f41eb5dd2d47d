#pragma once
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <string>

namespace PXGameplay
{
// One entry of the match's ranking: a name and points. It joins the ranking when its object is
// created and leaves it when destroyed; every change of points asks the ranking to sort again.
class RankedPlayer : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::RankedPlayer, Engine::Behaviour)

public:
    void Init(std::string name, bool isLocalPlayer);
    void ChangeName(std::string _name) { m_name = std::move(_name); }
    const std::string& GetName() const { return m_name; }
    const std::string& Name() const { return m_name; }
    int32_t Points() const { return m_points; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    void AddPoints(int32_t points);
    void SetPoints(int32_t points);
    // Back to 0 points without a notice, for a fresh match.
    void Reset() { m_points = 0; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int32_t m_points = 0;
    std::string m_name;
    bool m_isLocalPlayer = false;
    ENGINE_FIELDS(m_points, m_name, m_isLocalPlayer)
};
} // namespace PXGameplay
