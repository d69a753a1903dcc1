#pragma once
// The key query of the demonstration recorder, built on a polled keyboard
// state: which key was pressed last, and is it still held?
#include <bitset>

namespace morvi {

// Fed the set of keys held at each poll (X key codes 0..255), it names the key
// pressed last while that key is still down: a key that has gone down since
// the previous poll becomes the last one (the lowest code when several went
// down together); once the last key is released nothing is held, even if keys
// pressed earlier still are.
class LastHeldKey {
  public:
    using KeyState = std::bitset<256>;

    // The last pressed key's code while it is down, otherwise -1.
    int update(const KeyState& down);

  private:
    KeyState previous_;
    int last_ = -1;
};

} // namespace morvi
