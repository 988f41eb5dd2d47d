/*
 * Turns reported errors into dialogs that stop the game, one at a time. HandleError builds the
 * text and its MD5 key and queues the pair unless the key is ignored; ShowNext takes the front
 * entry, stops time and builds the dialog. Close and Ignore both end in Finish, which removes the
 * dialog, restores the time scale and calls ShowNext again. m_showing guards this cycle, so the
 * saved scale is the one in force before the dialog.
 */
#include "core/debugging/AssertManager.h"

#include "core/debugging/Debugger.h"
#include "core/debugging/Md5.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace
{
// Above every canvas the game makes.
constexpr int32_t DIALOG_SORTING_ORDER = 32000;

Engine::RectTransform& AddRect(const char* name, Engine::Transform& parent, Engine::Vec2 anchorMin,
                               Engine::Vec2 anchorMax)
{
    Engine::GameObject& object =
        Engine::GameObject::Create(name, &parent, Engine::GameObject::TransformKind::Rect);
    auto& rect = static_cast<Engine::RectTransform&>(object.Transform());
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    // With no extra size the rect fills exactly the area between its anchors, which are fractions
    // of the parent: {0.05, 0.3} to {0.95, 0.7} covers 90% of the width and 40% of the height.
    rect.SetSizeDelta(Engine::Vec2{0.0f});
    return rect;
}

Engine::Text& AddText(Engine::RectTransform& rect, const std::string& text, int32_t size)
{
    Engine::Text& label = rect.GameObject().AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.SetColor(Engine::Color::Black());
    label.SetRaycastTarget(false);
    return label;
}

// The name is both the object's name and the caption, so renaming a button changes what the player
// reads.
Engine::Button& AddButton(const char* name, Engine::RectTransform& panel, Engine::Vec2 anchorMin,
                          Engine::Vec2 anchorMax)
{
    Engine::RectTransform& rect = AddRect(name, panel, anchorMin, anchorMax);
    rect.GameObject().AddComponent<Engine::Image>().SetColor({0.85f, 0.85f, 0.85f, 1.0f});
    Engine::Button& button = rect.GameObject().AddComponent<Engine::Button>();
    Engine::RectTransform& label = AddRect("Text", rect, {0.0f, 0.0f}, {1.0f, 1.0f});
    AddText(label, name, 48);
    return button;
}
} // namespace

std::string AssertManager::TextFor(int32_t system, std::string_view message)
{
    const std::vector<Debugger::System>& table = Debugger::GetSystems();
    // A number outside the table, or any number before the table is filled, gets its name from
    // SharedSystems instead of failing.
    const std::string name = system >= 0 && static_cast<size_t>(system) < table.size()
                                 ? table[static_cast<size_t>(system)].name
                                 : SharedSystems::Name(system);
    return name + "\n" + std::string(message);
}

// Hashes the same text as HandleError, so one message on two differently named channels has two
// keys.
std::string AssertManager::KeyFor(int32_t system, std::string_view message)
{
    return Md5::HexDigest(TextFor(system, message));
}

void AssertManager::HandleError(int32_t system, std::string_view message)
{
    std::string text = TextFor(system, message);
    std::string key = Md5::HexDigest(text);
    // Only ignored asserts are filtered: one that is reported twice without being ignored is
    // queued twice.
    if (m_ignored.count(key) != 0)
        return;
    m_queue.push_back({std::move(text), std::move(key)});
    if (!m_showing)
        ShowNext();
}

void AssertManager::Close()
{
    Finish(false);
}

void AssertManager::Ignore()
{
    Finish(true);
}

void AssertManager::Finish(bool ignore)
{
    // A press that arrives after the dialog has closed must not set an outdated time scale.
    if (!m_showing)
        return;
    if (ignore)
        m_ignored.insert(m_shownKey);
    // The shown state is cleared before ShowNext fills it again; clearing it afterwards would wipe
    // the next dialog's text and key.
    m_showing = false;
    m_shownMessage.clear();
    m_shownKey.clear();
    if (Engine::GameObject* dialog = m_dialog.Get())
        Engine::Object::Destroy(dialog);
    m_dialog.Reset();
    // The scale must be back before ShowNext saves it. In the other order the next dialog would
    // save 0, and time would stay stopped after it closed.
    Engine::Time::SetTimeScale(m_previousTimeScale);
    ShowNext();
}

void AssertManager::ShowNext()
{
    // An assert ignored while it waited in the queue is dropped here.
    while (!m_queue.empty() && m_ignored.count(m_queue.front().key) != 0)
        m_queue.pop_front();
    if (m_queue.empty())
        return;
    // The entry is moved out first, because pop_front destroys the one in the queue.
    Entry next = std::move(m_queue.front());
    m_queue.pop_front();
    m_showing = true;
    m_shownMessage = std::move(next.message);
    m_shownKey = std::move(next.key);
    m_previousTimeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
    BuildDialog(m_shownMessage);
}

void AssertManager::BuildDialog(const std::string& message)
{
    // Parented to the manager's own object, so an open dialog survives scene loads together with
    // it.
    Engine::GameObject& dialog =
        Engine::GameObject::Create("AssertDialog", &Transform(), Engine::GameObject::TransformKind::Rect);
    Engine::Canvas& canvas = dialog.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(DIALOG_SORTING_ORDER);
    dialog.AddComponent<Engine::CanvasScaler>();

    // A dimmed screen behind the panel takes every touch, so the game under it stays still too.
    Engine::RectTransform& blocker = AddRect("Blocker", dialog.Transform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    blocker.GameObject().AddComponent<Engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.6f});

    Engine::RectTransform& panel = AddRect("Panel", dialog.Transform(), {0.05f, 0.3f}, {0.95f, 0.7f});
    panel.GameObject().AddComponent<Engine::Image>().SetColor(Engine::Color::White());
    AddText(AddRect("ASSERT", panel, {0.0f, 0.8f}, {1.0f, 1.0f}), "ASSERT", 64);
    Engine::Text& text = AddText(AddRect("Message", panel, {0.05f, 0.25f}, {0.95f, 0.8f}), message, 40);
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(16);
    // A long message shrinks from size 40 down to 16 to fit its box.
    text.SetResizeTextMaxSize(40);
    AddButton("CLOSE", panel, {0.05f, 0.05f}, {0.45f, 0.2f})
        .OnClick()
        .AddListener({this, &AssertManager::Close});
    AddButton("IGNORE", panel, {0.55f, 0.05f}, {0.95f, 0.2f})
        .OnClick()
        .AddListener({this, &AssertManager::Ignore});
    m_dialog = &dialog;
}

void AssertManager::OnDestroy()
{
    // The app run is ending with a dialog open: leave time as the dialog found it.
    if (m_showing)
        Engine::Time::SetTimeScale(m_previousTimeScale);
    m_showing = false;
}
