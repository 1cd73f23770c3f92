#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/shared/asset.h"

namespace hoopcraft::platform {

// An ordered list of references shared by components (zones, nets, colliders, templates).
template <class T>
class ValueList : public Asset {
 public:
  void Add(const T& item) { _items.push_back(item); }

  // Removes the first equal item; false when there was none.
  bool Remove(const T& item) {
    auto found = std::find(_items.begin(), _items.end(), item);
    if (found == _items.end()) return false;
    _items.erase(found);
    return true;
  }

  bool Contains(const T& item) const {
    return std::find(_items.begin(), _items.end(), item) != _items.end();
  }

  int Count() const { return static_cast<int>(_items.size()); }

  const T& Get(int index) const {
    if (index < 0 || index >= Count()) {
      throw std::out_of_range("list '" + Name() + "': index " + std::to_string(index) +
                              " is outside 0.." + std::to_string(Count() - 1));
    }
    return _items[static_cast<size_t>(index)];
  }

  void Clear() { _items.clear(); }

  const std::vector<T>& Items() const { return _items; }

 private:
  std::vector<T> _items;
};

}  // namespace hoopcraft::platform
