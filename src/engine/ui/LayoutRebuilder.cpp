/*
 * Collects layout requests and carries them out in batches. A request climbs through an unbroken
 * chain of parents with live layout groups, and the topmost object reached is queued once as a
 * root. A pass then sorts the roots by depth and rebuilds each one, widths before heights.
 * Everything shares one static state without a lock, so calls must come from a single thread.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace Engine
{
namespace
{
struct State
{
    std::vector<Ref<RectTransform>> queue;
    std::unordered_set<int32_t> queued; // instance ids of the queued roots
    // The roots of the running pass; swapping it with queue lets both vectors keep their storage
    // between passes.
    std::vector<Ref<RectTransform>> scratch;
    bool rebuilding = false;
};

State& S()
{
    static State state;
    return state;
}

// A component that is not a behaviour has no enabled state and counts as live.
bool Live(const Component& component)
{
    auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return !behaviour || behaviour->IsActiveAndEnabled();
}

template <class T> bool HasLive(const Engine::GameObject& object)
{
    for (const auto& component : object.Components())
        if (dynamic_cast<T*>(component.get()) && Live(*component))
            return true;
    return false;
}

bool ValidLayoutGroup(const RectTransform* parent)
{
    return parent && HasLive<ILayoutGroup>(parent->GameObject());
}

void Calculate(RectTransform& rect, bool horizontal)
{
    // At most eight live elements per object are calculated; further ones are passed over.
    ILayoutElement* elements[8];
    int count = 0;
    bool group = false;
    for (const auto& component : rect.GameObject().Components())
    {
        if (!Live(*component))
            continue;
        if (auto* element = dynamic_cast<ILayoutElement*>(component.get()); element && count < 8)
            elements[count++] = element;
        if (dynamic_cast<ILayoutGroup*>(component.get()))
            group = true;
    }
    // Without layout components here the subtree is skipped: controllers deeper down are roots of
    // their own.
    if (count == 0 && !group)
        return;
    // Children first: a parent's sizes come from its children's.
    for (int32_t i = 0; i < rect.ChildCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&rect.GetChild(i)))
            Calculate(*child, horizontal);
    for (int i = 0; i < count; ++i)
        horizontal ? elements[i]->CalculateLayoutInputHorizontal()
                   : elements[i]->CalculateLayoutInputVertical();
}

void Control(RectTransform& rect, bool horizontal)
{
    ILayoutController* controllers[8];
    int count = 0;
    for (const auto& component : rect.GameObject().Components())
        if (auto* controller = dynamic_cast<ILayoutController*>(component.get());
            controller && Live(*component) && count < 8)
            controllers[count++] = controller;
    // The walk ends at an object without a live controller, so controllers below it are reached
    // only through a queued root of their own.
    if (count == 0)
        return;
    // Parents first, and on one object the controllers of its own size before the groups that
    // place its children within that size.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i)
            if ((dynamic_cast<ILayoutSelfController*>(controllers[i]) != nullptr) == (pass == 0))
                horizontal ? controllers[i]->SetLayoutHorizontal() : controllers[i]->SetLayoutVertical();
    for (int32_t i = 0; i < rect.ChildCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&rect.GetChild(i)))
            Control(*child, horizontal);
}

// Widths are set before heights are calculated, so a height that depends on the width, as with
// wrapped text, sees the final one.
void Rebuild(RectTransform& root)
{
    Calculate(root, true);
    Control(root, true);
    Calculate(root, false);
    Control(root, false);
}

int Depth(const Engine::Transform& t)
{
    int depth = 0;
    for (const Engine::Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}
} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect)
{
    State& s = S();
    // Requests raised while a rebuild sets rectangles are dropped; otherwise a pass could keep
    // queuing itself again.
    if (s.rebuilding)
        return;
    RectTransform* root = &rect;
    // If A and its child B both have live groups, marking B's child C climbs to B and then A, and
    // A is queued. If only B has one, the climb stops at B.
    for (;;)
    {
        auto* parent = dynamic_cast<RectTransform*>(root->Parent());
        if (!ValidLayoutGroup(parent))
            break;
        root = parent;
    }
    // With no group above and no live controller on the object itself, nothing would set a
    // rectangle, so no rebuild is queued.
    if (root == &rect && !HasLive<ILayoutController>(rect.GameObject()))
        return;
    if (s.queued.insert(root->GetInstanceID()).second)
        s.queue.emplace_back(root);
}

// Rebuilds from exactly this object, without climbing to a root, and leaves the queue as it is.
// The earlier flag is put back, not cleared, so a call made inside a running pass does not end
// that pass's guard.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect)
{
    State& s = S();
    const bool was = s.rebuilding;
    s.rebuilding = true;
    try
    {
        Rebuild(rect);
    }
    catch (...)
    {
        s.rebuilding = was;
        throw;
    }
    s.rebuilding = was;
}

bool LayoutRebuilder::Internal_RebuildPending()
{
    State& s = S();
    // False means that no pass ran, either because nothing was queued or because one is already
    // running.
    if (s.queue.empty() || s.rebuilding)
        return false;
    s.scratch.clear();
    std::swap(s.scratch, s.queue);
    // The ids must go along with the queue, or these roots could not be queued again after this
    // pass.
    s.queued.clear();
    // Outer roots first, so inner ones see their final size.
    std::stable_sort(s.scratch.begin(), s.scratch.end(),
                     [](const Ref<RectTransform>& a, const Ref<RectTransform>& b)
                     {
                         // A reference that yields null sorts as depth 0 here and is skipped in
                         // the loop below.
                         const RectTransform* x = a.Get();
                         const RectTransform* y = b.Get();
                         return (x ? Depth(*x) : 0) < (y ? Depth(*y) : 0);
                     });
    s.rebuilding = true;
    for (const Ref<RectTransform>& ref : s.scratch)
        if (RectTransform* rect = ref.Get(); rect && rect->GameObject().ActiveInHierarchy())
        {
            try
            {
                Rebuild(*rect);
            }
            catch (...)
            {
                // Left set, the flag would block every later request and pass.
                s.rebuilding = false;
                throw;
            }
        }
    s.rebuilding = false;
    s.scratch.clear();
    return true;
}

bool LayoutRebuilder::Internal_HasPending()
{
    return !S().queue.empty();
}
bool LayoutRebuilder::IsRebuilding()
{
    return S().rebuilding;
}

void LayoutRebuilder::Internal_Reset()
{
    State& s = S();
    s.queue.clear();
    s.queued.clear();
    s.scratch.clear();
    s.rebuilding = false;
}
} // namespace Engine
