#include "editor/ring_params_page.h"

#include "editor/editor_context.h"

namespace morvi {

RingParamsPage::RingParamsPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("RingParamsPage"));
}

void RingParamsPage::startUp() {}

} // namespace morvi
