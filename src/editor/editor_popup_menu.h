#pragma once
// The pop-up menu of the three text editors: cut, copy and paste through the
// system clipboard. Each command acts on the editor whose menu was opened, so a
// hidden editor is never touched. It needs of an editor only what every text
// edit offers (cut, copy, paste), so it knows nothing of our rich-text editor,
// which opens it.
#include <QMenu>
#include <QPointer>
#include <QTextEdit>

class QAction;

namespace morvi {

class EditorPopupMenu : public QMenu {
    Q_OBJECT
  public:
    explicit EditorPopupMenu(QWidget* parent = nullptr);

    // Opens the menu at `globalPos` for `editor`, without waiting for a choice.
    void showFor(QTextEdit* editor, const QPoint& globalPos);
    // The editor the menu was last opened for (null once it is gone).
    QTextEdit* target() const { return target_; }

    QAction* cutAction() const { return cut_; }
    QAction* copyAction() const { return copy_; }
    QAction* pasteAction() const { return paste_; }

  private:
    QPointer<QTextEdit> target_;
    QAction* cut_;
    QAction* copy_;
    QAction* paste_;
};

} // namespace morvi
