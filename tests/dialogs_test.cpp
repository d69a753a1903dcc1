// The filter texts of the design become Qt's file-dialog filters.
#include "output/dialogs.h"

#include <gtest/gtest.h>

namespace morvi {
namespace {

TEST(QtFiltersTest, KeepsEachDescriptionInOrder) {
    EXPECT_EQ(qtFilters(QStringLiteral("Параметры Morvi 0.8 (*.m80)|*.m80")),
              QStringList{QStringLiteral("Параметры Morvi 0.8 (*.m80)")});
    EXPECT_EQ(
        qtFilters(QStringLiteral("Bitmap 16 bit (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg")),
        (QStringList{QStringLiteral("Bitmap 16 bit (*.bmp)"), QStringLiteral("JPEG (*.jpg)")}));
}

} // namespace
} // namespace morvi
