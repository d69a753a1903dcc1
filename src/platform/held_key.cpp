/*
 * Finds key presses by comparing each poll's key set with the one kept from the poll before.
 */
#include "platform/held_key.h"

namespace morvi {

int LastHeldKey::update(const KeyState& down) {
    const KeyState wentDown = down & ~previous_;
    previous_ = down;
    if (wentDown.any()) {
        for (int code = 0; code < int(wentDown.size()); ++code) {
            if (wentDown.test(code)) {
                last_ = code;
                break;
            }
        }
    }
    // With 5 held throughout, pressing and then releasing 9 gives -1, because 5 never went down
    // anew.
    if (last_ >= 0 && !down.test(last_)) last_ = -1;
    return last_;
}

} // namespace morvi
