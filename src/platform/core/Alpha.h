// Something whose opacity can be faded (screen images and texts, world text, materials).
// Alpha tweens find it on the object at run time.
#pragma once

namespace eng {

class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float alpha() const = 0;
  virtual void setAlpha(float a) = 0;
};

}  // namespace eng
