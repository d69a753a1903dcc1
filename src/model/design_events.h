#pragma once
// Announces that the design is replaced as a whole (a parameter file read, the
// new seal), so that whoever replaces the design works on the model alone and
// never reaches into a page. The window that owns the pages answers each signal
// with one sequence of the pages' own steps, which states the order they
// depend on.
#include <QObject>

namespace morvi {

class DesignEvents : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    // A read design is about to be shown in the named controls, whose handlers
    // store what they show: the controls are to take any value a file holds.
    void aboutToBeReplaced();
    // Every value of the read design is in place: each view shows it.
    void replaced();
};

} // namespace morvi
