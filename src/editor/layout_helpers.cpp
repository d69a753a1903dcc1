/*
 * Creates labels with object names and changes only one flag of each widget's size policy, writing
 * the modified copy back so its stretch and direction settings survive.
 */
#include "editor/layout_helpers.h"

#include <QLabel>
#include <QSizePolicy>

namespace morvi {

QLabel* makeLabel(const QString& name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

void keepPlaceWhenHidden(const QList<QWidget*>& widgets) {
    for (QWidget* widget : widgets) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
}

} // namespace morvi
