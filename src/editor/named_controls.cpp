/*
 * Indexes a window's named descendants once, at construction, so widgets added or renamed later
 * are missing from the lookup.
 */
#include "editor/named_controls.h"

namespace morvi {

NamedControls::NamedControls(const QWidget& window) {
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    byName_.reserve(widgets.size());
    for (QWidget* w : widgets) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !byName_.contains(name)) byName_.insert(name, w);
    }
}

} // namespace morvi
