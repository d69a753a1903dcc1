#include "editor/centre_page.h"

#include "editor/editor_context.h"

namespace morvi {

CentrePage::CentrePage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("CentrePage"));
}

void CentrePage::startUp() {}

} // namespace morvi
