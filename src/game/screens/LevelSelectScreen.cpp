/*
 * Fills a fixed grid of cells with one page of levels when the screen wakes, opening those reached
 * and locking the rest. Awake sets the page's first level and the cell count, which LevelOfCell
 * later uses to turn a cell into a level. A press on an open cell goes through Choose to the
 * GameManager.
 */
#include "game/screens/LevelSelectScreen.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"

namespace
{
const Engine::Color LOCKED_FACE{0.45f, 0.42f, 0.4f, 1.0f};
const Engine::Color LOCKED_EDGE{0.3f, 0.28f, 0.27f, 1.0f};
} // namespace

void LevelSelectScreen::Awake()
{
    Engine::Transform* grid = Transform().Find(GRID);
    Engine::Transform* lock = Transform().Find(LOCK);
    if (!grid)
        return;
    m_cells = grid->ChildCount();
    const int32_t reached = GameManager::LevelsReached();
    // Integer division rounds down to a page start: with 9 cells and 12 reached, 12 / 9 * 9 = 9,
    // so the page shows levels 9 to 17. The test avoids dividing by zero on an empty grid.
    m_firstLevel = m_cells > 0 ? reached / m_cells * m_cells : 0;
    for (int32_t cell = 0; cell < m_cells; ++cell)
    {
        Engine::Transform& cellTransform = grid->GetChild(cell);
        const int32_t level = m_firstLevel + cell;
        Engine::Transform* face = cellTransform.Find("Face");
        Engine::Text* number =
            face && face->Find("Number") ? face->Find("Number")->GetComponent<Engine::Text>() : nullptr;
        if (number)
            number->SetText(Engine::Format::String("{0}", level + 1)); // levels count from 1 on screen
        Engine::Button* button = cellTransform.GetComponent<Engine::Button>();
        // The level equal to the reached count is open too, as the next one to play.
        if (level <= reached)
        {
            if (button)
                button->OnClick().AddListener([this, level] { Choose(level); });
            continue;
        }
        if (button)
            button->SetInteractable(false);
        if (Engine::Image* edge = cellTransform.GetComponent<Engine::Image>())
            edge->SetColor(LOCKED_EDGE);
        if (face)
        {
            if (Engine::Image* faceImage = face->GetComponent<Engine::Image>())
                faceImage->SetColor(LOCKED_FACE);
            if (number)
                number->GameObject().SetActive(false);
            if (lock)
            {
                // Each locked cell gets its own copy, switched on whatever state the template is
                // in.
                Engine::GameObject& padlock = Engine::Instantiate(lock->GameObject(), face, false);
                padlock.SetName(LOCK);
                padlock.SetActive(true);
            }
        }
    }
}

int32_t LevelSelectScreen::LevelOfCell(int32_t cell) const
{
    return cell >= 0 && cell < m_cells ? m_firstLevel + cell : -1;
}

void LevelSelectScreen::Choose(int32_t level)
{
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        manager->ReplayLevel(level);
}
