#include "editor/shape_page.h"

#include "editor/editor_context.h"

namespace morvi {

ShapePage::ShapePage(EditorContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("ShapePage"));
}

void ShapePage::startUp() {}

} // namespace morvi
