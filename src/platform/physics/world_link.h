#pragma once

namespace hoopcraft::platform {

// A physics component's pointer to its state inside the world. A copy starts unlinked: a
// component copied by Instantiate joins the world through its own activation, never through
// its original's state.
template <class T>
class WorldLink {
 public:
  WorldLink() = default;
  WorldLink(const WorldLink& /*unused*/) noexcept {}
  WorldLink& operator=(const WorldLink&) = delete;

  T* Get() const { return _target; }
  T* operator->() const { return _target; }
  explicit operator bool() const { return _target != nullptr; }
  void Set(T* target) { _target = target; }

 private:
  T* _target = nullptr;
};

}  // namespace hoopcraft::platform
