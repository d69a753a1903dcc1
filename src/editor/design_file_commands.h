#pragma once
// The commands that move a whole design between the window and a parameter
// file: save, open, and the new seal (the start-up design the window wrote to
// its private temporary folder).
//
// Reading checks the whole file first; a refused file shows one message naming
// it and changes nothing. An accepted record is applied to the seal state and
// shown in every page while the window is loading parameters, so that the
// controls' handlers cannot write stale values back; then one redraw is armed.
#include "model/param_record.h"

#include <QObject>
#include <QString>

namespace morvi {

class MainWindow;

class DesignFileCommands : public QObject {
    Q_OBJECT
  public:
    explicit DesignFileCommands(MainWindow& window);

    void save();    // N1Click
    void open();    // N3Click
    void newSeal(); // SpeedButton41Click

    // Saves the design under `path` as it stands (no dialog, no question).
    bool saveTo(const QString& path);
    // Reads `path` and shows it; false (after one message) when refused.
    bool openFrom(const QString& path);

  private:
    void showRecord(const ParameterRecord& record);

    MainWindow& window_;
};

} // namespace morvi
