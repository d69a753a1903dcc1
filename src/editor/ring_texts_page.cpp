#include "editor/ring_texts_page.h"

#include "editor/editor_context.h"

namespace morvi {

RingTextsPage::RingTextsPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("RingTextsPage"));
}

void RingTextsPage::startUp() {}

} // namespace morvi
