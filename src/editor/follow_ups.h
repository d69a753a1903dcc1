#pragma once
// What a bound control does once it has stored its value: the follow-up that
// its row of the control bindings declares (ControlBinding::after). Arming the
// redraw and nothing at all are the same on every page; a page whose controls
// declare another follow-up (the frame sample, the size display, the sheet
// view) defines its action before it binds them. A page's definition comes
// first, so a test may count follow-ups in place of the redraw.
#include "model/control_bindings.h"

#include <array>
#include <functional>

namespace morvi {

struct EditorContext;

class FollowUps {
  public:
    // The page's action for `kind`.
    FollowUps& define(AfterChange kind, std::function<void()> action);

    // What `row` does after storing its value: the page's action for the row's
    // follow-up, else showr for Redraw and nothing for Nothing. A follow-up
    // that the page has not defined is a fault of the program: it stops here,
    // when the control is bound.
    std::function<void()> of(const ControlBinding& row, EditorContext& context) const;

  private:
    std::array<std::function<void()>, kAfterChangeKinds> actions_;
};

} // namespace morvi
