#pragma once
// The named controls of a window, found by their objectName in one walk of its
// widgets. The design file's control rows name their controls; both directions
// (showing a read design, collecting one to save) look them up here.
#include <QHash>
#include <QString>
#include <QWidget>

namespace morvi {

class NamedControls {
  public:
    explicit NamedControls(const QWidget& window);

    // The control called `name` if it is a T, else null. Where two widgets
    // share a name the first in the walk counts.
    template <class T = QWidget> T* find(QLatin1StringView name) const {
        return qobject_cast<T*>(byName_.value(QString(name), nullptr));
    }
    template <class T = QWidget> T* find(const char* name) const {
        return find<T>(QLatin1StringView(name));
    }

  private:
    QHash<QString, QWidget*> byName_;
};

} // namespace morvi
