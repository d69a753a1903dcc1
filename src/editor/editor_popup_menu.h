#pragma once
// The pop-up menu of the three text editors: cut, copy and paste through the
// system clipboard. Each command acts on the editor whose menu was opened, so a
// hidden editor is never touched.
#include <QMenu>
#include <QPointer>

class QAction;

namespace morvi {

class RichTextEditor;

class EditorPopupMenu : public QMenu {
    Q_OBJECT
  public:
    explicit EditorPopupMenu(QWidget* parent = nullptr);

    // Opens the menu at `globalPos` for `editor`, without waiting for a choice.
    void showFor(RichTextEditor* editor, const QPoint& globalPos);
    // The editor the menu was last opened for (null once it is gone).
    RichTextEditor* target() const { return target_; }

    QAction* cutAction() const { return cut_; }
    QAction* copyAction() const { return copy_; }
    QAction* pasteAction() const { return paste_; }

  private:
    QPointer<RichTextEditor> target_;
    QAction* cut_;
    QAction* copy_;
    QAction* paste_;
};

} // namespace morvi
