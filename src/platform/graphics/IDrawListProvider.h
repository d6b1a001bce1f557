#pragma once
// Something that draws each frame (the UI's canvases): the render system asks every registered
// provider to append its items to the frame's list.

namespace zindle {

class DrawList;

class IDrawListProvider {
  public:
    virtual ~IDrawListProvider() = default;
    /// Appends this frame's items, after those of the providers before it. Called once per
    /// frame in the Render phase. May set the list's clear colour.
    virtual void AppendTo(DrawList& list) = 0;
};

}  // namespace zindle
