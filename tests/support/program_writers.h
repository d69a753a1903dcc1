#pragma once
// The program's writers of whole files the user names: the design save and
// the two picture exports, each with the bytes it writes, for the tests of
// writes that fail or succeed.
#include "model/param_bridge.h"
#include "model/param_file_io.h"
#include "output/picture_export.h"
#include "platform/random.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace morvi::testing_support {

// A seal whose pictures do not shrink to nothing: noise, so that the JPEG
// takes tens of kilobytes as the bitmap does.
inline QImage noisySeal() {
    QImage seal(200, 200, QImage::Format_RGB16);
    RandomGenerator random{20260101};
    for (int y = 0; y < seal.height(); ++y)
        for (int x = 0; x < seal.width(); ++x) seal.setPixel(x, y, qRgb(random.next(256), 0, 0));
    return seal;
}

// The parameter file of the start-up design.
inline QByteArray startUpDesign() {
    auto state = std::make_unique<SealState>();
    return writeParameterFile(recordFromState(*state, StoredRenderValues{}));
}

struct ProgramWriter {
    const char* name;
    std::function<bool(const QString& path, QString* error)> write;
    std::function<QByteArray()> bytes; // what the file holds once written
};

inline std::vector<ProgramWriter> programWriters() {
    return {
        {"design",
         [](const QString& path, QString* error) {
             auto state = std::make_unique<SealState>();
             return saveParameterFile(path, recordFromState(*state, StoredRenderValues{}), error);
         },
         startUpDesign},
        {"bitmap",
         [](const QString& path, QString* error) {
             return exportPicture(noisySeal(), path, PictureFormat::Bitmap16, error);
         },
         [] { return encodePicture(noisySeal(), PictureFormat::Bitmap16, nullptr); }},
        {"jpeg",
         [](const QString& path, QString* error) {
             return exportPicture(noisySeal(), path, PictureFormat::Jpeg, error);
         },
         [] { return encodePicture(noisySeal(), PictureFormat::Jpeg, nullptr); }},
    };
}

} // namespace morvi::testing_support
