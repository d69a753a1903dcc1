#pragma once
// Small helpers the pages share while they lay out their controls.
#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace morvi {

// A label showing `caption`, named `name` (its objectName).
QLabel* makeLabel(const QString& name, const QString& caption, QWidget* parent);

// The widgets keep their place in their layout while hidden, so that showing or
// hiding them moves no other control and leaves the window's size alone.
void keepPlaceWhenHidden(const QList<QWidget*>& widgets);

} // namespace morvi
