#include "editor/finishing_page.h"

#include "editor/editor_context.h"

namespace morvi {

FinishingPage::FinishingPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("FinishingPage"));
}

void FinishingPage::startUp() {}

int FinishingPage::undoCount() const {
    return 0;
}

} // namespace morvi
