// The parameter-file reader on arbitrary bytes. Whatever it accepts must survive
// the rest of the way: applied to a seal state, taken back as a record, written
// and read again.
#include "model/param_file.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Design {
    morvi::SealState state;
    morvi::StoredRenderValues render;
    morvi::StoredEditorValues editor;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto design = std::make_unique<Design>();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto record = morvi::readParameterFile(bytes, QStringLiteral("fuzz.m80"), &error);
    if (!record) {
        if (error.isEmpty()) std::abort(); // a refusal always says why
        return 0;
    }
    morvi::applyRecordToState(*record, design->state, design->render, design->editor);
    const QByteArray written = morvi::writeParameterFile(
        morvi::recordFromState(design->state, design->render, design->editor));
    if (!morvi::readParameterFile(written, QStringLiteral("again.m80"), &error)) std::abort();
    if (!morvi::readParameterFile(morvi::writeParameterFile(*record), QStringLiteral("again.m80"),
                                  &error))
        std::abort();
    return 0;
}
