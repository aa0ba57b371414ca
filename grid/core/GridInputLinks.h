#pragma once
// What the grid's model-and-painting half (grid/core) asks of its input half
// (grid/interaction). The input half is a set of parts, each a class of
// grid/interaction owning its own state; the grid holds them and the core
// reaches each only through the link interface declared here, which the
// part implements. The parts are made once, with the grid, by
// MakeGridInputParts (grid/interaction/ProGridParts.cpp).

#include <memory>
#include <utility>

class TControl;
class TProStringGrid;
class TGridFooter;

// The floating footer's strip.
class IGridFooterLink {
public:
    virtual ~IGridFooterLink() = default;
    // The strip as a plain control: Strip makes it on first use, MadeStrip
    // gives none while it is not made.
    virtual TControl* Strip() = 0;
    virtual TControl* MadeStrip() const = 0;
    // Repaints the strip when it is made.
    virtual void Repaint() = 0;
    // Set while the strip paints cells through the grid's cell painters.
    virtual bool Painting() const = 0;
};

// One part of the grid: owned through its link (the core's view of it),
// reached by the input half and the tests through its own class, which only
// grid/interaction completes.
template <class TPart, class TLink>
class TGridPart {
public:
    TGridPart() = default;
    // Takes Part, a TPart made by the input half that implements TLink.
    TGridPart(std::unique_ptr<TLink> Link, TPart* Part) : FLink(std::move(Link)), FPart(Part) {}
    TPart& Part() const { return *FPart; }
    TLink& Link() const { return *FLink; }

private:
    std::unique_ptr<TLink> FLink;
    TPart* FPart = nullptr;
};

// The parts of a grid's input half.
struct TGridInputParts {
    TGridPart<TGridFooter, IGridFooterLink> Footer;
};

// Makes the input parts of Grid; each part keeps Grid and touches none of
// its state while it is made (the grid is still being constructed).
TGridInputParts MakeGridInputParts(TProStringGrid& Grid);
