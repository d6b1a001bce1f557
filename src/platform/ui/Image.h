#pragma once
// A picture in a rectangle; a filled image shows only a fraction of it (a progress bar).

#include <memory>

#include "platform/graphics/Sprite.h"
#include "platform/ui/Graphic.h"

namespace zindle::ui {

/// Draws its sprite (or plain colour without one) stretched over its rectangle, tinted by the
/// colour. Mesh by type:
///   Simple, Sliced, Tiled  one quad: vertices bottom left, top left, top right, bottom right
///                          (sprites carry no borders, so slicing and tiling draw as Simple);
///   Filled                 the fillAmount part of the picture, cut from fillOrigin:
///     Horizontal  origin 0 left, 1 right;   Vertical  origin 0 bottom, 1 top (a quad);
///     Radial90    pivot at a corner: origin 0 bottom left, 1 top left, 2 top right,
///                 3 bottom right;
///     Radial180   pivot at an edge's middle: origin 0 bottom, 1 left, 2 top, 3 right;
///     Radial360   pivot at the centre: origin 0 bottom, 1 right, 2 top, 3 left;
///     radial fills sweep clockwise when fillClockwise, as a triangle fan around the pivot.
///   A fill amount below 0.001 draws nothing.
/// preserveAspect (Simple and Filled) shrinks the drawn area to the sprite's aspect ratio,
/// placed by the rectangle's pivot. Every setter marks the mesh dirty.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    /// The picture; null draws the colour alone.
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite);
    /// Shown in place of the sprite while set (the sprite is kept).
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
    void setOverrideSprite(std::shared_ptr<Sprite> sprite);
    /// The override sprite when set, else the sprite.
    const std::shared_ptr<Sprite>& activeSprite() const {
        return overrideSprite_ ? overrideSprite_ : sprite_;
    }

    Type type() const { return type_; }
    void setType(Type type);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method);
    /// The shown fraction of a filled image, always within 0 … 1.
    float fillAmount() const { return fillAmount_; }
    /// Clamps to 0 … 1; a value that is not a number counts as 0.
    void setFillAmount(float amount);
    /// Where the fill starts (see the class comment); taken modulo the method's origins.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool clockwise);
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool preserve);

    /// The active sprite's texture (or the material's), null for none.
    std::shared_ptr<Texture2D> mainTexture() const override;
    /// Sizes the rectangle to the active sprite's size in pixels; nothing without a sprite.
    void SetNativeSize();

    std::string TypeName() const override { return "Image"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void OnPopulateMesh(VertexHelper& vertexHelper) override;

  private:
    /// The rectangle the picture fills (the rect, or its aspect-preserving part).
    Rect DrawArea() const;
    /// The active sprite's region in texture coordinates (0 … 1 without a sprite).
    Rect UvArea() const;
    void AddFilled(VertexHelper& vertexHelper, const Rect& area, const Rect& uv) const;

    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace zindle::ui
