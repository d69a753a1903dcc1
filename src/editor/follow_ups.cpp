/*
 * Looks up what a control does after storing its value: a page's own action, kept in a slot per
 * kind, goes before the two built-in ones.
 */
#include "editor/follow_ups.h"

#include "editor/editor_context.h"

namespace morvi {

FollowUps& FollowUps::define(AfterChange kind, std::function<void()> action) {
    actions_.at(static_cast<size_t>(kind)) = std::move(action);
    return *this;
}

std::function<void()> FollowUps::of(const ControlBinding& row, EditorContext& context) const {
    if (const auto& action = actions_.at(static_cast<size_t>(row.after))) return action;
    switch (row.after) {
    case AfterChange::Redraw:
        // Holds the context by reference, so the context must outlive the action.
        return [&context] { context.showr(); };
    case AfterChange::Nothing:
        return [] {};
    default:
        qFatal("control %s: its page defines no action for its follow-up %d", row.objectName,
               static_cast<int>(row.after));
    }
}

} // namespace morvi
