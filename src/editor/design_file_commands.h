#pragma once
// The commands that move a whole design between the window and a parameter
// file: save, open, and the new seal (the start-up design, which the window
// keeps in memory and writes to its private temporary folder only as a record).
//
// Reading checks the whole file first; a refused file shows one message naming
// it and changes nothing. An accepted record's control rows are shown in the
// window's controls, whose handlers run as for any assignment of the program
// while the window is loading parameters; then the model rows overwrite what
// they stored, the design announces that it was replaced (the window shows it
// in its pages), the fields keep the record's texts that show its values, and
// one redraw is armed. Saving takes the control rows from the controls as they
// stand.
//
// The commands act on the design and on the named controls of `controls` (the
// main window); they know no page.
#include "model/param_record.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;

namespace morvi {

struct EditorContext;
class DesignEvents;

class DesignFileCommands : public QObject {
    Q_OBJECT
  public:
    DesignFileCommands(EditorContext& context, QWidget& controls, DesignEvents& events,
                       QObject* parent = nullptr);

    void save();    // N1Click
    void open();    // N3Click
    void newSeal(); // SpeedButton41Click

    // Keeps the design as it stands as the one the new seal brings back, and
    // writes it as the file "morvinew" of the temporary folder when there is one
    // (a failure is reported; the new seal works all the same).
    void keepNewSeal();

    // Saves the design under `path` as it stands (no dialog, no question).
    bool saveTo(const QString& path);
    // Reads `path` and shows it; false (after one message) when refused.
    bool openFrom(const QString& path);

  private:
    // The record of the design as it stands: the model rows from the design,
    // the control rows as the controls show them.
    ParameterRecord currentRecord() const;
    void showRecord(const ParameterRecord& record);

    EditorContext& context_;
    QWidget& controls_;
    DesignEvents& events_;
    QByteArray newSeal_; // the start-up design as a parameter file
};

} // namespace morvi
