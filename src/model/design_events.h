#pragma once
// Announces that the design is replaced as a whole (a parameter file read, the
// new seal). The window's pages connect their own refreshes to it, so whoever
// replaces the design works on the model alone and never reaches into a page.
// Connections made to one signal run in the order they were made; the owner of
// the pages connects them in the order their refreshes depend on.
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
