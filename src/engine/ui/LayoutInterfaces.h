#pragma once
#include <cstdint>

namespace Engine
{
// What a component says about its object's size to the layout: minimum, preferred and flexible
// sizes per axis (a negative value means "no opinion"). When several components of one object
// answer, the highest priority wins and ties take the larger value.
class ILayoutElement
{
public:
    virtual ~ILayoutElement() = default;
    // Computes the values for one axis; horizontal runs before vertical, children before parents.
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    virtual int32_t LayoutPriority() const = 0;
};

// Sets rectangles: a group its children's, a self-controller (content size fitter) its own. Width
// is set before height, parents before children.
class ILayoutController
{
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Drives its children's rectangles.
class ILayoutGroup : public ILayoutController
{
};

// Drives its own rectangle; runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController
{
};

// A child that asks its layout group to leave it out.
class ILayoutIgnorer
{
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};
} // namespace Engine
