#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Engine
{
class Text;
}

// A plain text of the bank's coins, following every change of the amount.
class CoinLabel : public Engine::Behaviour
{
    ENGINE_TYPE(CoinLabel, Engine::Behaviour)

public:
    static constexpr const char* AMOUNT_FORMAT = "#,##0";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(int64_t money);

    Engine::Ref<Engine::Text> m_amount; // designer-set
    bool m_listening = false;
    ENGINE_FIELDS(m_amount)
};
